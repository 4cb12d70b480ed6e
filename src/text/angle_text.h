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
// minutes seconds with any separators, hemisphere letters, words or signs
// before or after) as signed decimal degrees, north and east positive.
// Not-a-number when the text holds no readable angle. No range is checked:
// a latitude of 95 is read as 95.
//
// The hemisphere marks are the letters N, S, E and W (either case) and the
// words 北緯 or 北, 南緯 or 南, 東経 or 東, 西経 or 西: S, W, 南 and 西 make
// the angle negative, as "-" does. A letter sets the sign without ending a
// number ("35S39" is one number); a word, like every other character above
// U+007F, also separates numbers.
double ParseAngleText(std::string_view text);

// What an angle text was read as: the degrees of ParseAngleText and which
// kinds of hemisphere mark set its sign, so that a caller can refuse a
// latitude typed with E or W, or a longitude with N or S.
struct AngleReading {
    double deg;
    bool northSouth;  // N, S, 北 or 南 was read as a mark
    bool eastWest;    // E, W, 東 or 西 was read as a mark (not the "e" of an exponent)
};
AngleReading ReadAngleText(std::string_view text);

// A plain decimal number ("12.5", "-2.5e3"); nothing for an empty, blank or
// unreadable text.
std::optional<double> ReadNumberText(std::string_view text);

// A height as a box holds it: 0 for an empty or blank text, else the plain
// number; nothing for a text that is not one ("25 m", "1O0", full-width
// digits).
std::optional<double> ReadHeightText(std::string_view text);

}  // namespace vorkelan
