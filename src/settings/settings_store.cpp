#include "settings/settings_store.h"

#include "platform/ini_file.h"
#include "settings/settings_keys.h"
#include "settings/settings_rules.h"

namespace vorkelan {

StoredTexts readStoredTexts(const std::string& iniFileName, const StoredTexts& defaults)
{
    const auto read = [&](std::string_view key, const std::string& fallback) {
        return readProfileString(iniFileName, kSectionOption, key, fallback);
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

StoredPosition readStoredPosition(const std::string& iniFileName)
{
    return {readProfileInt(iniFileName, kSectionOption, kKeyMainTop, kMissingPosition),
            readProfileInt(iniFileName, kSectionOption, kKeyMainLeft, kMissingPosition)};
}

FontChoice readFontChoice(const std::string& iniFileName, TUiLanguage language)
{
    const int defaultCharSet = language == TUiLanguage::Japanese ? kDefaultCharSetJapanese : kDefaultCharSetEnglish;
    // The character set is one byte; larger numbers keep their low 8 bits.
    const int charSet = readProfileInt(iniFileName, kSectionFont, kKeyCharSet, defaultCharSet) & 0xFF;
    if (language == TUiLanguage::Japanese && charSet == 0) {
        // ANSI cannot show Japanese captions: fall back to the default set.
        return {kDefaultCharSetJapanese, std::string(kDefaultFontName), kDefaultFontSize};
    }
    return {charSet, readProfileString(iniFileName, kSectionFont, kKeyFontName, kDefaultFontName),
            readProfileInt(iniFileName, kSectionFont, kKeyFontSize, kDefaultFontSize)};
}

std::string readStoredVersion(const std::string& iniFileName, const std::string& versionText)
{
    return readProfileString(iniFileName, kSectionOption, kKeyVersion, versionText);
}

bool upgradeStoredSettings(const std::string& iniFileName, const std::string& storedVersion,
                           const std::string& versionText)
{
    if (!shouldDeleteDegChar(storedVersion, versionText)) return true;
    return writeProfileString(iniFileName, kSectionFont, kKeyDegChar, std::nullopt);
}

bool saveSettingsToFile(const std::string& iniFileName, const SavedSettings& s)
{
    if (iniFileName.empty()) return false;
    const auto text = [&](std::string_view section, std::string_view key, const std::string& value) {
        return writeProfileString(iniFileName, section, key, value);
    };
    const auto number = [&](std::string_view section, std::string_view key, int value) {
        return writeProfileInt(iniFileName, section, key, value);
    };
    return text(kSectionOption, kKeyVersion, s.Version) && text(kSectionOption, kKeyLat1, s.Lat1) &&
           text(kSectionOption, kKeyLon1, s.Lon1) && text(kSectionOption, kKeyAlt1, s.Alt1) &&
           text(kSectionOption, kKeyLat2, s.Lat2) && text(kSectionOption, kKeyLon2, s.Lon2) &&
           text(kSectionOption, kKeyAlt2, s.Alt2) && text(kSectionOption, kKeyAzFormat, s.AzFormat) &&
           text(kSectionOption, kKeyLengthUnit, s.LengthUnit) && number(kSectionFont, kKeyCharSet, s.Char_set) &&
           text(kSectionFont, kKeyFontName, s.Font_Name) && number(kSectionFont, kKeyFontSize, s.Font_Size) &&
           number(kSectionOption, kKeyMainTop, s.MainTop) && number(kSectionOption, kKeyMainLeft, s.MainLeft);
}

}  // namespace vorkelan
