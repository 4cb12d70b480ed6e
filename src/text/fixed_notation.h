// Fixed-point text of a double with a bounded number of significant digits.
#pragma once

#include <string>

namespace vorkelan {

// Writes a finite, non-negative magnitude with exactly `decimals` decimals
// after rounding it to at most `maxSignificant` significant digits and at most
// `decimals` decimals, whichever keeps fewer digits. The rounding is half away
// from zero applied to the value's 18-significant-digit decimal form, so a
// double that lies a hair below a printed tie (21.42455 is stored as
// 21.4245499999999999829...) still rounds up, as a user reading the decimal
// value expects. No sign, no grouping, a single "0" before the point of a
// value below 1. With no decimals the point is written only when
// `pointWithoutDecimals` is set. Positions beyond the 18-digit form are zeros.
std::string FixedNotation(double magnitude, int maxSignificant, int decimals, bool pointWithoutDecimals);

}  // namespace vorkelan
