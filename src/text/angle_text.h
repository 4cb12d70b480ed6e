// Reading what a user typed into the coordinate and height boxes.
//
// Texts are UTF-8. Only characters up to U+00FF can be marks or digits; every
// other character (Japanese characters, primes, full-width forms) separates
// numbers. None of these functions throws.
#pragma once

#include <optional>
#include <string_view>

namespace vorkelan {

// A latitude or longitude in any accepted notation (decimal degrees, degrees
// minutes seconds with any separators, hemisphere letters or signs before or
// after) as signed decimal degrees, north and east positive. Not-a-number when
// the text holds no readable angle.
double ParseAngleText(std::string_view text);

// A plain decimal number ("12.5", "-2.5e3"); 0 for an empty or unreadable text.
double ParseNumberText(std::string_view text);

// The same reading for a field where an unreadable text is an error rather
// than 0: nothing for an empty, blank or unreadable text.
std::optional<double> ReadNumberText(std::string_view text);

}  // namespace vorkelan
