#include "platform/file_time.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorkelan {

namespace {

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kDateTimeEpochDays = -25569;

constexpr std::int64_t kMsPerDay = 86400000;

}  // namespace

double FileTimeToDateTime(std::uint64_t fileTime, std::int64_t utcOffsetSeconds)
{
    if (fileTime == 0 || fileTime > 0x7FFFFFFFFFFFFFFFull) return 0;
    // Whole milliseconds, as the calendar conversion keeps them.
    const std::int64_t msSince1601 = static_cast<std::int64_t>(fileTime / 10000);
    const std::int64_t localMs = msSince1601 - kFileTimeUnixEpochSeconds * 1000 + utcOffsetSeconds * 1000;
    std::int64_t days = localMs / kMsPerDay;
    std::int64_t msOfDay = localMs % kMsPerDay;
    if (msOfDay < 0) {
        msOfDay += kMsPerDay;
        --days;
    }
    // Split into calendar date and time of day and back, as a date value
    // plus a time fraction: whole days since 1899-12-30 plus ms / ms-per-day.
    const double date = static_cast<double>(days - kDateTimeEpochDays);
    const double time = static_cast<double>(msOfDay) / static_cast<double>(kMsPerDay);
    return date + time;
}

double FileTimeToLocalDateTime(std::uint64_t fileTime)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::int64_t offset = 0;
    if (::localtime_r(&now, &local) != nullptr) offset = local.tm_gmtoff;
    return FileTimeToDateTime(fileTime, offset);
}

std::uint64_t UnixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds)
{
    if (seconds < -kFileTimeUnixEpochSeconds) return 0;
    return static_cast<std::uint64_t>(seconds + kFileTimeUnixEpochSeconds) * 10000000u + nanoseconds / 100;
}

double GetFileNewestTime(const std::string& fileName)
{
    // Opening for reading is part of the test: a file we may not read has no
    // usable time.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct statx sx {};
    std::uint64_t created = 0;
    std::uint64_t written = 0;
    bool ok = false;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MTIME | STATX_BTIME, &sx) == 0) {
        ok = (sx.stx_mask & STATX_MTIME) != 0 && !S_ISDIR(sx.stx_mode);
        written = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
        created = (sx.stx_mask & STATX_BTIME) != 0 ? UnixTimeToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                                                    : written;
    } else {
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            ok = !S_ISDIR(st.st_mode);
            written = UnixTimeToFileTime(st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_mtim.tv_nsec));
            created = written;
        }
    }
    ::close(fd);
    if (!ok) return 0;
    const double createdTime = FileTimeToLocalDateTime(created);
    const double writtenTime = FileTimeToLocalDateTime(written);
    return writtenTime > createdTime ? writtenTime : createdTime;
}

}  // namespace vorkelan
