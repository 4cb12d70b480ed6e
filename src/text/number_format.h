// Writing numbers and lengths as right-aligned texts with thousands separators.
#pragma once

#include <string>

#include "text/units.h"

namespace vorkelan {

// Fixed notation with `decimals` decimals, "," between thousands, padded on the
// left with spaces to at least 15 characters; "NAN", "INF", "-INF" for the
// special values. Ties go away from zero, decided on the 18-significant-digit
// decimal form of the value.
std::string FormatNumber(double value, int decimals);

// Appends the text of FormatNumber(value, decimals) to out, using its spare
// capacity instead of a new string.
void FormatNumberTo(std::string& out, double value, int decimals);

// A length in metres in the unit in force: FormatNumber(metres / factor, decimals).
std::string FormatLength(double metres, const UnitState& units);

// Appends the text of FormatLength(metres, units) to out.
void FormatLengthTo(std::string& out, double metres, const UnitState& units);

}  // namespace vorkelan
