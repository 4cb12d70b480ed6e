// File times as local date-times, for deciding which of two settings files
// is newer.
//
// A file time counts 100-nanosecond intervals since 1601-01-01 00:00 UTC.
// A local date-time counts days since 1899-12-30 00:00 local time, with the
// time of day (to the millisecond) as the fraction: 1.5 is 1899-12-31 12:00.
// Earlier instants give negative values that keep counting linearly, so the
// order of two values is always the order of the instants. 0 stands for a
// missing time.
#pragma once

#include <cstdint>
#include <string>

namespace vorkelan {

// Seconds between 1601-01-01 and 1970-01-01.
inline constexpr std::int64_t kFileTimeUnixEpochSeconds = 11644473600;

// fileTime as a local date-time, the local time being UTC plus
// utcOffsetSeconds. 0 for a file time of 0 or one beyond
// 0x7FFFFFFFFFFFFFFF.
double FileTimeToDateTime(std::uint64_t fileTime, std::int64_t utcOffsetSeconds);

// fileTime as a local date-time in the system's time zone. The offset in
// force now is applied to every time (as the system's own file-time
// conversion does), which keeps the order of times across daylight-saving
// changes.
double FileTimeToLocalDateTime(std::uint64_t fileTime);

// The file time of a Unix time (seconds and nanoseconds since 1970 UTC);
// 0 for instants before 1601.
std::uint64_t UnixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds);

// The later of the file's creation time and last-write time, as a local
// date-time. Where the file system does not record creation times the
// last-write time stands for both. 0 when the file cannot be opened for
// reading, is a folder, or its times cannot be read.
double GetFileNewestTime(const std::string& fileName);

}  // namespace vorkelan
