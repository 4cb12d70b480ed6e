/*
 * Assembles the forward windows' captions from the main window's language and unit captions plus a
 * few words of their own. It also turns a window's three rows of shown boxes into the common box
 * summary.
 */
#include "window_text/forward_texts.h"

#include "window_text/box_summary.h"
#include "window_text/captions.h"
#include "window_text/csv_file_texts.h"

namespace vorkelan {
namespace {

// What the forward windows add to the main window's captions.
struct ForwardWords {
    std::string_view line;  // the row of the azimuth and the distance
    std::string_view azimuth, zenith;
};
constexpr ForwardWords kEnglishForward{"Line", "Azimuth", "Zenith distance"};
constexpr ForwardWords kJapaneseForward{"測線", "方位角", "天頂距離"};

}  // namespace

ForwardCaptions ForwardCaptionsFor(CalculationKind kind, const UnitState& units, TUiLanguage language)
{
    const LanguageCaptions& main = LanguageCaptionsFor(language);
    const UnitCaptions unit = UnitCaptionsFor(units, language);
    const ForwardWords& words = language == TUiLanguage::Japanese ? kJapaneseForward : kEnglishForward;
    const std::string lat(main.LabelLat), lon(main.LabelLon);
    ForwardCaptions out;
    out.rows = {std::string(main.LabelFirstSt), std::string(words.line), std::string(main.LabelSecondSt)};
    // The title is the same name the CSV dialogs give the calculation.
    out.title = CsvCalculationName(kind, language);
    // Any kind other than ForwardOnEllipsoid gets the in-space middle row; the origin and
    // destination rows are the same in both.
    if (kind == CalculationKind::ForwardOnEllipsoid) {
        out.cells = {lat, lon, unit.LabelAlt,
                     std::string(main.LabelForwardAzi), unit.LabelElliDist, std::string(main.LabelBackAzi),
                     lat, lon, unit.LabelAlt};
    } else {
        out.cells = {lat, lon, unit.LabelAlt,
                     std::string(words.azimuth), std::string(words.zenith), unit.LabelM2MDist,
                     lat, lon, unit.LabelAlt};
    }
    // The two list captions are the main window's own.
    out.LabelDegForm = main.LabelDegForm;
    out.LabelDistUnit = main.LabelDistUnit;
    return out;
}

std::string BuildForwardSummary(std::string_view title, const std::array<ForwardSummaryRow, kForwardRows>& rows)
{
    // SummaryBox and SummaryRow only view their texts, so the boxes are kept in local arrays that
    // outlive the call below, and the views point into the strings of rows.
    std::array<std::array<SummaryBox, kForwardColumns>, kForwardRows> boxes;
    std::array<SummaryRow, kForwardRows> summaryRows;
    for (std::size_t row = 0; row < kForwardRows; ++row) {
        for (std::size_t i = 0; i < kForwardColumns; ++i)
            boxes[row][i] = {rows[row].boxCaptions[i], rows[row].boxTexts[i]};
        summaryRows[row] = {rows[row].caption, boxes[row]};
    }
    return BuildBoxSummary(title, summaryRows);
}

}  // namespace vorkelan
