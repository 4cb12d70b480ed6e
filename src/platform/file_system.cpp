#include "platform/file_system.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorkelan {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// A path that is a link is replaced through its final target, so that the
// link itself survives the rename.
std::string ResolveLink(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// Temp files beside target are named ".<name>.<pid>.<unique>.tmp": the
// writer's process id tells a later writer whether the file is stale.
std::string TempPrefix(const std::string& target) { return "." + FileNameOf(target) + "."; }

// A name beside target that no other writer uses at this moment.
std::string SiblingTempName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char unique[64];
    std::snprintf(unique, sizeof unique, "%x%llx", counter.fetch_add(1),
                  static_cast<unsigned long long>(ticks) & 0xFFFFFFFFull);
    return FolderOf(target) + "/" + TempPrefix(target) + std::to_string(::getpid()) + "." + unique + ".tmp";
}

// Creates a new file beside target with a name no other writer uses.
int CreateSiblingTempFile(const std::string& target, std::string& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = SiblingTempName(target);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::atomic<bool> namedTempFilesOnly{false};

// True when a file made with O_TMPFILE can be given a name: through
// /proc/self/fd, or with AT_EMPTY_PATH (which wants privilege).
bool CanNameUnnamedFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
    return can && !namedTempFilesOnly.load(std::memory_order_relaxed);
}

