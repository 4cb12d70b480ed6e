#include "cli/csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

#include "text/ascii.h"

namespace vorkelan::cli {
namespace {

// A blank is a space or a control character, as in the coordinate boxes;
// -1 is the end of the input.
bool isBlank(int c) { return c >= 0 && vorkelan::isBlank(static_cast<char>(c)); }

}  // namespace

CsvReader::CsvReader(int fd, std::function<void()> beforeRead, std::size_t bufferSize)
    // The byte-order mark is looked at in one piece, so the buffer holds at
    // least its three bytes.
    : fd_(fd), beforeRead_(std::move(beforeRead)), size_(std::max<std::size_t>(bufferSize, 3)), buf_(new char[size_])
{
}

bool CsvReader::Fill()
{
    if (eof_) return false;
    if (beforeRead_) beforeRead_();
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.get(), size_);
        if (n > 0) {
            pos_ = 0;
            len_ = static_cast<std::size_t>(n);
            bytesRead_ += n;
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        eof_ = true;
        pos_ = len_ = 0;
        return false;
    }
}

int CsvReader::GetSlow()
{
    if (!Fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_++]);
}

void CsvReader::SkipByteOrderMark()
{
    // Nothing has been read yet. The three bytes may arrive over several
    // reads from a pipe, so gather at least three first.
    while (len_ < 3 && !eof_) {
        if (beforeRead_) beforeRead_();
        const ssize_t n = ::read(fd_, buf_.get() + len_, size_ - len_);
        if (n > 0) {
            len_ += static_cast<std::size_t>(n);
            bytesRead_ += n;
        } else if (n == 0 || errno != EINTR) {
            if (n < 0) error_ = errno;
            eof_ = true;
        }
    }
    if (len_ >= 3 && buf_[0] == '\xEF' && buf_[1] == '\xBB' && buf_[2] == '\xBF') pos_ = 3;
}

void CsvReader::Start()
{
    if (started_) return;
    started_ = true;
    SkipByteOrderMark();
}

bool CsvReader::SkipRestOfLine()
{
    for (;;) {
        const void* lf = std::memchr(buf_.get() + pos_, '\n', len_ - pos_);
        if (lf != nullptr) {
            pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buf_.get()) + 1;
            ++line_;
            return true;
        }
        pos_ = len_;
        if (!Fill()) return false;
    }
}

void CsvReader::DropTooLongRecord(Record& rec)
{
    // The strings give their memory back: they would otherwise keep a MiB
    // each for as long as they are reused.
    for (std::string& f : rec.fields) std::string().swap(f);
    rec.fieldCount = 0;
    rec.fault = Fault::TooLong;
}

bool CsvReader::Next(Record& rec)
{
    Start();
    for (;;) {
        for (std::string& f : rec.fields) f.clear();
        rec.fieldCount = 0;
        rec.fault = Fault::None;
        rec.line = line_;
        const std::int64_t start = BytesConsumed();
        // The record's bytes before c (read already, unless the input has
        // ended) and before a CR that may turn out to end the line.
        const auto tooLong = [&](int c, bool pendingCr) {
            return BytesConsumed() - start - (c >= 0) - pendingCr > kMaxRecordBytes;
        };

        // Blanks at the start of the line: part of the first field unless
        // the line turns out to be blank or a comment. Past the record bound
        // they are only counted: a line of blanks however long is skipped.
        std::string* cur = &rec.fields[0];
        int c = Get();
        if (c < 0) return false;
        while (isBlank(c) && c != '\n') {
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
        auto add = [&cur](int ch) {
            if (cur) cur->push_back(static_cast<char>(ch));
        };
        for (;; c = Get()) {
            if (tooLong(c, pendingCr)) {
                // The rest of the line goes unread, quotes or not: the next
                // record starts after the next line feed.
                DropTooLongRecord(rec);
                if (c != '\n' && !SkipRestOfLine()) return error_ == 0;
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
            while (end < len_ && buf_[end] != ',' && buf_[end] != '\n' && buf_[end] != '\r') ++end;
            if (cur) cur->append(buf_.get() + pos_, end - pos_);
            pos_ = end;
        }
        // A record that a failed read cut short is not a record.
        if (error_ != 0) return false;
        rec.fieldCount = index + 1;
        return true;
    }
}

}  // namespace vorkelan::cli
