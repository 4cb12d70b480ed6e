#include "platform/file_locks.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vorkelan {
namespace {

// Reads the whole of text as a number in base; false for anything else.
template <typename Number>
bool ReadWhole(std::string_view text, Number& value, int base = 10)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc{} && end == text.data() + text.size();
}

// "fe:00:10954108": the device's major and minor number in hexadecimal and
// the inode number in decimal.
bool ParseFileId(std::string_view text, unsigned& deviceMajor, unsigned& deviceMinor, unsigned long long& inode)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    return ReadWhole(text.substr(0, first), deviceMajor, 16) &&
           ReadWhole(text.substr(first + 1, second - first - 1), deviceMinor, 16) &&
           ReadWhole(text.substr(second + 1), inode);
}

std::string ProcessName(long pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.empty()) return {};
    return name;
}

}  // namespace

std::vector<std::string> DescribeLockHolders(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    std::ifstream table("/proc/locks");
    // Holders on the file's own device and inode; where the device numbers
    // disagree (a layered file system reports one device in the table and
    // another to stat), those with the inode alone.
    std::vector<long> exact, inodeOnly;
    std::string line;
    while (std::getline(table, line)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10954108 0 EOF"; a waiter has
        // "->" after the number.
        std::istringstream fields(line);
        std::string id, kind, mode, access, pidText, fileId;
        if (!(fields >> id >> kind) || kind == "->") continue;
        if (!(fields >> mode >> access >> pidText >> fileId)) continue;
        long pid = 0;
        if (!ReadWhole(pidText, pid) || pid <= 0) continue;
        unsigned deviceMajor = 0, deviceMinor = 0;
        unsigned long long inode = 0;
        if (!ParseFileId(fileId, deviceMajor, deviceMinor, inode) || inode != static_cast<unsigned long long>(st.st_ino))
            continue;
        const bool sameDevice = deviceMajor == ::major(st.st_dev) && deviceMinor == ::minor(st.st_dev);
        (sameDevice ? exact : inodeOnly).push_back(pid);
    }
    std::vector<std::string> holders;
    std::vector<long> seen;
    for (const long pid : exact.empty() ? inodeOnly : exact) {
        if (std::find(seen.begin(), seen.end(), pid) != seen.end()) continue;
        seen.push_back(pid);
        const std::string name = ProcessName(pid);
        if (!name.empty()) holders.push_back(name + " (process " + std::to_string(pid) + ")");
    }
    return holders;
}

}  // namespace vorkelan
