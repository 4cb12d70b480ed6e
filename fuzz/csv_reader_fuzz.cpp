// Fuzzes the CSV reader of vorkelan-cli. The input arrives through a pipe in
// pieces of fuzzed sizes, each written just before the reader asks for more
// (as a slow producer would), and the reader's buffer has a fuzzed size, so
// records, quotes, line ends and the byte-order mark are split at every
// possible place.
//
// Three modes:
//  - any bytes, read as UTF-8: the records must be those of a plain reading
//    of the whole input by the rules of the reader's header (RFC 4180
//    fields, quotes only at the start of a field, LF or CR LF line ends,
//    blank and "#" lines skipped, an optional UTF-8 byte-order mark, 1-based
//    line numbers of the record starts), and exactly the records whose bytes
//    are not valid UTF-8, or that hold a control byte, are refused, with
//    empty fields;
//  - records of any bytes written the way vorkelan-cli writes CSV (every
//    field quoted, inner quotes doubled, LF or CR LF line ends), read as
//    UTF-8: they must come back field for field, or be refused where their
//    bytes are not valid UTF-8 or hold a control byte;
//  - any bytes in either other encoding (decided by the bytes, or CP932):
//    the records must be those of one read of the whole input at once, so
//    where reads split the bytes changes nothing.
// Either way the reader never reads without first calling beforeRead (else
// it would block on the empty pipe and the fuzzer reports a timeout).

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_reader.h"
#include "fuzz_check.h"

