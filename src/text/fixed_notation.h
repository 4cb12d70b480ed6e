// Fixed-point text of a double with a bounded number of significant digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorkelan {

// A magnitude rounded for fixed notation: the value digits · 10^lastPlace,
// where digits holds at most 18 significant digits (19 after a carry such as
// 999.96 → 1000.0). digits is 0 when the value rounds to zero.
struct TFixedDigits {
    std::uint64_t digits = 0;
    long lastPlace = 0;
};

// Rounds a finite, non-negative magnitude to at most `maxSignificant`
// significant digits and at most `decimals` decimals, whichever keeps fewer
// digits. The rounding is half away from zero applied to the value's
// 18-significant-digit decimal form, so a double that lies a hair below a
// printed tie (21.42455 is stored as 21.4245499999999999829...) still rounds
// up, as a user reading the decimal value expects. Places beyond the 18-digit
// form count as zeros.
TFixedDigits RoundForFixedNotation(double magnitude, int maxSignificant, int decimals);

// Characters that WriteFixedNotation writes for these digits.
std::size_t FixedNotationSize(const TFixedDigits& rounded, int decimals, bool pointWithoutDecimals);

// Writes the rounded value with exactly `decimals` decimals into out, which
// must hold FixedNotationSize characters; returns the end of the text. No
// sign, no grouping, a single "0" before the point of a value below 1. With
// no decimals the point is written only when `pointWithoutDecimals` is set.
char* WriteFixedNotation(char* out, const TFixedDigits& rounded, int decimals, bool pointWithoutDecimals);

// The two steps above as one text.
std::string FixedNotation(double magnitude, int maxSignificant, int decimals, bool pointWithoutDecimals);

}  // namespace vorkelan
