/*
 * Reads the settings file one key per call through ReadProfileString and ReadProfileInt, and
 * gathers a whole save into one list of ProfileWrite entries handed to WriteProfileStrings. The
 * sections Forward, CsvFile and Plane go through two templates that pair a key table with a text
 * array of the same size, so reading and writing walk the same key order. UpgradeStoredSettings
 * compares a stored version text against the running one to decide on its single delete.
 * SettingsSaveFailureText turns the ProfileWriteFailure of a failed save into the window's
 * message.
 */
#include "settings/settings_store.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/ini_file.h"
#include "settings/settings_keys.h"
#include "settings/settings_rules.h"

namespace vorkelan {
namespace {

// The texts of one section, key by key, each its default where missing.
template <typename Keys, typename Texts>
Texts ReadSectionTexts(const std::string& iniFileName, std::string_view section, const Keys& keys,
                       const Texts& defaults)
{
    // The size check at compile time keeps a key table and its texts in step: kPlaneKeys has 13
    // keys and PlaneTexts 13 texts.
    static_assert(std::tuple_size_v<Keys> == std::tuple_size_v<Texts>);
    Texts out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = ReadProfileString(iniFileName, section, keys[i], defaults[i]);
    return out;
}

// The writes of one section's texts, in the order of its keys.
template <typename Keys, typename Texts>
void AppendSectionWrites(std::vector<ProfileWrite>& writes, std::string_view section, const Keys& keys,
                         const Texts& texts)
{
    static_assert(std::tuple_size_v<Keys> == std::tuple_size_v<Texts>);
    for (std::size_t i = 0; i < texts.size(); ++i) writes.push_back({section, keys[i], texts[i]});
}

}  // namespace

StoredTexts ReadStoredTexts(const std::string& iniFileName, const StoredTexts& defaults)
{
    const auto read = [&](std::string_view key, const std::string& fallback) {
        return ReadProfileString(iniFileName, kSectionOption, key, fallback);
    };
    StoredTexts out;
    out.Lat1 = read(kKeyLat1, defaults.Lat1);
    out.Lon1 = read(kKeyLon1, defaults.Lon1);
    out.Alt1 = read(kKeyAlt1, defaults.Alt1);
    out.Lat2 = read(kKeyLat2, defaults.Lat2);
    out.Lon2 = read(kKeyLon2, defaults.Lon2);
    out.Alt2 = read(kKeyAlt2, defaults.Alt2);
    out.AzFormat = read(kKeyAzFormat, defaults.AzFormat);
    out.LengthUnit = read(kKeyLengthUnit, defaults.LengthUnit);
    return out;
}

StoredPosition ReadStoredPosition(const std::string& iniFileName)
{
    // kMissingPosition (the largest 32-bit integer) as the default keeps a missing key apart from
    // any saved position, negative ones included.
    return {ReadProfileInt(iniFileName, kSectionOption, kKeyMainTop, kMissingPosition),
            ReadProfileInt(iniFileName, kSectionOption, kKeyMainLeft, kMissingPosition)};
}

FontChoice ReadFontChoice(const std::string& iniFileName, TUiLanguage language)
{
    const int defaultCharSet = language == TUiLanguage::Japanese ? kDefaultCharSetJapanese : kDefaultCharSetEnglish;
    // The character set is one byte; larger numbers keep their low 8 bits.
    const int charSet = ReadProfileInt(iniFileName, kSectionFont, kKeyCharSet, defaultCharSet) & 0xFF;
    // The test comes after the masking: a stored 256 becomes 0 and so also falls back to character
    // set 1, Tahoma and size 9.
    if (language == TUiLanguage::Japanese && charSet == 0) {
        // ANSI cannot show Japanese captions: fall back to the default set.
        return {kDefaultCharSetJapanese, std::string(kDefaultFontName), kDefaultFontSize};
    }
    return {charSet, ReadProfileString(iniFileName, kSectionFont, kKeyFontName, kDefaultFontName),
            ReadProfileInt(iniFileName, kSectionFont, kKeyFontSize, kDefaultFontSize)};
}

ForwardTexts ReadForwardTexts(const std::string& iniFileName, const ForwardKeys& keys, const ForwardTexts& defaults)
{
    return ReadSectionTexts(iniFileName, kSectionForward, keys, defaults);
}

CsvFileTexts ReadCsvFileTexts(const std::string& iniFileName, const CsvFileTexts& defaults)
{
    return ReadSectionTexts(iniFileName, kSectionCsvFile, kCsvFileKeys, defaults);
}

PlaneTexts ReadPlaneTexts(const std::string& iniFileName, const PlaneTexts& defaults)
{
    return ReadSectionTexts(iniFileName, kSectionPlane, kPlaneKeys, defaults);
}

std::string ReadStoredVersion(const std::string& iniFileName, const std::string& versionText)
{
    return ReadProfileString(iniFileName, kSectionOption, kKeyVersion, versionText);
}

bool UpgradeStoredSettings(const std::string& iniFileName, const std::string& storedVersion,
                           const std::string& versionText)
{
    // Having nothing to delete counts as success, so the answer is false only when the delete
    // itself fails.
    if (!ShouldDeleteDegChar(storedVersion, versionText)) return true;
    // std::nullopt as the value deletes the key rather than writing an empty text.
    return WriteProfileString(iniFileName, kSectionFont, kKeyDegChar, std::nullopt);
}

bool SaveSettingsToFile(const std::string& iniFileName, const SavedSettings& s, ProfileWriteFailure* failure)
{
    if (iniFileName.empty()) {
        // With no file to write, the failure carries ENOENT and no lock holders, which
        // SettingsSaveFailureText reports as a write failure.
        if (failure) *failure = {ENOENT, {}};
        return false;
    }
    // The numbers become decimal text first because the write list holds texts: a Char_set of 128
    // is written as "128".
    const std::string charSet = std::to_string(s.Char_set);
    const std::string fontSize = std::to_string(s.Font_Size);
    const std::string mainTop = std::to_string(s.MainTop);
    const std::string mainLeft = std::to_string(s.MainLeft);
    // One write of the file for the whole save, keys in this order.
    std::vector<ProfileWrite> writes = {
        {kSectionOption, kKeyVersion, s.Version},       {kSectionOption, kKeyLat1, s.Lat1},
        {kSectionOption, kKeyLon1, s.Lon1},             {kSectionOption, kKeyAlt1, s.Alt1},
        {kSectionOption, kKeyLat2, s.Lat2},             {kSectionOption, kKeyLon2, s.Lon2},
        {kSectionOption, kKeyAlt2, s.Alt2},             {kSectionOption, kKeyAzFormat, s.AzFormat},
        {kSectionOption, kKeyLengthUnit, s.LengthUnit}, {kSectionFont, kKeyCharSet, charSet},
        {kSectionFont, kKeyFontName, s.Font_Name},      {kSectionFont, kKeyFontSize, fontSize},
        {kSectionOption, kKeyMainTop, mainTop},         {kSectionOption, kKeyMainLeft, mainLeft},
    };
    // Each forward window brings its own key table through keys, which must not be null, so the
    // ellipsoid and space windows write different keys of the one section Forward, in the vector's
    // order.
    for (const SavedForwardTexts& window : s.Forward)
        AppendSectionWrites(writes, kSectionForward, *window.keys, window.texts);
    // Absent CsvFile or Plane texts add no writes, so the file's existing keys in those sections
    // stay as they are.
    if (s.CsvFile) AppendSectionWrites(writes, kSectionCsvFile, kCsvFileKeys, *s.CsvFile);
    if (s.Plane) AppendSectionWrites(writes, kSectionPlane, kPlaneKeys, *s.Plane);
    return WriteProfileStrings(iniFileName, writes, failure);
}

std::string SettingsSaveFailureText(const std::string& iniFileName, const ProfileWriteFailure& failure,
                                    TUiLanguage language)
{
    std::string text = language == TUiLanguage::Japanese ? "設定を保存できませんでした:\n" : "The settings were not saved:\n";
    const std::string name = "\"" + iniFileName + "\"";
    // EWOULDBLOCK means another program holds the file's lock; its holders follow a colon and are
    // separated by commas, and with none listed the sentence ends at "another program".
    if (failure.error == EWOULDBLOCK) {
        text += name + " is locked by another program";
        for (std::size_t i = 0; i < failure.lockHolders.size(); ++i)
            text += (i == 0 ? ": " : ", ") + failure.lockHolders[i];
    } else {
        // Any other code is worded by strerror: EACCES gives "Permission denied", and the ENOENT
        // of an empty file name gives "No such file or directory" after an empty quoted name.
        text += "cannot write " + name + ": " + std::strerror(failure.error);
    }
    return text;
}

}  // namespace vorkelan
