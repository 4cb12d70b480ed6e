/*
 * Holds the main window's language captions, menus and About texts as constant tables, one per
 * caption language, and returns the Japanese table for Japanese and the English one for any other
 * value. Captions that carry a unit are built on each call from per-language stems and the
 * suffixes in UnitState. The About texts join the program name with the caller's version text.
 */
#include "window_text/captions.h"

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
// Stems without a unit. UnitCaptionsFor appends a suffix to each, so the altitude stem may end in
// a different unit from the other three.
constexpr UnitCaptionStems kEnglishStems{"Altitude", "Ellipsoidal dis.", "Sight distance", "Difference"};
constexpr UnitCaptionStems kJapaneseStems{"標 高", "地表沿面距離", "直線距離", "差 異"};

// The height caption's suffix whenever heights are typed in metres.
constexpr std::string_view kMetreSuffix = "(m)";

constexpr MenuCaptions kEnglishMenus{
    "&File",        "&Calculate a CSV file…", "E&xit",
    "&View",        "&Report",
    "&Calculation", "Forward along the &ellipsoid…", "Forward in &space…", "&Plane coordinates…",
    "&Help",        "&About"};

constexpr MenuCaptions kJapaneseMenus{
    "ファイル(&F)", "CSVファイルの計算(&C)…", "終了(&X)",
    "表示(&V)",     "レポート(&R)",
    "計算(&C)",     "楕円体沿いの順算(&E)…", "空間の順算(&S)…", "平面直角座標(&P)…",
    "ヘルプ(&H)",   "バージョン情報(&A)"};

constexpr std::string_view kProgramName = "Vorkelan";

}  // namespace

const LanguageCaptions& LanguageCaptionsFor(TUiLanguage language)
{
    return language == TUiLanguage::Japanese ? kJapanese : kEnglish;
}

std::string_view AltitudeStem(TUiLanguage language)
{
    return (language == TUiLanguage::Japanese ? kJapaneseStems : kEnglishStems).altitude;
}

std::string_view HeightUnitSuffix(const UnitState& units)
{
    return units.heightsInMetres ? kMetreSuffix : units.unitSuffix;
}

UnitCaptions UnitCaptionsFor(const UnitState& units, TUiLanguage language)
{
    const std::string suffix(units.unitSuffix);
    const UnitCaptionStems& stems = language == TUiLanguage::Japanese ? kJapaneseStems : kEnglishStems;
    UnitCaptions out;
    // Only the altitude takes HeightUnitSuffix: with heightsInMetres set it ends in "(m)", while
    // the three distance captions below end in units.unitSuffix.
    out.LabelAlt = std::string(stems.altitude) + std::string(HeightUnitSuffix(units));
    out.LabelElliDist = std::string(stems.ellipsoidal) + suffix;
    out.LabelM2MDist = std::string(stems.markToMark) + suffix;
    out.LabelDiff = std::string(stems.difference) + suffix;
    // English leaves LabelLen empty (std::nullopt); Japanese sets it to the same text that
    // LanguageCaptionsFor gives.
    if (language == TUiLanguage::Japanese) out.LabelLen = std::string(kJapanese.LabelLen);
    return out;
}

const MenuCaptions& MenuCaptionsFor(TUiLanguage language)
{
    return language == TUiLanguage::Japanese ? kJapaneseMenus : kEnglishMenus;
}

AboutTexts AboutTextsFor(TUiLanguage language, std::string_view versionText)
{
    const std::string program(kProgramName);
    AboutTexts out;
    // The heading is kProgramName, one blank and versionText, so "Ver 1.00" follows the name after
    // a single space.
    out.heading = program + " " + std::string(versionText);
    if (language == TUiLanguage::Japanese) {
        out.title = "バージョン情報";
        out.body = "GRS80 楕円体上の二点間の距離と方位、およびその順算。\n\n"
                   "Copyright (c) 2026 The Vorkelan developers\n"
                   "以下の MIT ライセンスの下で配布されています。";
    } else {
        out.title = "About " + program;
        out.body = "Distance and azimuths between two survey stations on GRS80,\n"
                   "and the forward calculations.\n\n"
                   "Copyright (c) 2026 The Vorkelan developers\n"
                   "Released under the MIT License:";
    }
    return out;
}

}  // namespace vorkelan
