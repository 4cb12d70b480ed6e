/*
 * Checks the platform helpers against fixed expectations: locale names and environment variables
 * mapped to locale identifiers, version text, file times turned into day counts, a file's newest
 * time, folder creation, file identity, copying, and the probe and sweep of temporary files. Each
 * test works in its own ScratchDir. Calls whose result depends on permission checks run through
 * runUnprivileged, since root would pass those checks. Crash cases fork a child that kills itself
 * in the middle of a write, and the parent then inspects the folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <regex>

#include "platform/file_system.h"
#include "platform/file_time.h"
#include "platform/locale_id.h"
#include "platform/version.h"
#include "platform_test_support.h"

namespace vorkelan {
namespace {

using testing::fakeEnvironment;
using testing::ScratchDir;
using testing::readBytes;
using testing::runUnprivileged;
using testing::writeBytes;

struct LocaleCase {
    const char* name;
    LCID lcid;
};

TEST(LocaleId, LocaleNames)
{
    // Traced from the table: an unknown territory falls back to the language's own identifier
    // (en_XX gives 1033, as en does). C, POSIX and the empty name give 1033, and a language with
    // no identifier of its own gives 0x1000.
    const LocaleCase cases[] = {
        {"ja_JP.UTF-8", 1041}, {"ja_JP.eucJP", 1041}, {"ja", 1041}, {"ja_JP@cjknarrow", 1041},
        {"JA-jp", 1041},
        {"en_US.UTF-8", 1033}, {"en_GB.UTF-8", 2057}, {"en", 1033}, {"en_XX", 1033},
        {"zh_CN.GB18030", 2052}, {"zh_TW", 1028},
        {"de_DE@euro", 1031}, {"fr_CA", 3084}, {"ko_KR.UTF-8", 1042},
        {"C", 1033}, {"C.UTF-8", 1033}, {"POSIX", 1033}, {"", 1033},
        // A language without an identifier of its own.
        {"eo", 0x1000}, {"tlh_XX", 0x1000},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LcidFromLocaleName(c.name), c.lcid);
    }
}

TEST(LocaleId, LcAllThenLcMessagesThenLang)
{
    // The first non-empty value among LC_ALL, LC_MESSAGES and LANG decides. In the second case
    // LC_ALL is empty, so LC_MESSAGES=en_GB gives 2057. With no variables set the result is 1033.
    struct {
        std::map<std::string, std::string> env;
        LCID lcid;
    } const cases[] = {
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "en_GB"}}, 1041},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_GB"}, {"LANG", "ja_JP"}}, 2057},
        {{{"LC_MESSAGES", ""}, {"LANG", "ja_JP.UTF-8"}}, 1041},
        // LC_CTYPE and LANGUAGE are not looked at.
        {{{"LC_CTYPE", "ja_JP.UTF-8"}, {"LANGUAGE", "ja"}, {"LANG", "zh_CN.UTF-8"}}, 2052},
        {{}, 1033},
    };
    for (const auto& c : cases) EXPECT_EQ(GetUserDefaultLCID(fakeEnvironment(c.env)), c.lcid);
}

TEST(Version, MinorPaddedToTwoDigits)
{
    // The minor number is padded to at least two digits and never cut: 3 becomes "03", while 123
    // stays "123".
    struct {
        std::uint16_t major, minor;
        const char* text;
    } const cases[] = {
        {2, 3, "2.03"}, {2, 10, "2.10"}, {2, 123, "2.123"}, {12, 0, "12.00"}, {0, 0, "0.00"},
        {65535, 65535, "65535.65535"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatVersionText(c.major, c.minor), c.text);
    // The program's own version must have the same shape: digits, a dot, then two or more digits.
    EXPECT_TRUE(std::regex_match(GetFileVersionText(), std::regex(R"(\d+\.\d\d+)"))) << GetFileVersionText();
}

// File times count 100-nanosecond ticks, so one second is ten million ticks.
constexpr std::uint64_t kTicksPerSecond = 10000000;
// The file time of 1970-01-01 00:00 UTC: 11644473600 seconds after 1601-01-01, in ticks.
constexpr std::uint64_t kUnixEpochFileTime = 11644473600ull * kTicksPerSecond;

TEST(FileTime, DaysSince18991230WithTimeFraction)
{
    // dateTime counts days since 1899-12-30, with the time of day as a fraction. The Unix epoch is
    // 25569 days after that date. An offset of 9 hours adds 9/24 = 0.375, giving 25569.375, and -6
    // hours gives 25568.75. File time 0 and the value with only the top bit set both give 0,
    // whatever the offset.
    struct {
        std::uint64_t fileTime;
        std::int64_t offsetSeconds;
        double dateTime;
    } const cases[] = {
        {0, 0, 0},
        {0, 9 * 3600, 0},
        {0x8000000000000000ull, 0, 0},
        {kUnixEpochFileTime, 0, 25569.0},
        {kUnixEpochFileTime, 9 * 3600, 25569.375},
        {kUnixEpochFileTime, -6 * 3600, 25568.75},
        // 2000-01-01 12:00 UTC.
        {kUnixEpochFileTime + 946728000ull * kTicksPerSecond, 0, 36526.5},
        // 1601-01-01 00:00:00.001: before 1899 the count runs on linearly.
        {10000, 0, -109205.0 + 1.0 / 86400000.0},
        // Below a millisecond nothing counts.
        {kUnixEpochFileTime + 9999, 0, 25569.0},
        {kUnixEpochFileTime + 10000, 0, 25569.0 + 1.0 / 86400000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileTime);
        // The comparison is exact, so the conversion must produce these doubles bit for bit,
        // including the one-millisecond step of 1/86400000.
        EXPECT_EQ(FileTimeToDateTime(c.fileTime, c.offsetSeconds), c.dateTime);
    }
    // Day boundaries keep the order of instants.
    EXPECT_LT(FileTimeToDateTime(kUnixEpochFileTime - 10000, 0), FileTimeToDateTime(kUnixEpochFileTime, 0));
    // Two instants before 1899, 1 ms and 2 ms after 1601, must still convert in increasing order.
    EXPECT_LT(FileTimeToDateTime(10000, 0), FileTimeToDateTime(20000, 0));
}

void setWriteTime(const std::string& path, std::time_t seconds)
{
    // Access and modification times are both set to whole seconds. An ASSERT failing here returns
    // only from this helper, not from the calling test.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileTime, NewestTimeOfAFile)
{
    ScratchDir dir;
    const std::string path = dir / "a.ini";
    writeBytes(path, "x");
    // A write time later than the creation time wins.
    const std::time_t future = 1893456000;  // 2030-01-01 00:00 UTC
    setWriteTime(path, future);
    EXPECT_EQ(GetFileNewestTime(path),
              FileTimeToLocalDateTime(kUnixEpochFileTime + static_cast<std::uint64_t>(future) * kTicksPerSecond));
    // A write time in the past leaves the creation time (now), where the file
    // system records one; it is never older than the write time.
    setWriteTime(path, 946684800);
    const double past = FileTimeToLocalDateTime(kUnixEpochFileTime + 946684800ull * kTicksPerSecond);
    // Only a lower bound can be checked here, because the creation time is the moment the file was
    // written.
    EXPECT_GE(GetFileNewestTime(path), past);

    // A missing path and a folder both give 0. The unreadable file also gives 0 when run
    // unprivileged. Its result crosses back from the child as text and is parsed with stod.
    EXPECT_EQ(GetFileNewestTime(dir / "missing.ini"), 0);
    EXPECT_EQ(GetFileNewestTime(dir.path()), 0);
    ::chmod(path.c_str(), 0000);
    const auto unreadable = runUnprivileged([&] { return std::to_string(GetFileNewestTime(path)); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(std::stod(*unreadable), 0);
}

// Names of the files created and deleted in folder while action runs.
std::string createdAndDeleted(const std::string& folder, const std::function<void()>& action)
{
    // Non-blocking, so once the queued events are drained the read loop ends instead of waiting.
    // All events come from action, which finishes before the first read.
    const int fd = ::inotify_init1(IN_NONBLOCK);
    if (fd < 0) return "inotify unavailable";
    ::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_TO);
    action();
    std::string out;
    // Aligned because each record is read in place through an inotify_event pointer.
    alignas(struct inotify_event) char buffer[8192];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(p);
            // Any name starting with $$$ is shortened to "$$$", so the expected string does not
            // depend on the rest of the probe's file name.
            const std::string name = event->len > 0 ? event->name : "";
            // "+" marks a creation, "-" a deletion and ">" a file moved into the folder.
            out += std::string(event->mask & IN_CREATE ? "+" : event->mask & IN_DELETE ? "-" : ">") +
                   (name.rfind("$$$", 0) == 0 ? "$$$" : name) + " ";
            // Each record is a fixed header followed by len bytes of padded name.
            p += sizeof(struct inotify_event) + event->len;
        }
    }
    ::close(fd);
    return out;
}

TEST(TempFileProbe, CreatesAndRemovesExactlyOneDollarFile)
{
    ScratchDir dir;
    bool created = false;
    // Exactly one $$$ file must be created and then deleted, and the folder must be empty
    // afterwards.
    EXPECT_EQ(createdAndDeleted(dir.path(), [&] { created = CanCreateTempFile(dir.path() + "/"); }), "+$$$ -$$$ ");
    EXPECT_TRUE(created);
    EXPECT_EQ(testing::folderListing(dir.path()), "");
    EXPECT_FALSE(CanCreateTempFile(dir / "missing/"));

    ::chmod(dir.path().c_str(), 0555);
    // The folder is made read-only, and the probe runs unprivileged because root could still
    // create the file.
    const auto result = runUnprivileged([&] { return CanCreateTempFile(dir.path()) ? "created" : "refused"; });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "refused");
}

TEST(Folders, CreatedWithTheirParents)
{
    ScratchDir dir;
    // Missing parents are created, and a trailing slash is accepted.
    EXPECT_TRUE(ForceDirectories(dir / "a/b/c/"));
    EXPECT_TRUE(DirectoryExists(dir / "a/b/c"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(ForceDirectories(dir / "a/b"));
    writeBytes(dir / "file", "");
    // The call fails when a part of the path is a file, and that file is left in place.
    EXPECT_FALSE(ForceDirectories(dir / "file/sub/"));
    EXPECT_TRUE(FileExists(dir / "file"));
    EXPECT_FALSE(FileExists(dir / "a"));
    EXPECT_FALSE(DirectoryExists(dir / "file"));
}

// One file under several names is one file; two files of the same contents,
// or a path that names nothing, are not.
TEST(SameFile, WhateverPathNamesIt)
{
    // IsSameFile compares the file itself: the same path, a path through "..", a symbolic link and
    // a hard link all match. A copy with equal contents, a folder, and a missing path do not. Two
    // missing paths do not match either.
    ScratchDir dir;
    writeBytes(dir / "file", "x");
    writeBytes(dir / "copy", "x");
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(::link((dir / "file").c_str(), (dir / "hard").c_str()), 0);
    for (const char* other : {"file", "sub/../file", "link", "hard"})
        EXPECT_TRUE(IsSameFile(dir / "file", dir / other)) << other;
    for (const char* other : {"copy", "missing", "sub"}) EXPECT_FALSE(IsSameFile(dir / "file", dir / other)) << other;
    EXPECT_FALSE(IsSameFile(dir / "missing", dir / "missing"));
}

TEST(CopyFile, ReplacesTheDestinationWithAFreshCopy)
{
    ScratchDir dir;
    const std::string source = dir / "source.ini";
    const std::string destination = dir / "destination.ini";
    // The source holds a NUL byte, so the copy must be byte-exact and not stop at the first zero.
    writeBytes(source, std::string("\xFF\xFE[\0", 4));
    setWriteTime(source, 946684800);
    writeBytes(destination, "old contents, longer than the new");
    // The destination is longer than the source, so a copy that left the old tail behind would
    // fail the next check.
    EXPECT_TRUE(CopyFile(source, destination));
    EXPECT_EQ(readBytes(destination), readBytes(source));
    // The copy carries the current time, not the source's old write time, so
    // it is never older than its source and is not copied again.
    struct stat st {};
    ::stat(destination.c_str(), &st);
    EXPECT_GT(st.st_mtime, 946684800);
    EXPECT_GE(GetFileNewestTime(destination), GetFileNewestTime(source));
    // A failed copy leaves the earlier destination bytes as they were.
    EXPECT_FALSE(CopyFile(dir / "missing.ini", destination));
    EXPECT_EQ(readBytes(destination), readBytes(source));
    EXPECT_EQ(testing::folderListing(dir.path()), "destination.ini|source.ini");
}

// In a folder like /tmp (sticky) another user's file cannot be replaced: the
// copy is refused and the file keeps its contents, never rewritten in place.
TEST(CopyFile, IntoAnotherUsersFileInAStickyFolderIsRefused)
{
    ScratchDir dir;
    const std::string source = dir / "source.ini";
    const std::string destination = dir / "destination.ini";
    writeBytes(source, "new contents");
    writeBytes(destination, "old");
    ::chmod(destination.c_str(), 0666);
    ::chmod(dir.path().c_str(), 01777);
    // Both calls run unprivileged. CanReplaceFile must report the refusal before CopyFile tries,
    // and the copy itself must then fail.
    const auto result = testing::runUnprivileged([&] {
        return std::string(CanReplaceFile(destination) ? "replaceable|" : "kept|") +
               (CopyFile(source, destination) ? "copied" : "refused");
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "kept|refused");
    EXPECT_EQ(readBytes(destination), "old");
    EXPECT_EQ(testing::folderListing(dir.path()), "destination.ini|source.ini");
}

// On a file system without unnamed files (here by the switch) a writer
// killed while it writes leaves its temp file beside the target. The next
// write there removes those whose writer is gone, and none that a writer
// still holds: one running here, or one on another machine sharing the
// folder, whose process id means nothing here but whose lock shows.
TEST(TempFiles, NextWriteSweepsThoseOfKilledWriters)
{
    ScratchDir dir;
    const std::string target = dir / "results.csv";
    // Writes part of the file and kills itself before returning, so the write never completes.
    const auto partialWriter = [&target] {
        return WriteFileWhole(target, [](int fd) {
            WriteAll(fd, "partial");
            ::raise(SIGKILL);
            return false;
        });
    };
    // Forces named temp files, so a killed writer leaves a file the test can see. It is switched
    // back off right after the sweeping write.
    UseNamedTempFilesOnly(true);
    int ready[2];
    // The running writer sends a byte once it is inside its write, so the parent goes on only
    // after that writer's temp file exists.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t running = ::fork();
    if (running == 0) {
        ::close(ready[0]);
        ::_exit(WriteFileWhole(target, [&](int fd) {
            ::write(ready[1], "r", 1);
            ::pause();
            return WriteAll(fd, "running");
        }));
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    const pid_t killed = ::fork();
    if (killed == 0) ::_exit(partialWriter());
    ::waitpid(killed, nullptr, 0);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // Named with the process id of a child that has already exited, so only the lock taken below
    // marks this file as held.
    const std::string remote = ".results.csv." + std::to_string(gone) + ".1f.tmp";
    writeBytes(dir / remote, "written on another machine");
    const int remoteLock = ::open((dir / remote).c_str(), O_WRONLY);
    ASSERT_EQ(::flock(remoteLock, LOCK_EX), 0);

    const std::vector<std::string> before = testing::folderNames(dir.path());
    const auto startsWith = [](const std::string& prefix) {
        return [prefix](const std::string& name) { return name.starts_with(prefix); };
    };
    const std::string killedPrefix = ".results.csv." + std::to_string(killed) + ".";
    const std::string runningPrefix = ".results.csv." + std::to_string(running) + ".";
    // Before the sweep there are three temp files: the running writer's, the killed writer's and
    // the remote one. The target does not exist yet.
    EXPECT_EQ(before.size(), 3u);
    EXPECT_EQ(std::count_if(before.begin(), before.end(), startsWith(killedPrefix)), 1);
    EXPECT_EQ(std::count_if(before.begin(), before.end(), startsWith(runningPrefix)), 1);

    // WriteFileWhole returns 0 on success, as the child's exit status above also relies on.
    EXPECT_EQ(WriteFileWhole(target, [](int fd) { return WriteAll(fd, "new"); }), 0);
    UseNamedTempFilesOnly(false);
    ::close(remoteLock);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);

    const std::vector<std::string> after = testing::folderNames(dir.path());
    EXPECT_EQ(readBytes(target), "new");
    // After the sweep the folder holds the target, the running writer's temp file and the locked
    // remote file; only the killed writer's file is gone.
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), startsWith(killedPrefix)), 0);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), startsWith(runningPrefix)), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), remote), 1);
}

TEST(ProgramPath, IsThisTestProgram)
{
    // The path must be absolute and name this test program.
    const std::string path = GetProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("platform_system_test"), std::string::npos);
}

}  // namespace
}  // namespace vorkelan
