#include "platform/ini_file.h"

#include "platform/file_locks.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform_test_support.h"

namespace vorkelan {
namespace {

using testing::ScratchDir;
using testing::readBytes;
using testing::runUnprivileged;
using testing::writeBytes;

const std::string kFixtures = std::string(VORKELAN_TEST_DATA) + "/ini/";

// A copy of fixture name in a scratch folder.
std::string copyFixture(const ScratchDir& dir, const std::string& name)
{
    const std::string path = dir / name;
    writeBytes(path, readBytes(kFixtures + name));
    return path;
}

struct ReadCase {
    const char* fixture;
    const char* section;
    const char* key;
    const char* expected;  // "<default>" when the key is not found
};

const ReadCase kReads[] = {
    {"utf16le.ini", "Option", "Version", "Ver 2.03"},
    {"utf16le.ini", "OPTION", "lat1", "35 39 31.04"},
    {"utf16le.ini", "Font", "Font_Name", "\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"},
    {"utf16le.ini", "Font", "Lat1", "<default>"},
    {"utf16le.ini", "Nothing", "Lat1", "<default>"},
    {"utf16be.ini", "Option", "Lat1", "1"},
    {"utf8bom.ini", "Option", "Lat1", "\u00E9"},
    {"latin1.ini", "Option", "Name", "Stra\u00DFe"},
    {"latin1.ini", "Option", "City", "M\u00FCnchen"},
    {"latin1.ini", "Option", "; comment \xC3\xA9", "<default>"},
    {"spacing.ini", "Option", "Lat1", "spaced value"},
    {"spacing.ini", "option", "QUOTED", "  keep inner  "},
    {"spacing.ini", "Option", "Half", "\"open"},
    {"spacing.ini", "Option", "EmptyQuotes", ""},
    {"duplicates.ini", "Option", "Lat1", "first"},
    // Only the first section of a name counts.
    {"duplicates.ini", "Option", "Lon1", "<default>"},
    {"comments.ini", "Option", "Lat1", "1"},
    {"noeol.ini", "Option", "Lat1", "1"},
    {"empty.ini", "Option", "Lat1", "<default>"},
    {"odd_utf16.ini", "Option", "Lat1", "1"},
    {"surrogate.ini", "Option", "Bad", "a\uFFFDb"},
    {"missing.ini", "Option", "Lat1", "<default>"},
};

TEST(IniRead, FixtureTable)
{
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(std::string(c.fixture) + " [" + c.section + "] " + c.key);
        EXPECT_EQ(ReadProfileString(kFixtures + c.fixture, c.section, c.key, "<default>"), c.expected);
    }
}

struct Write {
    const char* section;
    const char* key;
    std::optional<std::string_view> value;
};

struct WriteCase {
    const char* fixture;
    std::vector<Write> writes;
};

const WriteCase kWrites[] = {
    {"utf16le.ini", {{"Option", "Lat1", "\u5317\u7DEF35"}, {"option", "Lon1", "139"}, {"Extra", "K", "\U0001F600"}}},
    {"utf16be.ini", {{"Option", "Lat1", "\u00E9"}}},
    {"utf8bom.ini", {{"Option", "Lat1", "\u00FC"}, {"Option", "Lon1", "\u6771"}}},
    {"latin1.ini", {{"Option", "Lat1", "y"}, {"Option", "Name", "Wei\u00DF"}}},
    {"spacing.ini", {{"Option", "LAT1", "new"}, {"Option", "Added", "1"}}},
    {"duplicates.ini", {{"Option", "Lat1", "new"}, {"Option", "Lon1", "v"}}},
    {"comments.ini", {{"Option", "Lat1", std::nullopt}, {"Option", "Lon1", "2"}, {"Font", "Char_set", "0"},
                      {"Option", "NotThere", std::nullopt}, {"NoSection", "Lat1", std::nullopt}}},
    {"noeol.ini", {{"Option", "Lon1", "2"}, {"Font", "Char_set", "0"}}},
    {"empty.ini", {{"Option", "Lat1", "x"}}},
    {"odd_utf16.ini", {{"Option", "Lon1", "2"}}},
    {"surrogate.ini", {{"Option", "Lat1", "2"}}},
};

TEST(IniWrite, FixtureTableByteForByte)
{
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.fixture);
        ScratchDir dir;
        const std::string path = copyFixture(dir, c.fixture);
        for (const Write& w : c.writes) EXPECT_TRUE(WriteProfileString(path, w.section, w.key, w.value)) << w.key;
        const std::string expectedName = std::string(c.fixture).replace(std::string(c.fixture).size() - 4, 4, ".expected.ini");
        EXPECT_EQ(readBytes(path), readBytes(kFixtures + expectedName));
        // Every value written reads back (a deletion reads as missing).
        for (const Write& w : c.writes)
            EXPECT_EQ(ReadProfileString(path, w.section, w.key, "<none>"), w.value ? std::string(*w.value) : "<none>");
        // Nothing but the file is left in the folder.
        EXPECT_EQ(testing::folderListing(dir.path()), c.fixture);
    }
}

