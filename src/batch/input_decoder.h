// The bytes of an input file as UTF-8 text, whichever of the two encodings
// our users' files come in: UTF-8 (a byte-order mark allowed and dropped), or
// CP932, the Shift-JIS that Japanese spreadsheets save CSV in, converted with
// the C library's iconv.
//
// Deciding needs no look ahead, so it works on a pipe too: until the first
// byte above 0x7F both readings give the same ASCII text; the first non-ASCII
// sequence decides: valid UTF-8 (the byte-order mark counts) makes the input
// UTF-8, anything else CP932. From then on a sequence that is not valid in
// the chosen encoding is recorded (see Invalid) and the text goes on after
// it: the record holding it is refused, the rest of the input is read.
//
// The text comes out in pieces; each piece is valid in the chosen encoding
// except where an invalid sequence was recorded: UTF-8 input passes through
// unchanged (so such a piece holds the invalid bytes), CP932 gets U+FFFD in
// place of an invalid sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vorkelan::batch {

enum class InputEncoding { Auto, Utf8, Cp932 };

class InputDecoder {
public:
    // A sequence of the input that is not valid in the chosen encoding.
    struct Invalid {
        std::int64_t offset = 0;  // where it is in the text handed out
        std::string bytes;        // the input bytes (at most four)
    };

    // beforeRead runs before every read from fd (see CsvReader). A buffer
    // smaller than the longest sequence (4 bytes) is made that long.
    InputDecoder(int fd, InputEncoding encoding, std::function<void()> beforeRead, std::size_t bufferSize);
    ~InputDecoder();
    InputDecoder(const InputDecoder&) = delete;
    InputDecoder& operator=(const InputDecoder&) = delete;

    // stop runs before every read from fd, after beforeRead: true ends the
    // input there, as if it had ended (Stopped then says so), so that a run
    // can stop also inside a record that never ends.
    void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
    bool Stopped() const { return stopped_; }

    // Reads the start of the input and drops a byte-order mark, handing
    // out nothing, so that an input that cannot be read at all shows up in
    // Error first. Next starts by itself when needed.
    void Start();

    // The next piece of text, valid until the next call; empty at the end
    // of the input or when reading failed (see Error).
    std::string_view Next();

    // errno of a failed read (or of a converter the C library lacks), 0 when
    // the input ended normally; EILSEQ for UTF-16 text, refused at the start:
    // text with a UTF-16 byte-order mark, or whose first two characters are
    // ASCII with a NUL byte behind each or in front of each.
    int Error() const { return error_; }

    // Why the input could not be read, in one line: the system's words for
    // Error, or what is wrong with the text.
    std::string ErrorText() const;

    // Text bytes handed out so far, the last piece included.
    std::int64_t TextBytes() const { return textBytes_; }

    // Input bytes that the pieces handed out so far came from.
    std::int64_t InputBytesUsed() const { return inputRead_ - static_cast<std::int64_t>(rawLen_ - rawPos_); }

    // Utf8 or Cp932 once decided (or given); Auto before.
    InputEncoding Encoding() const { return encoding_; }

    // The line (1-based, by line feeds) of the first non-ASCII sequence that
    // decided the encoding; 0 while undecided or when the encoding was given.
    std::int64_t DecidedAtLine() const { return decidedAtLine_; }

    // Invalid sequences not yet taken, in input order.
    std::deque<Invalid>& Invalids() { return invalids_; }

private:
    std::string_view DecodePending();
    std::string_view PassThrough();
    std::string_view Convert();
    bool OpenConverter();
    void ReadMore();

    int fd_;
    InputEncoding encoding_;
    std::function<void()> beforeRead_;
    std::function<bool()> stop_;
    std::size_t size_;
    std::unique_ptr<char[]> raw_;  // input bytes
    std::size_t rawPos_ = 0, rawLen_ = 0;
    std::unique_ptr<char[]> text_;  // converted text (CP932), three times raw_'s size
    void* converter_ = nullptr;     // iconv_t from CP932 to UTF-8
    bool started_ = false;
    bool eof_ = false;
    bool stopped_ = false;
    int error_ = 0;
    bool utf16_ = false;  // the input is UTF-16, with a byte-order mark or without
    std::int64_t inputRead_ = 0;
    std::int64_t textBytes_ = 0;
    std::int64_t linesBeforeDecision_ = 0;  // line feeds seen while undecided
    std::int64_t decidedAtLine_ = 0;
    std::deque<Invalid> invalids_;
};

// The message about an invalid sequence: the bytes and the encoding, and in
// auto mode where the encoding was decided, e.g.
// `byte \xff is not valid CP932 (the encoding of the first non-ASCII text, on line 2)`.
std::string InvalidTextMessage(const InputDecoder::Invalid& invalid, InputEncoding encoding, std::int64_t decidedAtLine);

}  // namespace vorkelan::batch