// Gives the unnamed file open at fd the name path; fails with EEXIST when
// something is there already.
bool LinkUnnamed(int fd, const std::string& path)
{
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// The new contents of a file, written before the file shows under its name.
// Where the file system allows it (O_TMPFILE) the file has no name at all
// until it is published, so a writer killed meanwhile leaves nothing behind;
// elsewhere it is a temp file beside the target, which SweepStaleTempFiles
// removes once its writer is gone.
class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() { Discard(); }

    // Creates the file in target's folder; false (errno set) when the
    // folder refuses it.
    bool Create(const std::string& target)
    {
        if (CanNameUnnamedFiles()) {
            fd_.reset(::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
            if (fd_.valid()) return true;
            // EOPNOTSUPP: the file system has no unnamed files; EISDIR or
            // EINVAL: the kernel does not know O_TMPFILE.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
        }
        fd_.reset(CreateSiblingTempFile(target, named_));
        if (!fd_.valid()) {
            named_.clear();
            return false;
        }
        // Held while the file is written: a sweep on another machine sharing
        // the folder, where our process id means nothing, sees the file in
        // use. Where the file system cannot lock, the process id alone tells.
        (void)::flock(fd_.get(), LOCK_EX | LOCK_NB);
        return true;
    }

    int get() const { return fd_.get(); }
    Fd& Descriptor() { return fd_; }

    // Makes the written file appear at target, in one step: replacing what
    // is there, or, when replace is false, only where nothing is (EEXIST
    // otherwise). The descriptor must still be open. False with errno set.
    bool Publish(const std::string& target, bool replace)
    {
        if (named_.empty()) {
            if (!replace) return LinkUnnamed(fd_.get(), target);
            // Nothing replaces a name in one step but a rename: the whole
            // file gets a temp name for the moment between the two calls.
            for (int attempt = 0; attempt < 100 && named_.empty(); ++attempt) {
                const std::string temp = SiblingTempName(target);
                if (LinkUnnamed(fd_.get(), temp))
                    named_ = temp;
                else if (errno != EEXIST)
                    return false;
            }
            if (named_.empty()) return false;
        }
        // Some file systems (NFS) report a failed write only when the file
        // is closed: close before the file takes the name.
        if (::close(fd_.release()) != 0) return false;
        const bool ok = replace ? ::rename(named_.c_str(), target.c_str()) == 0
                                : ::link(named_.c_str(), target.c_str()) == 0;
        if (ok && replace) named_.clear();
        return ok;
    }

    // Removes the temp name, if any is left; an unnamed file vanishes with
    // its descriptor. errno stays that of the step that failed.
    void Discard()
    {
        const int saved = errno;
        if (!named_.empty()) ::unlink(named_.c_str());
        named_.clear();
        fd_.reset();
        errno = saved;
    }

private:
    Fd fd_;
    std::string named_;  // the file's temp name while it has one
};

// Whether a new file may take target's place: 0, with exists and original
// telling what is there now, or the errno that refuses it (EISDIR for a
// folder, EINVAL for anything else that is not a regular file, that of the
// access check for a file we may not write). A read-only file stays as it
// is, even where its folder would let us put a new file in its place.
int CheckReplaceTarget(const std::string& target, struct stat& original, bool& exists)
{
    exists = ::stat(target.c_str(), &original) == 0;
    if (!exists) return 0;
    if (S_ISDIR(original.st_mode)) return EISDIR;
    if (!S_ISREG(original.st_mode)) return EINVAL;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool DirectoryExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& folder)
{
    if (folder.empty()) return false;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (DirectoryExists(path)) return true;
    // Create each level from the top down; a level that exists is fine.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string level = path.substr(0, pos);
        if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return DirectoryExists(path);
}

bool CanReplaceFile(const std::string& path)
{
    const std::string target = ResolveLink(path);
    struct stat file, folder;
    if (::stat(target.c_str(), &file) != 0) return true;
    if (::stat(FolderOf(target).c_str(), &folder) != 0) return false;
    // The rule of a folder with the sticky bit: only the file's owner, the
    // folder's owner and the administrator may remove or replace a file.
    const uid_t me = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || me == 0 || file.st_uid == me || folder.st_uid == me;
}

void UseNamedTempFilesOnly(bool on) { namedTempFilesOnly.store(on, std::memory_order_relaxed); }

bool CanCreateTempFile(const std::string& folder)
{
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern += "$$$XXXXXX.tmp";
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(pattern.c_str());
    return true;
}

bool ReplaceFile(const std::string& path, std::uint64_t sizeHint, const std::function<bool(int fd)>& writeContent)
{
    const std::string target = ResolveLink(path);
    struct stat original;
    bool exists;
    if (const int refused = CheckReplaceTarget(target, original, exists); refused != 0) {
        errno = refused;
        return false;
    }

    NewFile newFile;
    if (!newFile.Create(target)) return false;
    Fd& temp = newFile.Descriptor();
    if (exists) {
        if (::fchmod(temp.get(), original.st_mode & 07777) != 0) return false;
        if (original.st_uid != ::geteuid() || original.st_gid != ::getegid()) {
            // Keep the owner where we may (root), else at least the group. A
            // group or owner we cannot give is not worth failing the write
            // for: the new file then stays ours, like any file we create.
            if (::fchown(temp.get(), original.st_uid, original.st_gid) != 0 &&
                ::fchown(temp.get(), static_cast<uid_t>(-1), original.st_gid) != 0) {
                // Neither could be given; nothing more to do.
            }
        }
    }
    if (sizeHint > 0 && ::fallocate(temp.get(), 0, 0, static_cast<off_t>(sizeHint)) != 0 && errno == ENOSPC)
        return false;
    if (!writeContent(temp.get())) return false;
    // fallocate may have reserved more than was written.
    const off_t end = ::lseek(temp.get(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(temp.get(), end) != 0) return false;
    if (::fsync(temp.get()) != 0) return false;
    // A folder with the sticky bit (as /tmp) refuses to let us replace
    // another user's file: the rename fails with EPERM and the file stays
    // as it was. It is never rewritten in place, which a crash could leave
    // half old, half new.
    return newFile.Publish(target, true);
}

CreateResult CreateFileWhole(const std::string& path, std::string_view bytes)
{
    NewFile newFile;
    if (!newFile.Create(path)) return CreateResult::Failed;
    if (!WriteAll(newFile.get(), bytes) || ::fsync(newFile.get()) != 0) return CreateResult::Failed;
    if (newFile.Publish(path, false)) return CreateResult::Created;
    return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
}

void SweepStaleTempFiles(const std::string& path)
{
    const std::string target = ResolveLink(path);
    const std::string prefix = TempPrefix(target);
    DIR* dir = ::opendir(FolderOf(target).c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        constexpr std::string_view kSuffix = ".tmp";
        if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix))
            continue;
        // "<pid>.<unique>" between prefix and suffix.
        const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
        pid_t pid = 0;
        const auto [end, ec] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
        if (ec != std::errc{} || end == middle.data() + middle.size() || *end != '.' || pid <= 0) continue;
        // A writer that still runs (or that we may not even ask about) may
        // be writing it.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        // The process id is of no use for a writer on another machine that
        // shares the folder (a network file system): its lock on the file
        // says it still writes. A file we cannot even open is left alone.
        const Fd temp(::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        struct stat st;
        if (!temp.valid() || ::fstat(temp.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(temp.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

int WriteFileWhole(const std::string& path, const std::function<bool(int fd)>& writeContent)
{
    const std::string target = ResolveLink(path);
    struct stat original;
    bool exists;
    if (const int refused = CheckReplaceTarget(target, original, exists); refused != 0) return refused;
    // Temp files that killed runs left here, where the file system has no
    // unnamed files; no other writer of ours needs them.
    SweepStaleTempFiles(target);
    NewFile newFile;
    if (!newFile.Create(target)) return errno;
    if (exists && ::fchmod(newFile.get(), original.st_mode & 07777) != 0) return errno;
    if (!writeContent(newFile.get())) return ECANCELED;
    if (::fsync(newFile.get()) != 0) return errno;
    if (!newFile.Publish(target, true)) return errno;
    return 0;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // Nothing taken and no error reported: retrying could loop for
            // ever, so it counts as an input/output error.
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    return ReplaceFile(path, bytes.size(), [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool CopyFile(const std::string& source, const std::string& destination)
{
    Fd in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid()) return false;
    struct stat st;
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ReplaceFile(destination, static_cast<std::uint64_t>(st.st_size), [&in](int out) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) return true;
            if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
        }
    });
}

std::string GetProgramPath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace vorkelan
