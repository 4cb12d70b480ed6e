#include "batch/input_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <iconv.h>
#include <unistd.h>

#include "platform/utf.h"
#include "text/ascii.h"

namespace vorkelan::batch {
namespace {

constexpr std::size_t kLongestSequence = 4;  // UTF-8; CP932 needs two
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The first byte at or after i (before end) above 0x7F, or end; eight bytes
// at a time while none is.
std::size_t SkipAscii(const unsigned char* bytes, std::size_t i, std::size_t end)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    for (std::uint64_t word; i + sizeof word <= end; i += sizeof word) {
        std::memcpy(&word, bytes + i, sizeof word);
        if ((word & kHighBits) != 0) break;
    }
    while (i < end && bytes[i] < 0x80) ++i;
    return i;
}

// The bytes Start looks at before handing out any text: enough for the
// byte-order marks and for two UTF-16 characters.
constexpr std::size_t kStartBytes = 4;
static_assert(kStartBytes <= kLongestSequence, "the buffer holds at least kLongestSequence bytes");

// UTF-16 text saved without a byte-order mark: two ASCII characters, each
// with its NUL byte behind it (little-endian) or in front of it (big-endian).
// No UTF-8 or CP932 text starts so: NUL is no character a file of records
// holds.
bool StartsAsUtf16(std::string_view head)
{
    if (head.size() < kStartBytes) return false;
    const auto ascii = [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; };
    const bool littleEndian = ascii(head[0]) && head[1] == 0 && ascii(head[2]) && head[3] == 0;
    const bool bigEndian = head[0] == 0 && ascii(head[1]) && head[2] == 0 && ascii(head[3]);
    return littleEndian || bigEndian;
}

// Line feeds in [from, to), a line at a time.
std::int64_t CountLineFeeds(const char* from, const char* to)
{
    std::int64_t n = 0;
    while (from < to) {
        const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
        if (lf == nullptr) break;
        from = static_cast<const char*>(lf) + 1;
        ++n;
    }
    return n;
}

// CP932: a lead byte and a trail byte make one double-byte character; every
// other byte above 0x7F stands alone (the half-width katakana, and a few
// bytes the code page leaves unassigned).
bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsCp932Trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

std::string HexBytes(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) AppendHexEscape(out, static_cast<unsigned char>(c));
    return out;
}

}  // namespace

InputDecoder::InputDecoder(int fd, InputEncoding encoding, std::function<void()> beforeRead, std::size_t bufferSize)
    : fd_(fd), encoding_(encoding), beforeRead_(std::move(beforeRead)),
      size_(std::max(bufferSize, kLongestSequence)), raw_(new char[size_])
{
}

InputDecoder::~InputDecoder()
{
    if (converter_ != nullptr) ::iconv_close(static_cast<iconv_t>(converter_));
}

bool InputDecoder::OpenConverter()
{
    if (converter_ != nullptr) return true;
    const iconv_t cd = ::iconv_open("UTF-8", "CP932");
    if (cd == kNoConverter) {
        error_ = errno;
        eof_ = true;
        return false;
    }
    converter_ = cd;
    // Each input byte gives at most three bytes of text: a double-byte
    // character three, a half-width katakana or a replaced byte three.
    text_.reset(new char[3 * size_]);
    return true;
}

void InputDecoder::ReadMore()
{
    // What is left is the start of a sequence cut off by the end of the last
    // read: it goes to the front, the next read after it.
    std::memmove(raw_.get(), raw_.get() + rawPos_, rawLen_ - rawPos_);
    rawLen_ -= rawPos_;
    rawPos_ = 0;
    if (beforeRead_) beforeRead_();
    if (stop_ && stop_()) {
        stopped_ = true;
        eof_ = true;
        return;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, raw_.get() + rawLen_, size_ - rawLen_);
        if (n > 0) {
            rawLen_ += static_cast<std::size_t>(n);
            inputRead_ += n;
            return;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        eof_ = true;
        return;
    }
}

void InputDecoder::Start()
{
    if (started_) return;
    started_ = true;
    if (encoding_ == InputEncoding::Cp932 && !OpenConverter()) return;
    // The bytes looked at may arrive over several reads from a pipe.
    while (rawLen_ < kStartBytes && !eof_) ReadMore();
    const std::string_view head(raw_.get(), rawLen_);
    // UTF-16 text, as Notepad's "Unicode" saves it, with its byte-order mark
    // or without. FF and FE are bytes that neither UTF-8 nor CP932 has, but
    // the rest, read byte by byte, is ASCII between NUL bytes, which the
    // coordinate reading would take for separators ("35" would read as
    // 3° 5′): every record would give a wrong result.
    if (head.starts_with(kUtf16LittleEndianMark) || head.starts_with(kUtf16BigEndianMark) ||
        StartsAsUtf16(head)) {
        utf16_ = true;
        error_ = EILSEQ;
        eof_ = true;
        rawPos_ = rawLen_;  // nothing of it is handed out
        return;
    }
    if (encoding_ != InputEncoding::Cp932 && head.starts_with(kUtf8ByteOrderMark)) {
        rawPos_ = kUtf8ByteOrderMark.size();
        if (encoding_ == InputEncoding::Auto) {
            encoding_ = InputEncoding::Utf8;
            decidedAtLine_ = 1;
        }
    }
}

