// Fixed-point text of a double with a bounded number of significant digits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vorkelan {

// The two digits of every number from 0 to 99, "00" to "99": the digits of
// n are kDigitPairs[2n] and kDigitPairs[2n + 1].
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A magnitude rounded for fixed notation: its significant digits as text
// (at most 18, or 19 after a carry such as 999.96 → 1000.0) and the power of
// ten of the first one. No digits when the value rounds to zero.
struct FixedDigits {
    char digits[20];
    int count = 0;
    long firstPlace = 0;

    // Digits before the point: those down to the units, or the single "0" of
    // a value below 1.
    long IntegerDigits() const { return count == 0 || firstPlace < 0 ? 1 : firstPlace + 1; }

    // Writes the digits at `places` consecutive places from `fromPlace` down
    // (place 0 the units, -1 the tenths), "0" where no significant digit
    // stands; returns the end.
    char* WritePlaces(char* out, long fromPlace, long places) const
    {
        long i = firstPlace - fromPlace;  // index into digits of the first place
        if (i < 0) {
            const long zeros = std::min(-i, places);
            std::memset(out, '0', static_cast<std::size_t>(zeros));
            out += zeros;
            places -= zeros;
            i = 0;
        }
        if (places > 0 && i < count) {
            const long n = std::min(count - i, places);
            std::memcpy(out, digits + i, static_cast<std::size_t>(n));
            out += n;
            places -= n;
        }
        if (places > 0) {
            std::memset(out, '0', static_cast<std::size_t>(places));
            out += places;
        }
        return out;
    }
};

// Rounds a finite, non-negative magnitude to at most `maxSignificant`
// significant digits and at most `decimals` decimals, whichever keeps fewer
// digits. The rounding is half away from zero applied to the value's
// 18-significant-digit decimal form, so a double that lies a hair below a
// printed tie (21.42455 is stored as 21.4245499999999999829...) still rounds
// up, as a user reading the decimal value expects. Places beyond the 18-digit
// form count as zeros.
//
// The 18-digit form comes from one 64 × 64-bit product where the magnitude
// allows (about 1e-10 to 1e18, every length and angle the program writes),
// and from std::to_chars otherwise.
FixedDigits RoundForFixedNotation(double magnitude, int maxSignificant, int decimals);

// Characters that WriteFixedNotation writes for these digits.
std::size_t FixedNotationSize(const FixedDigits& rounded, int decimals, bool pointWithoutDecimals);

// Writes the rounded value with exactly `decimals` decimals into out, which
// must hold FixedNotationSize characters; returns the end of the text. No
// sign, no grouping, a single "0" before the point of a value below 1. With
// no decimals the point is written only when `pointWithoutDecimals` is set.
char* WriteFixedNotation(char* out, const FixedDigits& rounded, int decimals, bool pointWithoutDecimals);

}  // namespace vorkelan
