/*
 * Tests the settings file both ways. Saving must give the exact bytes of a UTF-16 fixture, show up
 * as a single moved_to event in the folder, treat an empty leftover file as new, and stop at the
 * first key it cannot write. A failed save must yield a message naming the file and the reason.
 * Loading is checked for texts, window position, font choice by UI language, and the upgrade that
 * drops Deg_Char. Each test works in its own ScratchDir and compares raw bytes, so encoding and
 * key order are checked as well as values.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/ini_file.h"
#include "settings/settings_keys.h"
#include "platform_test_support.h"

namespace vorkelan {
namespace {

using testing::ScratchDir;
using testing::readBytes;
using testing::writeBytes;

// Fixture names are appended directly, so this prefix must end with the slash.
const std::string kFixtures = std::string(VORKELAN_TEST_DATA) + "/ini/";

// The fixture first_run.expected.ini holds exactly these values, so changing a field here means
// regenerating that file; MainLeft = -20 checks that negative positions are written as they are.
SavedSettings firstRunSettings()
{
    SavedSettings s;
    s.Version = "Ver 1.00";
    s.Lat1 = "35 39 31.04";
    s.Lon1 = "139 44 43.6";
    s.Alt1 = "0";
    s.Lat2 = "35.71006 N";
    s.Lon2 = "139.810697 E";
    s.Alt2 = "0";
    s.AzFormat = "dd mm ss.ssss";
    s.LengthUnit = "meter";
    s.Char_set = 0;
    s.Font_Name = "Tahoma";
    s.Font_Size = 9;
    s.MainTop = 379;
    s.MainLeft = -20;
    return s;
}

TEST(SaveSettings, FirstRunFileHoldsTheKeysInTableOrder)
{
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    // The profile is created before the first save, so the save starts from a UTF-16 file with its
    // mark; StopsAtTheFirstKeyThatCannotBeWritten writes that mark by hand instead.
    ASSERT_TRUE(CreateUtf16ProfileIfMissing(path));
    ASSERT_TRUE(SaveSettingsToFile(path, firstRunSettings()));
    // MainTop and MainLeft, written last, still end section Option.
    EXPECT_EQ(readBytes(path), readBytes(kFixtures + "first_run.expected.ini"));

    // A second save rewrites the values in place: same order, same size
    // where the texts have the same length.
    SavedSettings changed = firstRunSettings();
    // Lat1 gets non-ASCII characters and a different length, so the bytes after it shift; the
    // expected file is built by replacing only these two values.
    changed.Lat1 = "\u5317\u7DEF 35";
    changed.MainLeft = -21;
    ASSERT_TRUE(SaveSettingsToFile(path, changed));
    std::string expected = readBytes(kFixtures + "first_run.expected.ini");
    // Turns a UTF-16 string into its in-memory bytes, two per code unit; on a little-endian host
    // these match the order announced by the FF FE mark.
    const auto u16 = [](const std::u16string& s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2); };
    const auto replace = [&](const std::u16string& from, const std::u16string& to) {
        // If the fixture lacks the old text, find gives npos and replace throws std::out_of_range,
        // so the test fails instead of comparing a wrong expectation.
        expected.replace(expected.find(u16(from)), u16(from).size(), u16(to));
    };
    replace(u"Lat1=35 39 31.04", u"Lat1=\u5317\u7DEF 35");
    replace(u"MainLeft=-20", u"MainLeft=-21");
    EXPECT_EQ(readBytes(path), expected);
}

// A save is one atomic replacement of the file, however many keys change.
TEST(SaveSettings, OneSaveReplacesTheFileOnce)
{
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    ASSERT_TRUE(CreateUtf16ProfileIfMissing(path));
    // The watch starts after the profile exists, so only the save's events are taken; a lone
    // moved_to means the new file was written elsewhere and renamed over the profile.
    testing::FolderEvents events(dir.path());
    ASSERT_TRUE(SaveSettingsToFile(path, firstRunSettings()));
    EXPECT_EQ(events.take("vorkelan.ini"), std::vector<std::string>{"moved_to vorkelan.ini"});
    EXPECT_EQ(readBytes(path), readBytes(kFixtures + "first_run.expected.ini"));
}

// A writer killed while creating the file used to leave it empty; every
// later save then wrote UTF-8 without a mark. Loading now takes an empty
// file as new, so the save after it is the first-run file again.
TEST(SaveSettings, EmptyFileLeftByAKilledWriterIsSavedAsUtf16)
{
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    // A zero-byte file is already present; the result must still equal the first-run fixture, so
    // it is not kept as an unmarked file.
    writeBytes(path, "");
    ASSERT_TRUE(CreateUtf16ProfileIfMissing(path));
    ASSERT_TRUE(SaveSettingsToFile(path, firstRunSettings()));
    EXPECT_EQ(readBytes(path), readBytes(kFixtures + "first_run.expected.ini"));
}

TEST(SaveSettings, StopsAtTheFirstKeyThatCannotBeWritten)
{
    // An empty path fails outright.
    EXPECT_FALSE(SaveSettingsToFile("", firstRunSettings()));
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    // Only the byte-order mark: a UTF-16 profile with no sections yet.
    writeBytes(path, "\xFF\xFE");
    SavedSettings s = firstRunSettings();
    s.Alt1 = "1\n2";  // cannot be stored in one line
    EXPECT_FALSE(SaveSettingsToFile(path, s));
    // Lon1 precedes Alt1 in key order and is written; Alt1 and the later MainTop are absent, so
    // the save stops rather than skipping the bad key.
    EXPECT_EQ(ReadProfileString(path, "Option", "Lon1", ""), "139 44 43.6");
    EXPECT_EQ(ReadProfileString(path, "Option", "Alt1", "<none>"), "<none>");
    EXPECT_EQ(ReadProfileString(path, "Option", "MainTop", "<none>"), "<none>");
}

// A file written before the forward windows and the CSV file run had
// settings loads as it is: their texts keep their defaults. The first save
// leaves its two sections and fourteen keys in place and appends sections
// Forward and CsvFile after them.
TEST(SaveSettings, LaterWindowsGetSectionsOfTheirOwnAfterTheOthers)
{
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    const std::string older = readBytes(kFixtures + "first_run.expected.ini");
    writeBytes(path, older);
    // Defaults distinct from any stored text show that missing keys fall back to them.
    const ForwardTexts defaults{"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"};
    EXPECT_EQ(ReadForwardTexts(path, kForwardEllipsoidKeys, defaults), defaults);
    const CsvFileTexts csvDefaults{"inverse", "", "", "0", "", "ellipsoidal", "egm96", ""};
    EXPECT_EQ(ReadCsvFileTexts(path, csvDefaults), csvDefaults);

    SavedSettings s = firstRunSettings();
    const ForwardTexts onEllipsoid{"35 39 31.04", "139 44 43.6", "0", "45", "8213.5161", "", "dd.dddddddd", "feet"};
    const ForwardTexts inSpace{"-1", "2", "3.5", "4", "90 00 01", "6", "ddmm.mmmmmm", "mile"};
    // Each pair is a key table and its texts; ellipsoid first, then space, is the order the keys
    // appear in section Forward.
    s.Forward = {{&kForwardEllipsoidKeys, onEllipsoid}, {&kForwardSpaceKeys, inSpace}};
    const CsvFileTexts csvFile{"forward-space", "dd.dddddddd", "kilometer", "1", "jp9", "geoid", "file", "/g/n.gtx"};
    s.CsvFile = csvFile;
    ASSERT_TRUE(SaveSettingsToFile(path, s));
    const std::string saved = readBytes(path);
    ASSERT_GT(saved.size(), older.size());
    // The older bytes must be an exact prefix: existing sections untouched, new ones only
    // appended.
    EXPECT_EQ(saved.substr(0, older.size()), older);

    std::string added = "[Forward]\r\n";
    // Builds the expected addition from both key tables in table order, one CRLF-ended line per
    // key.
    for (const auto& [keys, texts] : {std::pair{&kForwardEllipsoidKeys, &onEllipsoid}, {&kForwardSpaceKeys, &inSpace}})
        for (std::size_t i = 0; i < kForwardTextCount; ++i)
            added += std::string((*keys)[i]) + "=" + (*texts)[i] + "\r\n";
    added += "[CsvFile]\r\nCalculation=forward-space\r\nAzFormat=dd.dddddddd\r\nLengthUnit=kilometer\r\nRaw=1\r\n"
             "System=jp9\r\nHeights=geoid\r\nGeoid=file\r\nGeoidFile=/g/n.gtx\r\n";
    std::string addedUtf16;
    // Pairing each char with a zero byte is UTF-16LE only for ASCII; no mark is added because this
    // text follows existing content.
    for (char c : added) addedUtf16 += {c, '\0'};  // ASCII
    EXPECT_EQ(saved.substr(older.size()), addedUtf16);
    EXPECT_EQ(ReadForwardTexts(path, kForwardSpaceKeys, defaults), inSpace);
    EXPECT_EQ(ReadCsvFileTexts(path, csvDefaults), csvFile);
}

// A file whose section CsvFile holds the keys of an earlier version (only
// the calculation, or the four keys up to Raw) keeps them and gains the keys
// after them; the keys it lacks keep their defaults when read.
TEST(SaveSettings, CsvFileKeysAfterTheCalculation)
{
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    // Unlike the loop above, this helper starts with the FF FE mark, giving a whole file.
    const auto utf16 = [](std::string_view ascii) {
        std::string out = "\xFF\xFE";
        for (char c : ascii) out += {c, '\0'};
        return out;
    };
    const CsvFileTexts defaults{"inverse", "", "", "0", "", "ellipsoidal", "egm96", ""};
    writeBytes(path, utf16("[CsvFile]\r\nCalculation=forward\r\n"));
    // Only Calculation is present; the other seven texts keep their defaults.
    EXPECT_EQ(ReadCsvFileTexts(path, defaults), (CsvFileTexts{"forward", "", "", "0", "", "ellipsoidal", "egm96", ""}));
    writeBytes(path, utf16("[CsvFile]\r\nCalculation=forward\r\nAzFormat=dd mm ss.ssss\r\nLengthUnit=feet\r\nRaw=1\r\n"));
    EXPECT_EQ(ReadCsvFileTexts(path, defaults),
              (CsvFileTexts{"forward", "dd mm ss.ssss", "feet", "1", "", "ellipsoidal", "egm96", ""}));

    SavedSettings s = firstRunSettings();
    s.CsvFile = CsvFileTexts{"stations", "dd mm ss.ssss", "feet", "0", "utm54n", "geoid", "egm96", ""};
    ASSERT_TRUE(SaveSettingsToFile(path, s));
    const std::string section =
        utf16("[CsvFile]\r\nCalculation=stations\r\nAzFormat=dd mm ss.ssss\r\nLengthUnit=feet\r\nRaw=0\r\n"
              "System=utm54n\r\nHeights=geoid\r\nGeoid=egm96\r\nGeoidFile=\r\n");
    // Only the prefix is compared, since the save appends the other sections after this one.
    EXPECT_EQ(readBytes(path).substr(0, section.size()), section);
}

// A save that fails says why, for the window's message: the file and the
// system's reason, or the programs that keep the file locked.
TEST(SaveSettings, FailureNamesTheFileAndTheReason)
{
    ScratchDir dir;
    const std::string folder = dir / "vorkelan.ini";
    // A directory at the profile's path makes the write fail with EISDIR.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ProfileWriteFailure failure;
    EXPECT_FALSE(SaveSettingsToFile(folder, firstRunSettings(), &failure));
    EXPECT_EQ(failure.error, EISDIR);

    // Each case pairs an error number and a list of locking programs with the expected message;
    // the UI language changes only the first line, and an empty program list drops the text after
    // "program".
    const struct {
        ProfileWriteFailure failure;
        TUiLanguage language;
        std::string text;
    } cases[] = {
        {{EISDIR, {}}, TUiLanguage::English,
         "The settings were not saved:\ncannot write \"" + folder + "\": Is a directory"},
        {{ENOSPC, {}}, TUiLanguage::Japanese,
         "\u8A2D\u5B9A\u3092\u4FDD\u5B58\u3067\u304D\u307E\u305B\u3093\u3067\u3057\u305F:\ncannot write \"" +
             folder + "\": No space left on device"},
        {{EWOULDBLOCK, {"flock (process 12)", "sleep (process 13)"}}, TUiLanguage::English,
         "The settings were not saved:\n\"" + folder +
             "\" is locked by another program: flock (process 12), sleep (process 13)"},
        {{EWOULDBLOCK, {}}, TUiLanguage::English,
         "The settings were not saved:\n\"" + folder + "\" is locked by another program"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsSaveFailureText(folder, c.failure, c.language), c.text);
}

TEST(LoadSettings, TextsFallBackToTheControlsTexts)
{
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    // No byte-order mark; Alt2 is present with an empty value, which is kept rather than replaced
    // by the default.
    writeBytes(path, "[Option]\r\nLat1=1 2 3\r\nLengthUnit=yard\r\nAlt2=\r\n");
    StoredTexts defaults{"d-lat1", "d-lon1", "d-alt1", "d-lat2", "d-lon2", "d-alt2", "d-az", "d-unit"};
    const StoredTexts t = ReadStoredTexts(path, defaults);
    EXPECT_EQ(t.Lat1, "1 2 3");
    EXPECT_EQ(t.Lon1, "d-lon1");
    EXPECT_EQ(t.Alt2, "");  // present but empty
    EXPECT_EQ(t.AzFormat, "d-az");
    EXPECT_EQ(t.LengthUnit, "yard");  // settled later by UpdateUnitCaptions
}

TEST(LoadSettings, PositionKeys)
{
    // "0x40" reads as 64 and "$10" as 16; a missing or unreadable number gives kMissingPosition,
    // as does a file holding only the mark.
    struct {
        const char* file;
        int top, left;
    } const cases[] = {
        {"[Option]\r\nMainTop=0x40\r\nMainLeft=-300\r\n", 64, -300},
        {"[Option]\r\nMainTop=100\r\n", 100, kMissingPosition},
        {"[Option]\r\nMainTop=abc\r\nMainLeft=$10\r\n", kMissingPosition, 16},
        {"\xFF\xFE", kMissingPosition, kMissingPosition},
    };
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeBytes(path, c.file);
        const StoredPosition p = ReadStoredPosition(path);
        EXPECT_EQ(p.MainTop, c.top);
        EXPECT_EQ(p.MainLeft, c.left);
    }
}

TEST(LoadSettings, FontKeysByLanguage)
{
    // For Japanese, a Char_set whose low byte is 0 (0 or 256) gives set 1 with Tahoma 9 and
    // ignores the file's name and size. English keeps the low byte: 300 - 256 = 44, and -1 becomes
    // 255.
    struct {
        const char* what;
        const char* file;
        TUiLanguage language;
        int charSet;
        const char* name;
        int size;
    } const cases[] = {
        {"English defaults", "", TUiLanguage::English, 0, "Tahoma", 9},
        {"Japanese defaults", "", TUiLanguage::Japanese, 1, "Tahoma", 9},
        {"Japanese from the file", "Char_set=128\r\nFont_Name=MS UI Gothic\r\nFont_Size=11\r\n",
         TUiLanguage::Japanese, 128, "MS UI Gothic", 11},
        {"Japanese with ANSI: default font, file ignored", "Char_set=0\r\nFont_Name=Arial\r\nFont_Size=14\r\n",
         TUiLanguage::Japanese, 1, "Tahoma", 9},
        {"Japanese with 256: low byte 0 as well", "Char_set=256\r\nFont_Name=Arial\r\n", TUiLanguage::Japanese, 1,
         "Tahoma", 9},
        {"English keeps the low 8 bits", "Char_set=300\r\nFont_Name=Arial\r\nFont_Size=12\r\n",
         TUiLanguage::English, 44, "Arial", 12},
        {"English with bad numbers", "Char_set=x\r\nFont_Size=big\r\n", TUiLanguage::English, 0, "Tahoma", 9},
        {"negative set keeps its low byte", "Char_set=-1\r\n", TUiLanguage::English, 255, "Tahoma", 9},
    };
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty case still gets the section header, so a section with no keys yields the
        // defaults.
        writeBytes(path, std::string("[Font]\r\n") + c.file);
        const FontChoice f = ReadFontChoice(path, c.language);
        EXPECT_EQ(f.Char_set, c.charSet);
        EXPECT_EQ(f.Font_Name, c.name);
        EXPECT_EQ(f.Font_Size, c.size);
    }
}

// Deg_Char goes for Ver 1.50, an empty Version and Ver 10.00, and stays for Ver 2.00, Ver 2.03 and
// a file with no Version key.
TEST(LoadSettings, UpgradeDeletesDegCharOfOldFilesOnly)
{
    struct {
        const char* versionLine;  // "" for no Version key
        bool deleted;
    } const cases[] = {
        {"Version=Ver 1.50\r\n", true},
        {"Version=\r\n", true},
        {"Version=Ver 10.00\r\n", true},
        {"Version=Ver 2.00\r\n", false},
        {"Version=Ver 2.03\r\n", false},
        {"", false},
    };
    ScratchDir dir;
    const std::string path = dir / "vorkelan.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versionLine);
        writeBytes(path, std::string("[Option]\r\n") + c.versionLine + "[Font]\r\nDeg_Char=1\r\nFont_Size=9\r\n");
        // The stored version is read first and then passed to the upgrade together with the
        // current version.
        const std::string stored = ReadStoredVersion(path, "Ver 2.03");
        EXPECT_TRUE(UpgradeStoredSettings(path, stored, "Ver 2.03"));
        EXPECT_EQ(ReadProfileString(path, "Font", "Deg_Char", "<gone>"), c.deleted ? "<gone>" : "1");
        // Font_Size must survive in every case: the upgrade removes only Deg_Char.
        EXPECT_EQ(ReadProfileString(path, "Font", "Font_Size", ""), "9");
    }
}

}  // namespace
}  // namespace vorkelan
