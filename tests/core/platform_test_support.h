// Helpers for the platform and settings tests: scratch folders under /tmp,
// whole-file reads and writes, and running code as an unprivileged user
// (the tests run as root in CI, and root may write anywhere).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/environment.h"

namespace vorkelan::testing {

// An environment of the given variables only.
inline EnvLookup fakeEnvironment(std::map<std::string, std::string> vars)
{
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}


// A fresh folder under /tmp that any user may enter, removed with
// everything in it (permissions restored first) when the object dies.
class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/vorkelan-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
        ::chmod(path_.c_str(), 0755);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        ::chmod(path_.c_str(), 0777);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0777);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void makeFolder(const std::string& path, mode_t mode)
{
    std::filesystem::create_directories(path);
    ::chmod(path.c_str(), mode);
}

// Runs body in a child process and hands back what it returned, or nothing
// when the child did not finish normally: killed, or still at work after
// alarmSeconds (a hang shows as a failure, not a test that never ends). As
// user nobody when unprivileged is set and we are root.
inline std::optional<std::string> runInChild(const std::function<std::string()>& body, bool unprivileged,
                                             unsigned alarmSeconds = 0)
{
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (alarmSeconds > 0) ::alarm(alarmSeconds);
        if (unprivileged && ::geteuid() == 0) {
            const struct passwd* nobody = ::getpwnam("nobody");
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        }
        std::string out;
        try {
            out = body();
        } catch (...) {
            ::_exit(3);
        }
        const char* p = out.data();
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) ::_exit(4);
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// Runs body in a child process as user nobody (when we are root; otherwise
// as ourselves) and hands back what it returned, or nothing when the child
// did not finish normally.
inline std::optional<std::string> runUnprivileged(const std::function<std::string()>& body)
{
    return runInChild(body, true);
}

inline ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// What happens to the files of a folder from the moment this object is made:
// one "event name" text per inotify event, in order ("create a.ini",
// "modify a.ini", "moved_to a.ini", ...).
class FolderEvents {
public:
    explicit FolderEvents(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(fd_, folder.c_str(),
                            IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
    }
    ~FolderEvents() { ::close(fd_); }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // The events of the file called name since the last call.
    std::vector<std::string> take(const std::string& name)
    {
        std::vector<std::string> out;
        alignas(inotify_event) char buffer[65536];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                p += sizeof(inotify_event) + e->len;
                if (e->len == 0 || name != e->name) continue;
                const std::pair<std::uint32_t, const char*> kinds[] = {
                    {IN_CREATE, "create"},        {IN_MODIFY, "modify"},       {IN_CLOSE_WRITE, "close_write"},
                    {IN_MOVED_FROM, "moved_from"}, {IN_MOVED_TO, "moved_to"},  {IN_DELETE, "delete"}};
                for (const auto& [mask, word] : kinds)
                    if (e->mask & mask) out.push_back(std::string(word) + " " + e->name);
            }
        }
        return out;
    }

private:
    int fd_;
};

// Names in a folder, sorted.
inline std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Names in a folder, sorted, joined with "|".
inline std::string folderListing(const std::string& folder)
{
    std::string out;
    for (const auto& n : folderNames(folder)) out += (out.empty() ? "" : "|") + n;
    return out;
}

}  // namespace vorkelan::testing
