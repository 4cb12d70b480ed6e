#include "batch/csv_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>

#include "text/ascii.h"

namespace vorkelan::batch {
namespace {

// A blank is a space or a control character, as in the coordinate boxes;
// -1 is the end of the input.
bool IsBlank(int c) { return c >= 0 && vorkelan::IsBlank(static_cast<char>(c)); }

// A control byte in a record: below 0x20 other than tab, or DEL. The
// coordinate reading would take it for a separator ("35\0.5" for 35°00′30″)
// and a terminal for a command.
constexpr bool IsControlByte(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// What a byte inside an unquoted field is to the reader: most go over as
// they are; a comma, CR or LF ends the run; a control byte is noted.
enum class ByteKind : std::uint8_t { Ordinary, EndsRun, Control };
constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int c = 0; c < 256; ++c)
        if (IsControlByte(static_cast<unsigned char>(c))) kinds[c] = ByteKind::Control;
    for (const unsigned char c : {',', '\r', '\n'}) kinds[c] = ByteKind::EndsRun;
    return kinds;
}();

// The first control byte of s, or -1.
int FirstControlByte(std::string_view s)
{
    for (const char c : s)
        if (IsControlByte(static_cast<unsigned char>(c))) return static_cast<unsigned char>(c);
    return -1;
}

}  // namespace

CsvReader::CsvReader(int fd, std::function<void()> beforeRead, std::size_t bufferSize, InputEncoding encoding)
    : decoder_(fd, encoding, std::move(beforeRead), bufferSize)
{
}

bool CsvReader::Fill()
{
    const std::string_view piece = decoder_.Next();
    buf_ = piece.data();
    pos_ = 0;
    len_ = piece.size();
    return len_ > 0;
}

int CsvReader::GetSlow()
{
    if (!Fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_++]);
}

bool CsvReader::SkipRestOfLine()
{
    for (;;) {
        const void* lf = pos_ < len_ ? std::memchr(buf_ + pos_, '\n', len_ - pos_) : nullptr;
        if (lf != nullptr) {
            pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buf_) + 1;
            ++line_;
            return true;
        }
        pos_ = len_;
        if (!Fill()) return false;
    }
}

void CsvReader::Refuse(Record& rec, Fault fault)
{
    // The strings give their memory back: a long record's would otherwise
    // keep up to a MiB each for as long as they are reused.
    for (std::string& f : rec.fields) std::string().swap(f);
    rec.fieldCount = 0;
    rec.fault = fault;
}

bool CsvReader::Next(Record& rec)
{
    Start();
    for (;;) {
        for (std::string& f : rec.fields) f.clear();
        rec.fieldCount = 0;
        rec.fault = Fault::None;
        rec.faultText.clear();
        rec.line = line_;
        const std::int64_t start = TextOffset();
        // The record's bytes before c (read already, unless the input has
        // ended) and before a CR that may turn out to end the line.
        const auto tooLong = [&](int c, bool pendingCr) {
            return TextOffset() - start - (c >= 0) - pendingCr > kMaxRecordBytes;
        };

        // Blanks at the start of the line: part of the first field unless
        // the line turns out to be blank or a comment. Past the record bound
        // they are only counted: a line of blanks however long is skipped.
        std::string* cur = &rec.fields[0];
        int c = Get();
        if (c < 0) return false;
        while (IsBlank(c) && c != '\n') {
            if (cur->size() <= static_cast<std::size_t>(kMaxRecordBytes)) cur->push_back(static_cast<char>(c));
            c = Get();
        }
        if (c < 0) return false;
        if (c == '\n') {
            ++line_;
            continue;
        }
        if (c == '#') {
            if (!SkipRestOfLine()) return false;
            continue;
        }

        std::size_t index = 0;
        bool atFieldStart = cur->empty();
        bool quoted = false;
        bool pendingCr = false;  // a CR that ends the line if an LF follows
        int controlByte = FirstControlByte(*cur);  // the record's first, or -1
        auto add = [&cur, &controlByte](int ch) {
            if (controlByte < 0 && IsControlByte(static_cast<unsigned char>(ch))) controlByte = ch;
            if (cur) cur->push_back(static_cast<char>(ch));
        };
        for (;; c = Get()) {
            if (tooLong(c, pendingCr)) {
                // The rest of the line goes unread, quotes or not: the next
                // record starts after the next line feed.
                Refuse(rec, Fault::TooLong);
                if (c != '\n' && !SkipRestOfLine()) return Error() == 0 && !Stopped();
                if (c == '\n') ++line_;
                return true;
            }
            if (quoted) {
                if (c < 0) break;  // unterminated: the field runs to the end
                if (c == '"') {
                    if (Peek() == '"') {
                        Get();
                        add('"');
                    } else {
                        quoted = false;
                    }
                    continue;
                }
                if (c == '\n') ++line_;
                add(c);
                continue;
            }
            if (pendingCr) {
                pendingCr = false;
                if (c < 0) break;
                if (c == '\n') {
                    ++line_;
                    break;
                }
                // A CR alone is an ordinary character of the field.
                add('\r');
                atFieldStart = false;
            }
            if (c < 0) break;
            if (c == '\n') {
                ++line_;
                break;
            }
            if (c == '\r') {
                pendingCr = true;
                continue;
            }
            if (c == ',') {
                ++index;
                cur = index < kKeptFields ? &rec.fields[index] : nullptr;
                atFieldStart = true;
                continue;
            }
            if (c == '"' && atFieldStart) {
                quoted = true;
                atFieldStart = false;
                continue;
            }
            atFieldStart = false;
            add(c);
            // The ordinary characters that follow go over in one piece.
            std::size_t end = pos_;
            while (end < len_) {
                const auto b = static_cast<unsigned char>(buf_[end]);
                const ByteKind kind = kByteKinds[b];
                if (kind == ByteKind::EndsRun) break;
                if (kind == ByteKind::Control && controlByte < 0) controlByte = b;
                ++end;
            }
            if (cur) cur->append(buf_ + pos_, end - pos_);
            pos_ = end;
        }
        // A record that a failed read or a stop cut short is not a record.
        if (Error() != 0 || Stopped()) return false;
        rec.fieldCount = index + 1;

        // Sequences the decoder could not read: those before the record
        // were on skipped lines; one inside refuses it.
        std::deque<InputDecoder::Invalid>& invalids = decoder_.Invalids();
        while (!invalids.empty() && invalids.front().offset < start) invalids.pop_front();
        const std::int64_t end = TextOffset();
        if (!invalids.empty() && invalids.front().offset < end) {
            rec.faultText = InvalidTextMessage(invalids.front(), decoder_.Encoding(), decoder_.DecidedAtLine());
            Refuse(rec, Fault::InvalidText);
            while (!invalids.empty() && invalids.front().offset < end) invalids.pop_front();
        } else if (controlByte >= 0) {
            rec.faultText = "byte ";
            AppendHexEscape(rec.faultText, static_cast<unsigned char>(controlByte));
            rec.faultText += " is a control character";
            Refuse(rec, Fault::ControlCharacter);
        }
        return true;
    }
}

}  // namespace vorkelan::batch
