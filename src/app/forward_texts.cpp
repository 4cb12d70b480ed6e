#include "app/forward_texts.h"

#include <charconv>

#include "text/ascii.h"

namespace vorkelan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The shortest decimal text that reads back as x (to_chars' round-trip
// form, e.g. "35.71006123456789", "-1e-05").
std::string shortestText(double x)
{
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, x).ptr);
}

}  // namespace

std::string BuildForwardSummary(std::string_view title, const std::array<ForwardSummaryRow, kForwardRows>& rows)
{
    std::string out(title);
    out += kLineEnd;
    for (const ForwardSummaryRow& row : rows) {
        out += row.Caption;
        out += ':';
        out += kLineEnd;
        for (std::size_t i = 0; i < kForwardColumns; ++i) {
            out += "  ";
            out += row.BoxCaptions[i];
            out += "= ";
            out += trimBlanks(row.BoxTexts[i]);
            out += kLineEnd;
        }
    }
    return out;
}

StationTexts MainWindowTexts(const StationHandOver& line, const TUnitState& units)
{
    // Heights in what the main window reads them in.
    const auto height = [&units](double metres) { return shortestText(units.TypedHeight(metres)); };
    return {line.Lat1, line.Lon1, height(line.Alt1M),
            shortestText(line.Lat2Deg), shortestText(line.Lon2Deg), height(line.Alt2M)};
}

}  // namespace vorkelan
