// Reading station pairs from CSV (RFC 4180) one record at a time.
//
// The text is UTF-8 or CP932, read as UTF-8 (see InputDecoder); records end
// in LF or CRLF. A field that starts with a double quote runs to the matching
// closing quote and may hold commas and line breaks; a doubled quote inside
// it stands for one. A quote anywhere else is an ordinary character (so
// 35°39'31.04" needs no quoting). Empty lines, lines of blanks and lines
// whose first non-blank character is "#" are skipped. Only the first
// kKeptFields fields of a record are kept; the rest are counted.
//
// Records that cannot be used come out with a fault and empty fields, so
// the output can still give them their line:
//  - a record longer than kMaxRecordBytes is refused whole: its fields are
//    dropped as it is read and reading goes on after the next line feed, so
//    memory stays that of one record of at most that length whatever the
//    input holds;
//  - a record holding a byte sequence that is not valid in the input's
//    encoding is refused; reading goes on with the next record;
//  - so is a record holding a control byte (below 0x20 other than tab, or
//    DEL; also a line break inside quotes), which no coordinate text holds
//    and which must not reach a terminal or a spreadsheet as it is.
// A record cut short by a failed read or a stop is not handed out at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "batch/input_decoder.h"

namespace vorkelan::batch {

class CsvReader {
public:
    static constexpr std::size_t kKeptFields = 6;
    // Far beyond any six coordinate texts, small enough that a few records
    // under way at once cost a few MiB.
    static constexpr std::int64_t kMaxRecordBytes = 1 << 20;

    // Why a record cannot be used as it stands.
    enum class Fault : std::uint8_t {
        None,
        TooLong,     // longer than kMaxRecordBytes
        InvalidText, // holds a sequence not valid in the input's encoding
        ControlCharacter,  // holds a control byte
    };

    struct Record {
        std::int64_t line = 0;        // 1-based input line where the record starts
        std::size_t fieldCount = 0;   // fields found, kept or not (0 with a fault)
        std::array<std::string, kKeptFields> fields;  // missing ones empty; all empty with a fault
        Fault fault = Fault::None;
        std::string faultText;        // what is wrong, naming the bytes: for InvalidText and ControlCharacter
    };

    // beforeRead runs before every read from fd: the batch flushes its output
    // there, so results show as soon as their records are in, also when the
    // input is a pipe that waits for more.
    explicit CsvReader(int fd, std::function<void()> beforeRead = {}, std::size_t bufferSize = 1 << 16,
                       InputEncoding encoding = InputEncoding::Auto);

    // stop is asked before every read from fd: true ends the input there
    // (Stopped then says so), also in the middle of a record, which is then
    // not handed out. A record that never ends (a file of a terabyte of
    // NUL bytes) so stops at the next read too.
    void StopWhen(std::function<bool()> stop) { decoder_.StopWhen(std::move(stop)); }
    bool Stopped() const { return decoder_.Stopped(); }

    // Reads the start of the input and steps over a byte-order mark, taking
    // no record, so that an input that cannot be read at all shows up in
    // Error before anything is written. Next starts by itself when needed.
    void Start() { decoder_.Start(); }

    // Reads the next record into rec, reusing its strings. False at the end
    // of the input or when reading failed (see Error).
    bool Next(Record& rec);

    // errno of a failed read, 0 when the input ended normally.
    int Error() const { return decoder_.Error(); }
    // Error in words (see InputDecoder::ErrorText).
    std::string ErrorText() const { return decoder_.ErrorText(); }

    // Bytes of the input the reader has gone past so far, the byte-order
    // mark and skipped lines included: how far along the input is. Exact for
    // UTF-8; for CP932, at most the text still unread in the buffer behind.
    std::int64_t BytesConsumed()
    {
        const std::int64_t used = decoder_.InputBytesUsed() - static_cast<std::int64_t>(len_ - pos_);
        if (used > consumed_) consumed_ = used;
        return consumed_;
    }

private:
    int Get()
    {
        if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_++]);
        return GetSlow();
    }
    int Peek()
    {
        if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_]);
        if (GetSlow() < 0) return -1;
        --pos_;
        return static_cast<unsigned char>(buf_[pos_]);
    }
    int GetSlow();
    bool Fill();
    bool SkipRestOfLine();
    // Where the reader is in the text: bytes of text taken so far.
    std::int64_t TextOffset() const { return decoder_.TextBytes() - static_cast<std::int64_t>(len_ - pos_); }
    void Refuse(Record& rec, Fault fault);

    InputDecoder decoder_;
    const char* buf_ = nullptr;  // the decoder's current piece
    std::size_t pos_ = 0, len_ = 0;
    std::int64_t line_ = 1;
    std::int64_t consumed_ = 0;
};

}  // namespace vorkelan::batch
