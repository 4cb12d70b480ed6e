#include "calc/captions.h"

#include <cstddef>

namespace vorkelan {
namespace {

constexpr LanguageCaptions kEnglish{
    "Latitude", "Longitude", "Origin", "Destination", "Distance ",
    "Forward az.", "Back az.", "Azimuth format", "Distance unit"};

constexpr LanguageCaptions kJapanese{
    "緯 度", "経 度", "出発地", "目的地", "距 離",
    "往路方位", "復路方位", "方位書式", "距離単位"};

// Captions that end in the unit suffix.
struct UnitCaptionStems {
    std::string_view altitude, ellipsoidal, markToMark, difference;
};
constexpr UnitCaptionStems kEnglishStems{"Altitude", "Ellipsoidal dis.", "Sight distance", "Difference"};
constexpr UnitCaptionStems kJapaneseStems{"標 高", "地表沿面距離", "直線距離", "差 異"};

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

// Index of the entry that equals text ignoring letter case; 0 (the first
// entry) when none does.
template <typename Entries, typename TextOf>
std::size_t settle(std::string_view text, const Entries& entries, TextOf textOf)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (equalIgnoringCase(text, textOf(entries[i]))) return i;
    return 0;
}

}  // namespace

const LanguageCaptions& ApplyLanguageCaptions(TUiLanguage language)
{
    return language == TUiLanguage::Japanese ? kJapanese : kEnglish;
}

UnitSettlement UpdateUnitCaptions(std::string_view comboBoxDegText, std::string_view comboBoxUnitText,
                                  TUiLanguage language)
{
    const std::size_t format = settle(comboBoxDegText, kAngleFormatTexts, [](std::string_view t) { return t; });
    const std::size_t unit = settle(comboBoxUnitText, kLengthUnits, [](const LengthUnitInfo& u) { return u.listText; });

    UnitSettlement out;
    out.ComboBoxDegText = std::string(kAngleFormatTexts[format]);
    out.ComboBoxUnitText = std::string(kLengthUnits[unit].listText);
    out.Units = UnitStateFor(static_cast<TAngleFormat>(format), static_cast<TLengthUnit>(unit));

    const std::string suffix(out.Units.UnitSuffix);
    const auto lengthUnit = out.Units.LengthUnitIndex;
    // Heights are typed in metres for the metric units; the height caption's
    // "(m)" is what tells the calculation so.
    const bool heightsInMetres = lengthUnit == TLengthUnit::Millimeter || lengthUnit == TLengthUnit::Centimeter ||
                                 lengthUnit == TLengthUnit::Kilometer;
    const UnitCaptionStems& stems = language == TUiLanguage::Japanese ? kJapaneseStems : kEnglishStems;
    out.LabelAlt = std::string(stems.altitude) + (heightsInMetres ? "(m)" : suffix);
    out.LabelElliDist = std::string(stems.ellipsoidal) + suffix;
    out.LabelM2MDist = std::string(stems.markToMark) + suffix;
    out.LabelDiff = std::string(stems.difference) + suffix;
    if (language == TUiLanguage::Japanese) out.LabelLen = std::string(kJapanese.LabelLen);
    return out;
}

}  // namespace vorkelan
