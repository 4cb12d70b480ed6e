/*
 * Picks the main window's captions by language, settles the two list texts to entries of the angle
 * format and length unit lists, and builds the captions that end in the unit suffix. SettleUnits
 * turns the matched entry indices into the format and unit enums and the unit state.
 * UnitCaptionsFor reads only the suffix and the metres flag from that state.
 */
#include "calc/captions.h"

#include <cstddef>

#include "text/ascii.h"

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

// The height caption's suffix whenever heights are typed in metres.
constexpr std::string_view kMetreSuffix = "(m)";

// Index of the entry that equals text ignoring letter case; 0 (the first
// entry) when none does.
template <typename Entries, typename TextOf>
std::size_t settle(std::string_view text, const Entries& entries, TextOf textOf)
{
    // The first matching entry wins, so a duplicate entry after it is never chosen; a text
    // matching none settles to entry 0.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (equalIgnoringCase(text, textOf(entries[i]))) return i;
    return 0;
}

}  // namespace

const LanguageCaptions& LanguageCaptionsFor(TUiLanguage language)
{
    // Any language other than Japanese gets the English captions.
    return language == TUiLanguage::Japanese ? kJapanese : kEnglish;
}

UnitSettlement SettleUnits(std::string_view comboBoxDegText, std::string_view comboBoxUnitText)
{
    const std::size_t format = settle(comboBoxDegText, kAngleFormatTexts, [](std::string_view t) { return t; });
    const std::size_t unit = settle(comboBoxUnitText, kLengthUnits, [](const LengthUnitInfo& u) { return u.listText; });
    UnitSettlement out;
    // The settled texts are the entries' own spelling, so a text that matched only by ignoring
    // case comes back in the list's case.
    out.ComboBoxDegText = std::string(kAngleFormatTexts[format]);
    out.ComboBoxUnitText = std::string(kLengthUnits[unit].listText);
    // The indices are cast straight to the enums, so kAngleFormatTexts and kLengthUnits must list
    // their entries in TAngleFormat and TLengthUnit order.
    out.Units = UnitStateFor(static_cast<TAngleFormat>(format), static_cast<TLengthUnit>(unit));
    return out;
}

UnitCaptions UnitCaptionsFor(const TUnitState& units, TUiLanguage language)
{
    const std::string suffix(units.UnitSuffix);
    const UnitCaptionStems& stems = language == TUiLanguage::Japanese ? kJapaneseStems : kEnglishStems;
    UnitCaptions out;
    // Only the height caption can end differently from the others: with heights in metres it ends
    // in "(m)" even when lengths are shown in another unit.
    out.LabelAlt = std::string(stems.altitude) + std::string(units.HeightsInMetres ? kMetreSuffix : units.UnitSuffix);
    out.LabelElliDist = std::string(stems.ellipsoidal) + suffix;
    out.LabelM2MDist = std::string(stems.markToMark) + suffix;
    out.LabelDiff = std::string(stems.difference) + suffix;
    // In English LabelLen is left without a value.
    if (language == TUiLanguage::Japanese) out.LabelLen = std::string(kJapanese.LabelLen);
    return out;
}

}  // namespace vorkelan
