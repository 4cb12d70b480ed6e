// Reading the remembered settings from the INI file, one key per call and
// nothing cached, and saving them all in one write. The window keeps the
// order of loading (inputs, lists, position, language and font, upgrade,
// report font) and calls these at its steps; every read falls back to the
// default it is given, so none of them fails.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "settings/settings_keys.h"
#include "text/station_texts.h"
#include "text/ui_language.h"

namespace vorkelan {

// The six input texts and the two list texts, named by their keys.
struct StoredTexts : StationTexts {
    std::string AzFormat, LengthUnit;
};

// The eight texts of section Option, each with its default (the control's
// current text) where the key is missing.
StoredTexts ReadStoredTexts(const std::string& iniFileName, const StoredTexts& defaults);

// MainTop and MainLeft, each kMissingPosition when missing or not an integer.
struct StoredPosition {
    int MainTop;
    int MainLeft;
};
StoredPosition ReadStoredPosition(const std::string& iniFileName);

// The main window's font as the settings give it for a language.
struct FontChoice {
    int Char_set;           // 0..255
    std::string Font_Name;  // typeface
    int Font_Size;          // points (the report window's font, before scaling)
};

// English: Char_set (low 8 bits, default 0), Font_Name (default "Tahoma"),
// Font_Size (default 9). Japanese: Char_set (low 8 bits, default 1); when
// that is not 0, Font_Name and Font_Size as in English; when it is 0, the
// character set 1 and "Tahoma" with size 9, without reading the other keys.
FontChoice ReadFontChoice(const std::string& iniFileName, TUiLanguage language);

// Key Version of section Option, versionText when missing.
std::string ReadStoredVersion(const std::string& iniFileName, const std::string& versionText);

// The upgrade step: deletes Font/Deg_Char when ShouldDeleteDegChar says so.
// True when nothing had to be done or the key was deleted.
bool UpgradeStoredSettings(const std::string& iniFileName, const std::string& storedVersion,
                           const std::string& versionText);

// The texts a forward window keeps, in the order of its keys: its six
// inputs, then its two list texts.
using ForwardTexts = std::array<std::string, kForwardTextCount>;

// The texts of one forward window from section Forward, each with its
// default (the box's current text) where the key is missing.
ForwardTexts ReadForwardTexts(const std::string& iniFileName, const ForwardKeys& keys, const ForwardTexts& defaults);

// The texts of the window's CSV file run, in the order of kCsvFileKeys.
using CsvFileTexts = std::array<std::string, kCsvFileTextCount>;

// The texts of section CsvFile, each with its default where the key is
// missing.
CsvFileTexts ReadCsvFileTexts(const std::string& iniFileName, const CsvFileTexts& defaults);

// The texts the plane coordinates window keeps, in the order of kPlaneKeys.
using PlaneTexts = std::array<std::string, kPlaneTextCount>;

// The plane coordinates window's texts from section Plane, each with its
// default where the key is missing.
PlaneTexts ReadPlaneTexts(const std::string& iniFileName, const PlaneTexts& defaults);

// One forward window's texts as a save writes them, under its keys.
struct SavedForwardTexts {
    const ForwardKeys* keys;
    ForwardTexts texts;
};

// Everything a save writes, named by key.
struct SavedSettings : StationTexts {
    std::string Version;  // "Ver " + version text
    std::string AzFormat, LengthUnit;
    int Char_set = 0;
    std::string Font_Name;
    int Font_Size = 0;
    int MainTop = 0;
    int MainLeft = 0;
    std::vector<SavedForwardTexts> Forward;  // section Forward, in this order
    std::optional<CsvFileTexts> CsvFile;     // section CsvFile, when given
    std::optional<PlaneTexts> Plane;         // section Plane, when given
};

// Writes every key, changed or not, in this order: Option/Version, Lat1,
// Lon1, Alt1, Lat2, Lon2, Alt2, AzFormat, LengthUnit; Font/Char_set,
// Font_Name, Font_Size; Option/MainTop, MainLeft; then the keys of each
// forward window in section Forward, then the keys of sections CsvFile and
// Plane when given.
// Into a file holding only the UTF-16 mark this gives section Option with
// its eleven keys in table order, then section Font, then sections Forward,
// CsvFile and Plane; a file of an older version, without them, keeps its
// sections and keys where they are and gains them at its end. The file is read once
// and replaced once, as one atomic write. A key that cannot be stored in a
// line ends the save there: the keys before it are written and the answer
// is false; so is the answer when the file cannot be written (then nothing
// is). An empty file name writes nothing and answers false. When the answer
// is false and failure is given, it says why (see WriteProfileStrings).
bool SaveSettingsToFile(const std::string& iniFileName, const SavedSettings& settings,
                        ProfileWriteFailure* failure = nullptr);

// What the window says when a save failed: a first line in the caption
// language, then the reason in English, as the command line's messages:
//   The settings were not saved:
//   cannot write "/home/me/.config/vorkelan/vorkelan.ini": Permission denied
//   "/tmp/site.ini" is locked by another program: flock (process 1234)
std::string SettingsSaveFailureText(const std::string& iniFileName, const ProfileWriteFailure& failure,
                                    TUiLanguage language);

}  // namespace vorkelan
