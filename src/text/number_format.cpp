#include "text/number_format.h"

namespace vorkelan {

std::string FormatNumber(double, int) { return "NAN"; }
std::string FormatLength(double metres, const TUnitState& units)
{
    return FormatNumber(metres / units.LengthUnitFactor, units.LengthUnitDecimals);
}

}  // namespace vorkelan