TEST(IniWrite, NewFileIsUtf8AndDeletingFromMissingFileCreatesNothing)
{
    ScratchDir dir;
    const std::string path = dir / "new.ini";
    EXPECT_TRUE(WriteProfileString(path, "Option", "Lat1", std::nullopt));
    EXPECT_FALSE(FileExists(path));
    testing::FolderEvents events(dir.path());
    EXPECT_TRUE(WriteProfileString(path, "Option", "Lat1", "\u00E9"));
    EXPECT_EQ(readBytes(path), "[Option]\r\nLat1=\xC3\xA9\r\n");
    // Created whole, never seen empty.
    EXPECT_EQ(events.take("new.ini"), std::vector<std::string>{"create new.ini"});
}

// A batch gives the same file as the writes one by one, in one replacement.
TEST(IniWrite, BatchEqualsSingleWritesInOneReplacement)
{
    const ProfileWrite writes[] = {
        {"Option", "Lat1", "\u5317\u7DEF35"}, {"Extra", "K", "1"},       {"Option", "Lon1", std::nullopt},
        {"option", "Added", "2"},             {"Extra", "K", std::nullopt}, {"Font", "Char_set", "0"},
    };
    ScratchDir dir;
    const std::string oneByOne = copyFixture(dir, "utf16le.ini");
    for (const ProfileWrite& w : writes) ASSERT_TRUE(WriteProfileString(oneByOne, w.section, w.key, w.value));
    const std::string batch = dir / "batch.ini";
    writeBytes(batch, readBytes(kFixtures + "utf16le.ini"));
    testing::FolderEvents events(dir.path());
    EXPECT_TRUE(WriteProfileStrings(batch, writes));
    EXPECT_EQ(readBytes(batch), readBytes(oneByOne));
    EXPECT_EQ(events.take("batch.ini"), std::vector<std::string>{"moved_to batch.ini"});
    // Nothing to change: the file is not touched.
    EXPECT_TRUE(WriteProfileStrings(batch, writes));
    EXPECT_EQ(events.take("batch.ini"), std::vector<std::string>{});

    // A write that cannot be stored ends the batch; the ones before it count.
    const ProfileWrite broken[] = {{"Option", "A", "1"}, {"Option", "B", "x\ny"}, {"Option", "C", "3"}};
    EXPECT_FALSE(WriteProfileStrings(batch, broken));
    EXPECT_EQ(ReadProfileString(batch, "Option", "A", "<none>"), "1");
    EXPECT_EQ(ReadProfileString(batch, "Option", "B", "<none>"), "<none>");
    EXPECT_EQ(ReadProfileString(batch, "Option", "C", "<none>"), "<none>");
}

