/*
 * Keeps constant caption tables for each language and builds caption sets from them. Menu captions
 * come back by reference to a static table. The About texts and forward captions are new strings
 * built on every call. Forward captions mix the main window's captions from LanguageCaptionsFor,
 * the captions that depend on the unit from UnitCaptionsFor, and the words kept here.
 */
#include "app/window_captions.h"

#include "calc/captions.h"

namespace vorkelan {
namespace {

// Positional initialisers follow MenuCaptions' field order: each menu's title, then its entries.
constexpr MenuCaptions kEnglishMenus{
    "&File",        "&Calculate a CSV file…", "E&xit",
    "&View",        "&Report",
    "&Calculation", "Forward along the &ellipsoid…", "Forward in &space…",
    "&Help",        "&About"};

constexpr MenuCaptions kJapaneseMenus{
    "ファイル(&F)", "CSVファイルの計算(&C)…", "終了(&X)",
    "表示(&V)",     "レポート(&R)",
    "計算(&C)",     "楕円体沿いの順算(&E)…", "空間の順算(&S)…",
    "ヘルプ(&H)",   "バージョン情報(&A)"};

// What the forward windows add to the main window's captions.
struct ForwardWords {
    // Each field is filled with the forward window's title for that mode.
    std::string_view titleOnEllipsoid, titleInSpace;
    std::string_view line;  // the row of the azimuth and the distance
    std::string_view azimuth, zenith;
};
constexpr ForwardWords kEnglishForward{"Forward along the ellipsoid", "Forward in space", "Line", "Azimuth",
                                       "Zenith distance"};
constexpr ForwardWords kJapaneseForward{"楕円体沿いの順算", "空間の順算", "測線", "方位角", "天頂距離"};

constexpr std::string_view kProgramName = "Vorkelan";

}  // namespace

const MenuCaptions& MenuCaptionsFor(TUiLanguage language)
{
    // Any language other than Japanese gets the English table.
    return language == TUiLanguage::Japanese ? kJapaneseMenus : kEnglishMenus;
}

AboutTexts AboutTextsFor(TUiLanguage language, std::string_view versionText)
{
    const std::string program(kProgramName);
    AboutTexts out;
    // The heading is the program name, a space and the version text, e.g. "Vorkelan Ver 1.00".
    out.Heading = program + " " + std::string(versionText);
    if (language == TUiLanguage::Japanese) {
        out.Title = "バージョン情報";
        out.Body = "GRS80 楕円体上の二点間の距離と方位、およびその順算。\n\n"
                   "Copyright (c) 2026 The Vorkelan developers\n"
                   "以下の MIT ライセンスの下で配布されています。";
    } else {
        out.Title = "About " + program;
        out.Body = "Distance and azimuths between two survey stations on GRS80,\n"
                   "and the forward calculations.\n\n"
                   "Copyright (c) 2026 The Vorkelan developers\n"
                   "Released under the MIT License:";
    }
    return out;
}

ForwardCaptions ForwardCaptionsFor(ForwardMode mode, const TUnitState& units, TUiLanguage language)
{
    const LanguageCaptions& main = LanguageCaptionsFor(language);
    const UnitCaptions unit = UnitCaptionsFor(units, language);
    const ForwardWords& words = language == TUiLanguage::Japanese ? kJapaneseForward : kEnglishForward;
    const std::string lat(main.LabelLat), lon(main.LabelLon);
    ForwardCaptions out;
    // The row captions are the same in both modes: the first station, the line and the second
    // station.
    out.Rows = {std::string(main.LabelFirstSt), std::string(words.line), std::string(main.LabelSecondSt)};
    if (mode == ForwardMode::OnEllipsoid) {
        out.Title = words.titleOnEllipsoid;
        // The cells run row by row. The first and last rows are the same latitude, longitude and
        // altitude captions in both modes; only the middle row depends on the mode.
        out.Cells = {lat, lon, unit.LabelAlt,
                     std::string(main.LabelForwardAzi), unit.LabelElliDist, std::string(main.LabelBackAzi),
                     lat, lon, unit.LabelAlt};
    } else {
        out.Title = words.titleInSpace;
        out.Cells = {lat, lon, unit.LabelAlt,
                     std::string(words.azimuth), std::string(words.zenith), unit.LabelM2MDist,
                     lat, lon, unit.LabelAlt};
    }
    // Both list captions are taken from the main window's captions unchanged.
    out.LabelDegForm = main.LabelDegForm;
    out.LabelDistUnit = main.LabelDistUnit;
    return out;
}

}  // namespace vorkelan
