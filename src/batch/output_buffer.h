// Buffered writing to a file descriptor: one system call per filled buffer
// instead of one per field. A failed write is remembered, not thrown, so the
// batch can stop and report it once. A write that takes nothing without
// reporting an error counts as failed (EIO) rather than being retried for
// ever.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace vorkelan::batch {

class OutputBuffer {
public:
    explicit OutputBuffer(int fd, std::size_t capacity = 1 << 16);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Put(char c)
    {
        if (len_ == capacity_) Flush();
        buf_[len_++] = c;
    }

    void Put(std::string_view text)
    {
        if (text.size() <= capacity_ - len_) {
            std::memcpy(buf_.get() + len_, text.data(), text.size());
            len_ += text.size();
            return;
        }
        PutLong(text);
    }

    // Writes out what is buffered. False once any write has failed.
    bool Flush();

    // errno of the first failed write, 0 while every write succeeded.
    int Error() const { return error_; }

private:
    void PutLong(std::string_view text);
    void WriteAll(const char* data, std::size_t size);

    int fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buf_;
    std::size_t len_ = 0;
    int error_ = 0;
};

}  // namespace vorkelan::batch