// A writer killed in the middle of a write: the file keeps its old contents
// and no temp file is left beside it.
TEST(IniKilledWriter, LeavesTheFileWholeAndNoTempFile)
{
    ScratchDir dir;
    const std::string path = copyFixture(dir, "utf16le.ini");
    const pid_t child = ::fork();
    if (child == 0) {
        ReplaceFile(path, 4096, [](int fd) {
            WriteAll(fd, std::string(2048, 'x'));
            ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(readBytes(path), readBytes(kFixtures + "utf16le.ini"));
    EXPECT_EQ(testing::folderListing(dir.path()), "utf16le.ini");
}

// Where the file system cannot make unnamed files, a killed writer leaves
// its temp file; the next writer removes those of writers that no longer
// run, and nothing else.
TEST(IniKilledWriter, TempFilesOfDeadWritersAreRemovedByTheNextWrite)
{
    ScratchDir dir;
    const std::string path = dir / "shared.ini";
    writeBytes(path, "\xFF\xFE");
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string deadTemp = ".shared.ini." + std::to_string(dead) + ".1f.tmp";
    const std::string runningTemp = ".shared.ini." + std::to_string(running) + ".2f.tmp";
    const std::string otherFilesTemp = ".other.ini." + std::to_string(dead) + ".3f.tmp";
    for (const std::string& name : {deadTemp, runningTemp, otherFilesTemp, std::string(".shared.ini.notes.tmp")})
        writeBytes(dir / name, "partial");

    EXPECT_TRUE(WriteProfileString(path, "Option", "Lat1", "1"));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    EXPECT_EQ(testing::folderListing(dir.path()),
              ".other.ini." + std::to_string(dead) + ".3f.tmp|" + runningTemp + "|.shared.ini.notes.tmp|shared.ini");
    EXPECT_EQ(ReadProfileString(path, "Option", "Lat1", ""), "1");
}

struct BadWrite {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
};

TEST(IniWrite, RefusesWhatCannotBeStoredInALine)
{
    const BadWrite cases[] = {
        {"empty section", "", "K", "v"},
        {"empty key", "Option", "", "v"},
        {"bracket in section", "Opt]ion", "K", "v"},
        {"equals in key", "Option", "K=1", "v"},
        {"key looks like a section", "Option", "[K", "v"},
        {"key looks like a comment", "Option", ";K", "v"},
        {"line feed in value", "Option", "K", "a\nb"},
        {"carriage return in key", "Option", "K\r", "v"},
        {"NUL in value", "Option", "K", std::string("a\0b", 3)},
        // Blanks around names are dropped on reading: " [K]" would come
        // back as a section line hiding a later section [K].
        {"blank before a key that looks like a section", "Option", " [K]", "v"},
        {"tab before a key that looks like a comment", "Option", "\t;K", "v"},
        {"blank after a key", "Option", "K ", "v"},
        {"blank before a section", " Option", "K", "v"},
    };
    ScratchDir dir;
    const std::string path = copyFixture(dir, "utf16le.ini");
    for (const BadWrite& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WriteProfileString(path, c.section, c.key, c.value));
    }
    EXPECT_EQ(readBytes(path), readBytes(kFixtures + "utf16le.ini"));
}

TEST(IniRead, ValueIsCutAt2047Utf16CodeUnits)
{
    ScratchDir dir;
    const std::string path = dir / "long.ini";
    std::string emoji;
    for (int i = 0; i < 1500; ++i) emoji += "\U0001F600";
    struct {
        std::string stored;
        std::string readBack;
    } const cases[] = {
        {std::string(3000, 'a'), std::string(2047, 'a')},
        {std::string(2047, 'b'), std::string(2047, 'b')},
        // A pair of surrogates is never split: 1023 pairs fill 2046 units.
        {emoji, emoji.substr(0, 1023 * 4)},
        {std::string(2046, 'c') + "\U0001F600", std::string(2046, 'c')},
        // Quotes go before the cut.
        {"\"" + std::string(2047, 'd') + "\"", std::string(2047, 'd')},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteProfileString(path, "S", "K", c.stored));
        EXPECT_EQ(ReadProfileString(path, "S", "K", ""), c.readBack);
    }
}

struct IntCase {
    const char* text;
    int value;  // kDefault when the text is refused
};
constexpr int kDefault = 77;

TEST(ProfileInt, AcceptedAndRefusedForms)
{
    const IntCase cases[] = {
        {"0", 0},
        {"123", 123},
        {"-45", -45},
        {"+45", 45},
        {"  12  ", 12},
        {"0x40", 64},
        {"0X1f", 31},
        {"$FF", 255},
        {"-$10", -16},
        {"-0x10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0x7FFFFFFF", 2147483647},
        // Refused: the default comes back.
        {"", kDefault},
        {"2147483648", kDefault},
        {"-2147483649", kDefault},
        {"0x80000000", kDefault},
        {"0xFFFFFFFF", kDefault},
        {"99999999999999999999999", kDefault},
        {"12abc", kDefault},
        {"1 2", kDefault},
        {"1.5", kDefault},
        {"0x", kDefault},
        {"$", kDefault},
        {"x40", kDefault},
        {"--5", kDefault},
        {"+-5", kDefault},
        {"0x-5", kDefault},
        {"$+5", kDefault},
        {"abc", kDefault},
        {"\xEF\xBC\x91", kDefault},  // a full-width digit one
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseProfileInt(c.text, kDefault), c.value);
    }
}

