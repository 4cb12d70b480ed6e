#include "batch/output_buffer.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace vorkelan::batch {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity), buf_(new char[capacity])
{
}

OutputBuffer::~OutputBuffer() { Flush(); }

bool OutputBuffer::Flush()
{
    if (len_ > 0) {
        WriteAll(buf_.get(), len_);
        len_ = 0;
    }
    return error_ == 0;
}

void OutputBuffer::PutLong(std::string_view text)
{
    Flush();
    if (text.size() >= capacity_) {
        WriteAll(text.data(), text.size());
        return;
    }
    std::memcpy(buf_.get(), text.data(), text.size());
    len_ = text.size();
}

void OutputBuffer::WriteAll(const char* data, std::size_t size)
{
    // After a failure nothing more is written: the batch reports the error
    // and stops, and a half-written line must not follow it.
    if (error_ == 0 && !vorkelan::WriteAll(fd_, std::string_view(data, size))) error_ = errno;
}

}  // namespace vorkelan::batch
