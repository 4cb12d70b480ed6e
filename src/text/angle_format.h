// Writing an angle in degrees in one of the three angle formats.
#pragma once

#include <string>
#include <string_view>

#include "text/units.h"

namespace vorkelan {

// value in degrees (any sign). decimals: decimals of the seconds in
// DegMinSec; DecimalDegrees shows decimals + 4 and DegDecimalMinutes
// decimals + 2. signChars: two characters, the first put before a non-negative value, the
// second before a negative one. Not-a-number gives the empty text.
std::string FormatAngle(double value, int decimals, std::string_view signChars, TAngleFormat angleFormat);

// Appends the text of FormatAngle with the same arguments to out, using its
// spare capacity instead of a new string.
void FormatAngleTo(std::string& out, double value, int decimals, std::string_view signChars,
                   TAngleFormat angleFormat);

}  // namespace vorkelan
