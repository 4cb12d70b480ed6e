// Writing an angle in degrees in one of the three angle formats.
#pragma once

#include <string>
#include <string_view>

#include "text/units.h"

namespace vorkelan {

// Value in degrees (any sign). Decimals: decimals of the seconds in DegMinSec;
// DecimalDegrees shows Decimals + 4 and DegDecimalMinutes Decimals + 2.
// SignChars: two characters, the first put before a non-negative value, the
// second before a negative one. Not-a-number gives the empty text.
std::string FormatAngle(double Value, int Decimals, std::string_view SignChars, TAngleFormat AngleFormatIndex);

// Appends the text of FormatAngle with the same arguments to out, using its
// spare capacity instead of a new string.
void FormatAngleTo(std::string& out, double Value, int Decimals, std::string_view SignChars,
                   TAngleFormat AngleFormatIndex);

}  // namespace vorkelan
