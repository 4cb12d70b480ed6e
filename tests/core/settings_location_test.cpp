#include "settings/ini_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "platform/file_system.h"
#include "platform_test_support.h"

namespace vorkelan {
namespace {

using testing::fakeEnvironment;
using testing::ScratchDir;
using testing::readBytes;
using testing::runUnprivileged;
using testing::writeBytes;

struct CandidateCase {
    const char* what;
    std::string programPath;
    std::vector<std::string> args;
    std::string expected;  // "@/" stands for the current directory and "/"
};

TEST(SettingsCandidate, ProgramPathAndArguments)
{
    const CandidateCase cases[] = {
        {"no arguments", "/opt/app/vorkelan", {}, "/opt/app/vorkelan.ini"},
        {"extension replaced", "/opt/app/vorkelan.bin", {}, "/opt/app/vorkelan.ini"},
        {"dot in a folder only", "/opt/v1.2/vorkelan", {}, "/opt/v1.2/vorkelan.ini"},
        {"letter case of the extension", "/opt/app/vorkelan", {"Site.INI"}, "/opt/app/Site.INI"},
        {"first .ini argument wins", "/opt/app/vorkelan", {"-x", "a.txt", "b.ini", "c.ini"}, "/opt/app/b.ini"},
        {"absolute argument", "/opt/app/vorkelan", {"/data/x.ini"}, "/data/x.ini"},
        {"relative argument from the current directory", "/opt/app/vorkelan", {"sub/x.ini"}, "@/sub/x.ini"},
        {"dot segments resolved", "/opt/app/vorkelan", {"./a/../x.ini"}, "@/x.ini"},
        {"bare name taken unchanged", "/opt/app/vorkelan", {"..x.ini"}, "/opt/app/..x.ini"},
        {"ini only inside the name", "/opt/app/vorkelan", {"x.ini.bak", "dir.ini/x"}, "/opt/app/vorkelan.ini"},
        {"a folder named .ini", "/opt/app/vorkelan", {".ini"}, "/opt/app/.ini"},
    };
    const std::string cwd = std::filesystem::current_path().string();
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected = c.expected;
        if (expected.rfind("@/", 0) == 0) expected = cwd + expected.substr(1);
        EXPECT_EQ(SettingsCandidatePath(c.programPath, c.args), expected);
    }
}

TEST(SettingsFallbackFolder, AppDataThenXdgThenHome)
{
    struct {
        std::map<std::string, std::string> env;
        const char* folder;
    } const cases[] = {
        {{{"APPDATA", "/data/roaming"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/home/u"}}, "/data/roaming/vorkelan/"},
        {{{"APPDATA", "/data/roaming/"}}, "/data/roaming/vorkelan/"},
        {{{"APPDATA", ""}, {"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/u"}}, "/x/config/vorkelan/"},
        // Relative folders are not configuration folders: they would put the
        // settings under whatever folder the program was started from.
        {{{"XDG_CONFIG_HOME", "config"}, {"HOME", "/home/u"}}, "/home/u/.config/vorkelan/"},
        {{{"APPDATA", "C:\\Users\\s\\AppData\\Roaming"}, {"XDG_CONFIG_HOME", "/x"}}, "/x/vorkelan/"},
        {{{"APPDATA", "roaming"}, {"HOME", "/home/u"}}, "/home/u/.config/vorkelan/"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/vorkelan/"},
    };
    for (const auto& c : cases) EXPECT_EQ(FallbackSettingsFolder("/usr/bin/vorkelan", fakeEnvironment(c.env)), c.folder);
}

void setWriteTime(const std::string& path, std::time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

constexpr std::time_t k2030 = 1893456000;

// A program folder, an application-data folder that anyone may write, and
// the settings path resolved by an unprivileged user.
class Migration : public ::testing::Test {
protected:
    Migration()
    {
        testing::makeFolder(root / "bin", 0755);
        testing::makeFolder(root / "appdata", 0777);
    }
    std::string program() const { return root / "bin/vorkelan"; }
    std::string appFolder() const { return root / "appdata/vorkelan/"; }
    EnvLookup env() const { return fakeEnvironment({{"APPDATA", root / "appdata"}}); }

    // GetIniFileName as user nobody, with the program folder at mode
    // programFolderMode; "error: <message>" for an error.
    std::string resolveUnprivileged(const std::vector<std::string>& args = {})
    {
        ::chmod((root / "bin").c_str(), programFolderMode);
        const auto result = runUnprivileged([&] {
            try {
                return GetIniFileName(program(), args, env());
            } catch (const SettingsLocationError& e) {
                return "error: " + std::string(e.what());
            }
        });
        ::chmod((root / "bin").c_str(), 0755);
        return result.value_or("child failed");
    }

    ScratchDir root;
    mode_t programFolderMode = 0555;
};

TEST_F(Migration, WritableProgramFolderKeepsThePath)
{
    programFolderMode = 0777;
    EXPECT_EQ(resolveUnprivileged(), root / "bin/vorkelan.ini");
    EXPECT_EQ(testing::folderListing(root / "bin"), "");
    EXPECT_FALSE(DirectoryExists(appFolder()));
}

TEST_F(Migration, ReadOnlyProgramFolderWithoutFileCreatesTheFolderAndCopiesNothing)
{
    ::rmdir((root / "appdata").c_str());  // the whole chain is created
    testing::makeFolder(root / "base", 0777);
    ::chmod((root / "bin").c_str(), 0555);
    const auto result = runUnprivileged([&] {
        return GetIniFileName(program(), {}, fakeEnvironment({{"APPDATA", root / "base/deep/appdata"}}));
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, root / "base/deep/appdata/vorkelan/vorkelan.ini");
    EXPECT_TRUE(DirectoryExists(root / "base/deep/appdata/vorkelan"));
    EXPECT_FALSE(FileExists(*result));
}

TEST_F(Migration, NewerFileInProgramFolderIsCopied)
{
    writeBytes(root / "bin/vorkelan.ini", "\xFF\xFE" "program folder");
    EXPECT_EQ(resolveUnprivileged(), appFolder() + "vorkelan.ini");
    EXPECT_EQ(readBytes(appFolder() + "vorkelan.ini"), "\xFF\xFE" "program folder");

    // Later the program folder's file changes again and is newer: copied over.
    writeBytes(root / "bin/vorkelan.ini", "edited by hand");
    setWriteTime(root / "bin/vorkelan.ini", k2030);
    EXPECT_EQ(resolveUnprivileged(), appFolder() + "vorkelan.ini");
    EXPECT_EQ(readBytes(appFolder() + "vorkelan.ini"), "edited by hand");
}

TEST_F(Migration, NewerOrEqualCopyIsLeftAlone)
{
    testing::makeFolder(appFolder(), 0777);
    writeBytes(root / "bin/vorkelan.ini", "program folder");
    writeBytes(appFolder() + "vorkelan.ini", "own copy");
    ::chmod((appFolder() + "vorkelan.ini").c_str(), 0666);
    struct {
        const char* what;
        std::time_t programFile, ownCopy;
    } const cases[] = {
        {"own copy newer", k2030, k2030 + 1},
        {"equal times", k2030, k2030},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setWriteTime(root / "bin/vorkelan.ini", c.programFile);
        setWriteTime(appFolder() + "vorkelan.ini", c.ownCopy);
        EXPECT_EQ(resolveUnprivileged(), appFolder() + "vorkelan.ini");
        EXPECT_EQ(readBytes(appFolder() + "vorkelan.ini"), "own copy");
    }
}

TEST_F(Migration, ArgumentNamingAMissingFolderKeepsItsFileName)
{
    // The probe fails even for root: the folder does not exist.
    const std::string path = GetIniFileName(program(), {"-v", root / "missing/site.ini"}, env());
    EXPECT_EQ(path, appFolder() + "site.ini");
    EXPECT_FALSE(FileExists(path));
}

TEST_F(Migration, ArgumentInReadOnlyFolderIsCopiedUnderItsOwnName)
{
    testing::makeFolder(root / "shared", 0555);
    ::chmod((root / "shared").c_str(), 0777);
    writeBytes(root / "shared/Site.INI", "site settings");
    ::chmod((root / "shared").c_str(), 0555);
    EXPECT_EQ(resolveUnprivileged({root / "shared/Site.INI"}), appFolder() + "Site.INI");
    EXPECT_EQ(readBytes(appFolder() + "Site.INI"), "site settings");
}

// A settings file that another user owns in a folder with the sticky bit
// (as /tmp) can be written but not replaced, and is never rewritten in
// place, which a crash can leave half new: it is taken as one in a folder
// we may not write, and copied into the program's own folder. A file of
// our own there keeps its place.
TEST_F(Migration, AnotherUsersFileInAStickyFolderMovesToTheOwnFolder)
{
    testing::makeFolder(root / "tmp", 01777);
    writeBytes(root / "tmp/site.ini", "shared settings");
    ::chmod((root / "tmp/site.ini").c_str(), 0666);
    EXPECT_EQ(resolveUnprivileged({root / "tmp/site.ini"}), appFolder() + "site.ini");
    EXPECT_EQ(readBytes(appFolder() + "site.ini"), "shared settings");
    EXPECT_EQ(readBytes(root / "tmp/site.ini"), "shared settings");

    const auto own = runUnprivileged([&] {
        writeBytes(root / "tmp/own.ini", "");
        return GetIniFileName(program(), {root / "tmp/own.ini"}, env());
    });
    EXPECT_EQ(own.value_or("child failed"), root / "tmp/own.ini");
}

// The installed program (under /usr, where the package puts it) never keeps
// its settings beside itself, even run as root, who may write there: by
// default or named by a bare name, they are in the program's own folder.
// A path named elsewhere keeps the usual rule.
TEST(InstalledProgram, SettingsNeverGoBesideItEvenForRoot)
{
    ScratchDir appData;
    const EnvLookup env = fakeEnvironment({{"APPDATA", appData.path()}});
    EXPECT_EQ(GetIniFileName("/usr/bin/vorkelan", {}, env), appData / "vorkelan/vorkelan.ini");
    EXPECT_EQ(GetIniFileName("/usr/bin/vorkelan", {"site.ini"}, env), appData / "vorkelan/site.ini");
    EXPECT_EQ(GetIniFileName("/usr/bin/vorkelan", {appData / "site.ini"}, env), appData / "site.ini");
    EXPECT_EQ(testing::folderListing(appData / "vorkelan"), "");
    EXPECT_TRUE(IsInstalledProgram("/usr/local/bin/vorkelan"));
    EXPECT_FALSE(IsInstalledProgram("/home/me/vorkelan/build/vorkelan"));
}

TEST_F(Migration, FolderThatCannotBeCreated)
{
    writeBytes(root / "appdata-file", "");
    const std::string base = root / "appdata-file";
    try {
        GetIniFileName(program(), {root / "missing/x.ini"}, fakeEnvironment({{"APPDATA", base}}));
        ADD_FAILURE() << "no error";
    } catch (const SettingsLocationError& e) {
        EXPECT_STREQ(e.what(), ("Cannot create : " + base + "/vorkelan/").c_str());
    }
    // The same as an unprivileged user under a folder it may not write.
    ::chmod((root / "appdata").c_str(), 0555);
    EXPECT_EQ(resolveUnprivileged(), "error: Cannot create : " + appFolder());
}

TEST_F(Migration, CopyThatFailsNamesTheDestination)
{
    writeBytes(root / "bin/vorkelan.ini", "settings");
    // A folder where the copy should go: it cannot be replaced by a file.
    testing::makeFolder(appFolder() + "vorkelan.ini", 0777);
    EXPECT_EQ(resolveUnprivileged(), "error: Cannot Copy : " + appFolder() + "vorkelan.ini");
}

TEST_F(Migration, WithoutAppDataTheXdgFolderOrHomeIsUsed)
{
    testing::makeFolder(root / "home", 0777);
    ::chmod((root / "bin").c_str(), 0555);
    const auto result = runUnprivileged([&] {
        const std::string home = GetIniFileName(program(), {}, fakeEnvironment({{"HOME", root / "home"}}));
        const std::string xdg = GetIniFileName(
            program(), {}, fakeEnvironment({{"APPDATA", ""}, {"XDG_CONFIG_HOME", root / "home/xdg"}, {"HOME", "/nonexistent"}}));
        return home + "|" + xdg;
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, root / "home/.config/vorkelan/vorkelan.ini" + "|" + root / "home/xdg/vorkelan/vorkelan.ini");
}

}  // namespace
}  // namespace vorkelan