namespace {

using vorkelan::batch::CsvReader;

struct Expected {
    std::int64_t line = 0;
    std::vector<std::string> fields;  // all of them, kept or not
    bool invalidUtf8 = false;         // its bytes are not valid UTF-8
    bool controlByte = false;         // a field holds a byte below 0x20 other than tab, or DEL
};

bool holdsControlByte(const std::vector<std::string>& fields)
{
    for (const std::string& f : fields)
        for (const char c : f) {
            const auto b = static_cast<unsigned char>(c);
            if ((b < 0x20 && b != '\t') || b == 0x7F) return true;
        }
    return false;
}

bool isBlank(unsigned char c) { return c <= 32; }

// RFC 3629: each character's code point, decoded, must need exactly the
// bytes it took and lie outside the surrogates and below U+110000.
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t length;
        std::uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { length = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { length = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { length = 4; cp = c & 0x07; }
        else return false;
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = cp << 6 | (b & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// The records of `in` read in one go, following the rules of the header.
std::vector<Expected> plainReading(std::string_view in)
{
    if (in.starts_with("\xEF\xBB\xBF")) in.remove_prefix(3);
    std::vector<Expected> records;
    std::int64_t line = 1;
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        // Blank and comment lines.
        std::size_t k = i;
        while (k < n && in[k] != '\n' && isBlank(static_cast<unsigned char>(in[k]))) ++k;
        if (k == n) break;
        if (in[k] == '\n') {
            ++line;
            i = k + 1;
            continue;
        }
        if (in[k] == '#') {
            const std::size_t lf = in.find('\n', k);
            if (lf == std::string_view::npos) break;
            ++line;
            i = lf + 1;
            continue;
        }

        Expected rec;
        rec.line = line;
        const std::size_t recordStart = i;
        rec.fields.emplace_back();
        bool fieldStart = true;
        bool quoted = false;
        while (i < n) {
            const char c = in[i++];
            if (quoted) {
                if (c == '"') {
                    if (i < n && in[i] == '"') {
                        rec.fields.back() += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                    continue;
                }
                if (c == '\n') ++line;
                rec.fields.back() += c;
                continue;
            }
            if (c == '\n') {
                ++line;
                break;
            }
            // CR LF ends the record; a CR at the very end is a line end too.
            if (c == '\r' && (i == n || in[i] == '\n')) {
                if (i < n) {
                    ++i;
                    ++line;
                }
                break;
            }
            if (c == ',') {
                rec.fields.emplace_back();
                fieldStart = true;
                continue;
            }
            if (c == '"' && fieldStart) {
                quoted = true;
                fieldStart = false;
                continue;
            }
            fieldStart = false;
            rec.fields.back() += c;
        }
        rec.invalidUtf8 = !validUtf8(in.substr(recordStart, i - recordStart));
        rec.controlByte = holdsControlByte(rec.fields);
        records.push_back(std::move(rec));
    }
    return records;
}

// Feeds `input` into a pipe one piece at a time, a piece per call.
class Feeder {
public:
    Feeder(std::string input, std::vector<std::size_t> pieces) : input_(std::move(input)), pieces_(std::move(pieces))
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
        readFd_ = fds[0];
        writeFd_ = fds[1];
    }
    ~Feeder()
    {
        ::close(readFd_);
        if (writeFd_ >= 0) ::close(writeFd_);
    }
    int readFd() const { return readFd_; }

    // The next piece; after the last one the pipe is closed (end of input).
    void Feed()
    {
        if (writeFd_ < 0) return;
        if (sent_ == input_.size()) {
            ::close(writeFd_);
            writeFd_ = -1;
            return;
        }
        std::size_t piece = next_ < pieces_.size() ? pieces_[next_++] : input_.size();
        piece = std::clamp<std::size_t>(piece, 1, input_.size() - sent_);
        // The whole input fits the pipe (at most 64 KiB), so this never blocks.
        const ssize_t n = ::write(writeFd_, input_.data() + sent_, piece);
        if (n <= 0) std::abort();
        sent_ += static_cast<std::size_t>(n);
    }

private:
    std::string input_;
    std::vector<std::size_t> pieces_;
    std::size_t next_ = 0;
    std::size_t sent_ = 0;
    int readFd_ = -1;
    int writeFd_ = -1;
};

// Field as vorkelan-cli writes it, always quoted.
std::string quoted(std::string_view field)
{
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// UTF-16 text, refused as a whole: the reader hands out no record and
// reports EILSEQ. It starts with a byte-order mark, or with two ASCII
// characters each with a NUL byte behind it or in front of it.
bool startsWithUtf16Mark(std::string_view input)
{
    if (input.starts_with("\xFF\xFE") || input.starts_with("\xFE\xFF")) return true;
    if (input.size() < 4) return false;
    const auto ascii = [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; };
    return (ascii(input[0]) && input[1] == 0 && ascii(input[2]) && input[3] == 0) ||
           (input[0] == 0 && ascii(input[1]) && input[2] == 0 && ascii(input[3]));
}

// Every record of the input, read through a pipe in the given pieces.
std::vector<CsvReader::Record> readAll(const std::string& input, const std::vector<std::size_t>& pieces,
                                       std::size_t bufferSize, vorkelan::batch::InputEncoding encoding)
{
    Feeder feeder(input, pieces);
    CsvReader reader(feeder.readFd(), [&feeder] { feeder.Feed(); }, bufferSize, encoding);
    std::vector<CsvReader::Record> records;
    CsvReader::Record rec;
    while (reader.Next(rec)) records.push_back(rec);
    const bool utf16 = startsWithUtf16Mark(input);
    FUZZ_CHECK(reader.Error() == (utf16 ? EILSEQ : 0));
    FUZZ_CHECK(!utf16 || records.empty());
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vorkelan::batch::InputEncoding;
    FuzzedDataProvider in(data, size);
    static constexpr std::size_t kBufferSizes[] = {1, 2, 3, 4, 5, 7, 16, 64, 1 << 16};
    const std::size_t bufferSize = in.PickValueInArray(kBufferSizes);
    std::vector<std::size_t> pieces(in.ConsumeIntegralInRange<std::size_t>(0, 16));
    for (std::size_t& p : pieces) p = in.ConsumeIntegralInRange<std::size_t>(1, 8);

    const int mode = in.ConsumeIntegralInRange(0, 2);
    if (mode == 2) {
        // Auto or CP932: split reads give what one read of it all gives.
        const InputEncoding encoding = in.ConsumeBool() ? InputEncoding::Auto : InputEncoding::Cp932;
        const std::string input = in.ConsumeRemainingBytesAsString();
        if (input.size() > 60000) return 0;
        const std::vector<CsvReader::Record> split = readAll(input, pieces, bufferSize, encoding);
        const std::vector<CsvReader::Record> whole = readAll(input, {input.size() + 1}, 1 << 16, encoding);
        FUZZ_CHECK_MSG(split.size() == whole.size(), "%zu records, %zu read at once", split.size(), whole.size());
        for (std::size_t r = 0; r < split.size(); ++r) {
            FUZZ_CHECK_MSG(split[r].line == whole[r].line && split[r].fieldCount == whole[r].fieldCount &&
                               split[r].fields == whole[r].fields && split[r].fault == whole[r].fault &&
                               split[r].faultText == whole[r].faultText,
                           "record %zu differs from the one read at once (buffer %zu)", r, bufferSize);
        }
        return 0;
    }

    std::string input;
    std::vector<Expected> expected;
    if (mode == 0) {
        input = in.ConsumeRemainingBytesAsString();
        if (input.size() > 60000) return 0;
        if (!startsWithUtf16Mark(input)) expected = plainReading(input);
    } else {
        const bool crlf = in.ConsumeBool();
        if (in.ConsumeBool()) input = "\xEF\xBB\xBF";
        std::int64_t line = 1;
        while (in.remaining_bytes() > 0 && input.size() < 60000) {
            Expected rec;
            rec.line = line;
            const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(1, 8);
            for (std::size_t f = 0; f < count; ++f) {
                rec.fields.push_back(in.ConsumeRandomLengthString(24));
                if (f > 0) input += ',';
                input += quoted(rec.fields.back());
                line += std::count(rec.fields.back().begin(), rec.fields.back().end(), '\n');
                if (!validUtf8(rec.fields.back())) rec.invalidUtf8 = true;
            }
            rec.controlByte = holdsControlByte(rec.fields);
            input += crlf ? "\r\n" : "\n";
            ++line;
            expected.push_back(std::move(rec));
        }
        // A first field of NUL bytes between ASCII ones reads as UTF-16.
        if (startsWithUtf16Mark(input)) expected.clear();
    }

    const std::vector<CsvReader::Record> records = readAll(input, pieces, bufferSize, InputEncoding::Utf8);
    FUZZ_CHECK_MSG(records.size() == expected.size(), "%zu records, expected %zu (buffer %zu)", records.size(),
                   expected.size(), bufferSize);
    for (std::size_t got = 0; got < records.size(); ++got) {
        const CsvReader::Record& rec = records[got];
        const Expected& e = expected[got];
        FUZZ_CHECK_MSG(rec.line == e.line, "record %zu: line %lld, expected %lld", got,
                       static_cast<long long>(rec.line), static_cast<long long>(e.line));
        if (e.invalidUtf8) {
            FUZZ_CHECK_MSG(rec.fault == CsvReader::Fault::InvalidText, "record %zu: not refused", got);
            for (const std::string& f : rec.fields) FUZZ_CHECK(f.empty());
            continue;
        }
        if (e.controlByte) {
            FUZZ_CHECK_MSG(rec.fault == CsvReader::Fault::ControlCharacter, "record %zu: control byte not refused", got);
            for (const std::string& f : rec.fields) FUZZ_CHECK(f.empty());
            continue;
        }
        FUZZ_CHECK_MSG(rec.fault == CsvReader::Fault::None, "record %zu: refused: %s", got, rec.faultText.c_str());
        FUZZ_CHECK_MSG(rec.fieldCount == e.fields.size(), "record %zu: %zu fields, expected %zu", got, rec.fieldCount,
                       e.fields.size());
        for (std::size_t f = 0; f < CsvReader::kKeptFields; ++f) {
            const std::string& want = f < e.fields.size() ? e.fields[f] : std::string();
            FUZZ_CHECK_MSG(rec.fields[f] == want, "record %zu field %zu: \"%s\", expected \"%s\"", got, f,
                           rec.fields[f].c_str(), want.c_str());
        }
    }
    return 0;
}
