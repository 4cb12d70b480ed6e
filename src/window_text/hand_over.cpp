/*
 * Turns a hand-over line into the main window's six box texts, each number in its shortest form
 * that reads back exactly.
 */
#include "window_text/hand_over.h"

#include <charconv>

namespace vorkelan {

std::string ShortestDecimalText(double x)
{
    char digits[32];
    // std::to_chars without a format gives the shortest round-trip text, and ptr marks where it
    // ends.
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, x).ptr);
}

StationTexts MainWindowTexts(const StationHandOver& line, const UnitState& units)
{
    // Heights in what the main window reads them in.
    const auto height = [&units](double metres) { return ShortestDecimalText(units.TypedHeight(metres)); };
    return {line.lat1Text, line.lon1Text, height(line.alt1M),
            ShortestDecimalText(line.lat2Deg), ShortestDecimalText(line.lon2Deg), height(line.alt2M)};
}

}  // namespace vorkelan
