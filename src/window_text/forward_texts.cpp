#include "window_text/forward_texts.h"

#include <charconv>

#include "text/ascii.h"
#include "window_text/captions.h"

namespace vorkelan {
namespace {

// What the forward windows add to the main window's captions.
struct ForwardWords {
    std::string_view titleOnEllipsoid, titleInSpace;
    std::string_view line;  // the row of the azimuth and the distance
    std::string_view azimuth, zenith;
};
constexpr ForwardWords kEnglishForward{"Forward along the ellipsoid", "Forward in space", "Line", "Azimuth",
                                       "Zenith distance"};
constexpr ForwardWords kJapaneseForward{"楕円体沿いの順算", "空間の順算", "測線", "方位角", "天頂距離"};

constexpr std::string_view kLineEnd = "\r\n";

// The shortest decimal text that reads back as x (to_chars' round-trip
// form, e.g. "35.71006123456789", "-1e-05").
std::string ShortestText(double x)
{
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, x).ptr);
}

}  // namespace

ForwardCaptions ForwardCaptionsFor(CalculationKind kind, const UnitState& units, TUiLanguage language)
{
    const LanguageCaptions& main = LanguageCaptionsFor(language);
    const UnitCaptions unit = UnitCaptionsFor(units, language);
    const ForwardWords& words = language == TUiLanguage::Japanese ? kJapaneseForward : kEnglishForward;
    const std::string lat(main.LabelLat), lon(main.LabelLon);
    ForwardCaptions out;
    out.rows = {std::string(main.LabelFirstSt), std::string(words.line), std::string(main.LabelSecondSt)};
    if (kind == CalculationKind::ForwardOnEllipsoid) {
        out.title = words.titleOnEllipsoid;
        out.cells = {lat, lon, unit.LabelAlt,
                     std::string(main.LabelForwardAzi), unit.LabelElliDist, std::string(main.LabelBackAzi),
                     lat, lon, unit.LabelAlt};
    } else {
        out.title = words.titleInSpace;
        out.cells = {lat, lon, unit.LabelAlt,
                     std::string(words.azimuth), std::string(words.zenith), unit.LabelM2MDist,
                     lat, lon, unit.LabelAlt};
    }
    out.LabelDegForm = main.LabelDegForm;
    out.LabelDistUnit = main.LabelDistUnit;
    return out;
}

std::string BuildForwardSummary(std::string_view title, const std::array<ForwardSummaryRow, kForwardRows>& rows)
{
    std::string out(title);
    out += kLineEnd;
    for (const ForwardSummaryRow& row : rows) {
        out += row.caption;
        out += ':';
        out += kLineEnd;
        for (std::size_t i = 0; i < kForwardColumns; ++i) {
            out += "  ";
            out += row.boxCaptions[i];
            out += "= ";
            out += TrimBlanks(row.boxTexts[i]);
            out += kLineEnd;
        }
    }
    return out;
}

StationTexts MainWindowTexts(const StationHandOver& line, const UnitState& units)
{
    // Heights in what the main window reads them in.
    const auto height = [&units](double metres) { return ShortestText(units.TypedHeight(metres)); };
    return {line.lat1Text, line.lon1Text, height(line.alt1M),
            ShortestText(line.lat2Deg), ShortestText(line.lon2Deg), height(line.alt2M)};
}

}  // namespace vorkelan