TEST(ProfileInt, ReadsQuotedAndWritesDecimal)
{
    ScratchDir dir;
    const std::string path = dir / "int.ini";
    writeBytes(path, "[S]\r\nHex=0x40\r\nQuoted=\"-12\"\r\nBad=twelve\r\n");
    EXPECT_EQ(ReadProfileInt(path, "S", "Hex", kDefault), 64);
    EXPECT_EQ(ReadProfileInt(path, "S", "Quoted", kDefault), -12);
    EXPECT_EQ(ReadProfileInt(path, "S", "Bad", kDefault), kDefault);
    EXPECT_EQ(ReadProfileInt(path, "S", "Missing", kDefault), kDefault);
    EXPECT_TRUE(WriteProfileInt(path, "S", "Hex", -2147483647 - 1));
    EXPECT_EQ(ReadProfileString(path, "S", "Hex", ""), "-2147483648");
}

TEST(Utf16Profile, CreatedHoldingOnlyTheMarkAndNeverOverwritten)
{
    ScratchDir dir;
    const std::string path = dir / "settings.ini";
    testing::FolderEvents events(dir.path());
    EXPECT_TRUE(CreateUtf16ProfileIfMissing(path));
    EXPECT_EQ(readBytes(path), "\xFF\xFE");
    // The file appears holding its mark: it is never written under its name,
    // so a writer killed on the way cannot leave it empty.
    EXPECT_EQ(events.take("settings.ini"), std::vector<std::string>{"create settings.ini"});
    // An empty file, as such a kill used to leave, is taken as missing: it
    // gets the mark, and the keys written later are UTF-16 again.
    writeBytes(path, "");
    EXPECT_TRUE(CreateUtf16ProfileIfMissing(path));
    EXPECT_EQ(readBytes(path), "\xFF\xFE");
    writeBytes(path, "[Option]\r\nLat1=1\r\n");
    EXPECT_TRUE(CreateUtf16ProfileIfMissing(path));
    EXPECT_EQ(readBytes(path), "[Option]\r\nLat1=1\r\n");
    EXPECT_FALSE(CreateUtf16ProfileIfMissing(dir / "no/such/folder/settings.ini"));
    ::mkdir((dir / "folder.ini").c_str(), 0755);
    EXPECT_FALSE(CreateUtf16ProfileIfMissing(dir / "folder.ini"));
}

// Files that are not what a settings file should be: they read as far as
// they make sense, never crash, and a write keeps their bytes.
TEST(IniBadFiles, BinaryFileKeepsItsBytesAndTakesNewSection)
{
    ScratchDir dir;
    const std::string path = dir / "binary.ini";
    std::mt19937 random(12345);
    std::string bytes(65536, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    bytes[0] = 0;  // no byte-order mark
    writeBytes(path, bytes);
    EXPECT_EQ(ReadProfileString(path, "Option", "Lat1", "<default>"), "<default>");
    ASSERT_TRUE(WriteProfileString(path, "Option", "Lat1", "x"));
    const std::string after = readBytes(path);
    EXPECT_EQ(after.substr(0, bytes.size()), bytes);
    EXPECT_EQ(ReadProfileString(path, "Option", "Lat1", "<default>"), "x");
}

TEST(IniBadFiles, OverlongLinesAreReadPast)
{
    ScratchDir dir;
    const std::string path = dir / "long-lines.ini";
    const std::string junk(4 << 20, 'z');  // one 4 MiB line, and a 4 MiB value
    writeBytes(path, junk + "\r\n[Option]\r\nBig=" + junk + "\r\nLat1=after\r\n");
    EXPECT_EQ(ReadProfileString(path, "Option", "Lat1", ""), "after");
    EXPECT_EQ(ReadProfileString(path, "Option", "Big", ""), std::string(2047, 'z'));
    ASSERT_TRUE(WriteProfileString(path, "Option", "Lat1", "new"));
    EXPECT_EQ(readBytes(path), junk + "\r\n[Option]\r\nBig=" + junk + "\r\nLat1=new\r\n");
}

TEST(IniBadFiles, FileBeyondTheSizeLimitIsNeitherReadNorWritten)
{
    ScratchDir dir;
    const std::string path = dir / "huge.ini";
    // A sparse gigabyte: it costs no disk, but reading it all would.
    writeBytes(path, "\xFF\xFE");
    ASSERT_EQ(::truncate(path.c_str(), 1ll << 30), 0);
    EXPECT_EQ(ReadProfileString(path, "Option", "Lat1", "<default>"), "<default>");
    EXPECT_EQ(ReadProfileInt(path, "Option", "MainTop", kDefault), kDefault);
    EXPECT_FALSE(WriteProfileString(path, "Option", "Lat1", "x"));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_size, 1ll << 30);
    EXPECT_EQ(testing::folderListing(dir.path()), "huge.ini");
}