std::string_view InputDecoder::Next()
{
    Start();
    for (;;) {
        const std::string_view piece = DecodePending();
        if (!piece.empty()) {
            textBytes_ += static_cast<std::int64_t>(piece.size());
            return piece;
        }
        if (eof_) return {};
        ReadMore();
    }
}

std::string_view InputDecoder::DecodePending()
{
    if (rawPos_ == rawLen_) return {};
    if (encoding_ == InputEncoding::Cp932) return Convert();
    return PassThrough();
}

std::string_view InputDecoder::PassThrough()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw_.get());
    const std::size_t start = rawPos_;
    std::size_t i = start;
    while (i < rawLen_) {
        i = SkipAscii(bytes, i, rawLen_);
        if (i == rawLen_) break;
        int length = Utf8SequenceLength(bytes + i, rawLen_ - i);
        if (length == 0) {
            if (!eof_) break;  // the rest comes with the next read
            length = -static_cast<int>(rawLen_ - i);
        }
        if (encoding_ == InputEncoding::Auto) {
            linesBeforeDecision_ += CountLineFeeds(raw_.get() + start, raw_.get() + i);
            decidedAtLine_ = linesBeforeDecision_ + 1;
            if (length < 0) {
                // Not UTF-8: this sequence and all that follows is CP932. The
                // ASCII text before it reads the same either way.
                encoding_ = InputEncoding::Cp932;
                OpenConverter();
                break;
            }
            encoding_ = InputEncoding::Utf8;
        }
        if (length < 0) {
            invalids_.push_back({textBytes_ + static_cast<std::int64_t>(i - start),
                                 std::string(raw_.get() + i, static_cast<std::size_t>(-length))});
            length = -length;
        }
        i += static_cast<std::size_t>(length);
    }
    if (encoding_ == InputEncoding::Auto) linesBeforeDecision_ += CountLineFeeds(raw_.get() + start, raw_.get() + i);
    rawPos_ = i;
    if (i == start && encoding_ == InputEncoding::Cp932 && error_ == 0) return Convert();
    return {raw_.get() + start, i - start};
}

std::string_view InputDecoder::Convert()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw_.get());
    char* const text = text_.get();
    std::size_t out = 0;
    std::size_t i = rawPos_;
    while (i < rawLen_) {
        // ASCII reads the same in CP932: copied as it is.
        if (bytes[i] < 0x80) {
            text[out++] = raw_[i++];
            continue;
        }
        // A run of non-ASCII characters, each whole (a trail byte may be
        // ASCII), goes to the converter in one call.
        std::size_t end = i;
        bool cutOff = false;
        while (end < rawLen_ && bytes[end] >= 0x80) {
            if (!IsCp932Lead(bytes[end])) {
                ++end;
            } else if (end + 1 < rawLen_) {
                end += IsCp932Trail(bytes[end + 1]) ? 2 : 1;
            } else {
                cutOff = !eof_;  // its trail byte comes with the next read
                if (!cutOff) ++end;
                break;
            }
        }
        char* in = raw_.get() + i;
        std::size_t inLeft = end - i;
        while (inLeft > 0) {
            char* to = text + out;
            std::size_t room = 3 * size_ - out;
            const std::size_t done = ::iconv(static_cast<iconv_t>(converter_), &in, &inLeft, &to, &room);
            out = static_cast<std::size_t>(to - text);
            if (done != static_cast<std::size_t>(-1)) break;
            // EILSEQ: not a CP932 character; EINVAL: a lead byte at the very
            // end of the input. Either way the bytes are replaced.
            const auto* bad = reinterpret_cast<const unsigned char*>(in);
            const std::size_t length = inLeft >= 2 && IsCp932Lead(bad[0]) && IsCp932Trail(bad[1]) ? 2 : 1;
            invalids_.push_back({textBytes_ + static_cast<std::int64_t>(out), std::string(in, length)});
            std::memcpy(text + out, kReplacement.data(), kReplacement.size());
            out += kReplacement.size();
            in += length;
            inLeft -= length;
        }
        i = end;
        if (cutOff) break;
    }
    rawPos_ = i;
    return {text, out};
}

std::string InputDecoder::ErrorText() const
{
    if (utf16_) return "the input is UTF-16 text; save it as UTF-8 or CP932";
    return std::strerror(error_);
}

std::string InvalidTextMessage(const InputDecoder::Invalid& invalid, InputEncoding encoding, std::int64_t decidedAtLine)
{
    std::string message = invalid.bytes.size() == 1 ? "byte " : "bytes ";
    message += HexBytes(invalid.bytes);
    message += invalid.bytes.size() == 1 ? " is not valid " : " are not valid ";
    message += encoding == InputEncoding::Cp932 ? "CP932" : "UTF-8";
    if (decidedAtLine > 0)
        message += " (the encoding of the first non-ASCII text, on line " + std::to_string(decidedAtLine) + ")";
    return message;
}

}  // namespace vorkelan::batch