TEST(IniBadFiles, NonRegularFilesAreRefusedWithoutBlocking)
{
    ScratchDir dir;
    const std::string fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    EXPECT_EQ(ReadProfileString(fifo, "Option", "Lat1", "<default>"), "<default>");
    EXPECT_FALSE(WriteProfileString(fifo, "Option", "Lat1", "x"));
    ::mkdir((dir / "folder.ini").c_str(), 0755);
    EXPECT_EQ(ReadProfileString(dir / "folder.ini", "Option", "Lat1", "<default>"), "<default>");
    EXPECT_FALSE(WriteProfileString(dir / "folder.ini", "Option", "Lat1", "x"));
}

TEST(IniWrite, KeepsPermissionsAndLinks)
{
    ScratchDir dir;
    ::mkdir((dir / "real").c_str(), 0755);
    const std::string target = dir / "real/settings.ini";
    writeBytes(target, "[Option]\r\nLat1=1\r\n");
    ::chmod(target.c_str(), 0640);
    const std::string link = dir / "link.ini";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    ASSERT_TRUE(WriteProfileString(link, "Option", "Lat1", "2"));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(target), "[Option]\r\nLat1=2\r\n");
}

// Unprivileged writes: the permission checks do not apply to root.
TEST(IniPermissions, ReadOnlyFileIsLeftUntouchedAndReportsFailure)
{
    ScratchDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = copyFixture(dir, "utf16le.ini");
    ::chmod(path.c_str(), 0444);
    const auto result = runUnprivileged([&] {
        const bool wrote = WriteProfileString(path, "Option", "Lat1", "changed");
        return std::string(wrote ? "wrote" : "refused") + "|" + ReadProfileString(path, "Option", "Lat1", "");
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "refused|35 39 31.04");
    EXPECT_EQ(readBytes(path), readBytes(kFixtures + "utf16le.ini"));
    EXPECT_EQ(testing::folderListing(dir.path()), "utf16le.ini");
}

// A file we may write but not replace: in a read-only folder, or another
// user's file in a folder with the sticky bit (as /tmp). It is never
// rewritten in place, where a writer killed between writing and cutting the
// file to length left the new text followed by the old one's tail: the
// write is refused, the file stays whole, and a writer killed while it
// writes the new contents leaves the file as it was.
TEST(IniPermissions, FileThatCannotBeReplacedIsNeverWrittenInPlace)
{
    const struct {
        const char* what;
        mode_t folderMode;
        int error;
    } cases[] = {
        {"read-only folder", 0555, EACCES},
        {"sticky folder, another user's file", 01777, EPERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = copyFixture(dir, "utf16le.ini");
        ::chmod(path.c_str(), 0666);
        ::chmod(dir.path().c_str(), c.folderMode);
        const std::string original = readBytes(path);
        const auto refused = runUnprivileged([&] {
            ProfileWriteFailure failure;
            const std::vector<ProfileWrite> writes{{"Option", "Lat1", "changed"}};
            const bool wrote = WriteProfileStrings(path, writes, &failure);
            return std::string(wrote ? "wrote" : "refused") + "|" + std::strerror(failure.error);
        });
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, std::string("refused|") + std::strerror(c.error));
        EXPECT_EQ(readBytes(path), original);

        // Killed halfway through writing into the settings file itself: that
        // must never happen, so the writer gets to the end and is refused.
        const ino_t inode = testing::inodeOf(path);
        const auto killed = runUnprivileged([&] {
            const std::string text(original.size() + 100, 'x');
            const bool wrote = ReplaceFile(path, text.size(), [&](int fd) {
                struct stat st {};
                ::fstat(fd, &st);
                if (!WriteAll(fd, std::string_view(text).substr(0, 50))) return false;
                if (st.st_ino == inode) ::raise(SIGKILL);
                return WriteAll(fd, std::string_view(text).substr(50));
            });
            return std::string(wrote ? "wrote" : "refused");
        });
        EXPECT_EQ(killed.value_or("killed in the file"), "refused");
        EXPECT_EQ(readBytes(path), original);
        EXPECT_EQ(testing::folderListing(dir.path()), "utf16le.ini");
    }
}

TEST(IniPermissions, ReadOnlyFolderRefusesNewFileAndReadOnlyFile)
{
    ScratchDir dir;
    const std::string readOnly = copyFixture(dir, "utf16le.ini");
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    const auto result = runUnprivileged([&] {
        std::string out;
        out += WriteProfileString(readOnly, "Option", "Lat1", "x") ? "wrote" : "refused";
        out += WriteProfileString(dir / "new.ini", "Option", "Lat1", "x") ? "|created" : "|refused";
        return out;
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "refused|refused");
    EXPECT_EQ(readBytes(readOnly), readBytes(kFixtures + "utf16le.ini"));
    EXPECT_EQ(testing::folderListing(dir.path()), "utf16le.ini");
}

// Another program that keeps a lock (here flock(1), holding a shared lock
// for a minute) never makes a write wait for ever. On the file: the write
// gives up after a bounded wait, writes nothing, and names the holder. On
// the folder: the write goes on without the folder's lock. Each write runs
// in a child that an alarm ends, so a write that hangs fails the test.
TEST(IniLocks, LocksOtherProgramsKeepEndTheWaitWithoutLosingTheFile)
{
    for (const bool lockTheFile : {true, false}) {
        SCOPED_TRACE(lockTheFile ? "the file locked" : "the folder locked");
        ScratchDir dir;
        const std::string path = copyFixture(dir, "utf16le.ini");
        const std::string original = readBytes(path);
        const std::string locked = lockTheFile ? path : dir.path();
        const pid_t holder = ::fork();
        if (holder == 0) {
            ::setpgid(0, 0);  // flock and the sleep it starts, ended together
            ::execlp("flock", "flock", "--shared", locked.c_str(), "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string named = "flock (process " + std::to_string(holder) + ")";
        for (int i = 0; i < 500 && DescribeLockHolders(locked) != std::vector<std::string>{named}; ++i)
            ::usleep(10000);
        ASSERT_EQ(DescribeLockHolders(locked), std::vector<std::string>{named});

        const auto result = testing::runInChild(
            [&] {
                ProfileWriteFailure failure;
                const std::vector<ProfileWrite> writes{{"Option", "Lat1", "changed"}};
                if (WriteProfileStrings(path, writes, &failure)) return std::string("wrote");
                std::string out = std::strerror(failure.error);
                for (const std::string& h : failure.lockHolders) out += "|" + h;
                return out;
            },
            false, 30);
        ::kill(-holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        ASSERT_TRUE(result) << "the write did not end";
        if (lockTheFile) {
            EXPECT_EQ(*result, std::string(std::strerror(EWOULDBLOCK)) + "|" + named);
            EXPECT_EQ(readBytes(path), original);
            EXPECT_TRUE(WriteProfileString(path, "Option", "Lat1", "changed"));
        } else {
            EXPECT_EQ(*result, "wrote");
        }
        EXPECT_EQ(ReadProfileString(path, "Option", "Lat1", ""), "changed");
        EXPECT_EQ(testing::folderListing(dir.path()), "utf16le.ini");
    }
}

// Several programs saving into one file at once: every save lands whole,
// no key is lost, and a reader never sees a cut or empty file.
TEST(IniConcurrency, WritersInSeveralProcessesNeverLoseKeysOrTruncate)
{
    ScratchDir dir;
    const std::string path = dir / "shared.ini";
    writeBytes(path, "\xFF\xFE");
    ASSERT_TRUE(WriteProfileString(path, "Option", "Sentinel", "present"));
    constexpr int kWriters = 4;
    constexpr int kKeys = 25;

    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
                ok = WriteProfileString(path, "Option", key, "value " + key) && ok;
                ok = WriteProfileString(path, "Shared", "Last", std::to_string(w)) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        writers.push_back(pid);
    }
    const pid_t reader = ::fork();
    if (reader == 0) {
        for (int i = 0; i < 400; ++i) {
            if (ReadProfileString(path, "Option", "Sentinel", "lost") != "present") ::_exit(1);
            if (readBytes(path).substr(0, 2) != "\xFF\xFE") ::_exit(2);
        }
        ::_exit(0);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader saw a damaged file";

    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
            EXPECT_EQ(ReadProfileString(path, "Option", key, "lost"), "value " + key);
        }
    const std::string last = ReadProfileString(path, "Shared", "Last", "lost");
    EXPECT_TRUE(last.size() == 1 && last[0] >= '0' && last[0] < '0' + kWriters) << last;
    EXPECT_EQ(testing::folderListing(dir.path()), "shared.ini");
}

}  // namespace
}  // namespace vorkelan
