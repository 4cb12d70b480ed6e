// The fast number and angle writers against slow references built on the C
// library's "%.17e", over doubles of every size: the 18-digit decimal form
// worked out in 128-bit integers, the rounding to the kept digits, the carry
// that adds a digit, the thousands separators and the angle layouts.
#include "text/fixed_notation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "text/angle_format.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

// Fixed notation as described: the 18-significant-digit form, at most
// maxSignificant digits and `decimals` decimals kept, half away from zero.
std::string referenceFixed(double x, int maxSignificant, int decimals, bool point)
{
    // Reads the C library's 18 significant digits: form[0] is the first digit, form+2 the 17 after
    // the point, form+20 the signed exponent after the 'e'.
    char form[64];
    std::snprintf(form, sizeof form, "%.17e", x);
    std::string digits = std::string(1, form[0]) + std::string(form + 2, 17);
    long exponent = std::strtol(form + 20, nullptr, 10);
    // Digits kept, counted from the leading digit down to place -decimals, and never more than the
    // 18 the form holds. For 123.456 with 1 decimal, exponent 2 gives 2+1+1 = 4 digits, "1234",
    // and the next digit '5' rounds that to "1235".
    const long keep = std::min<long>({maxSignificant, 18, exponent + 1 + decimals});
    // With no digit kept, the value rounds to zero or to one unit at the next higher place. For
    // 0.006 with 2 decimals, keep is -3+1+2 = 0 and the leading '6' gives "1" at place -2, that is
    // 0.01.
    if (keep <= 0) {
        digits = keep == 0 && digits[0] >= '5' ? "1" : "";
        exponent += 1;
    } else {
        // At 18 kept digits there is no digit past the form to round on.
        const bool up = keep < 18 && digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(0, "1");
                exponent += 1;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // A result with no digits is written as a single "0" before any point.
    if (digits.empty()) exponent = 0;
    // The digit at a decimal place (0 for units, -1 for tenths); places outside the kept digits
    // read as '0'.
    const auto at = [&](long place) {
        const long i = exponent - place;
        return i >= 0 && i < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    };
    std::string text;
    // Values below 1 still get one integer digit.
    for (long place = std::max(exponent, 0L); place >= 0; --place) text += at(place);
    if (decimals > 0 || point) text += '.';
    for (long place = -1; place >= -decimals; --place) text += at(place);
    return text;
}

// The rounding and the writing as the number and angle writers put them
// together.
std::string fixedNotation(double magnitude, int maxSignificant, int decimals, bool point)
{
    // Rounds once, sizes the string with FixedNotationSize, then has WriteFixedNotation fill it.
    const FixedDigits rounded = RoundForFixedNotation(magnitude, maxSignificant, decimals);
    std::string text(FixedNotationSize(rounded, decimals, point), '\0');
    WriteFixedNotation(text.data(), rounded, decimals, point);
    return text;
}

std::string padded(std::string text, std::size_t width, char fill)
{
    // Text already at or past the width is left whole.
    if (text.size() < width) text.insert(0, width - text.size(), fill);
    return text;
}

std::string referenceNumber(double value, int decimals)
{
    if (std::isnan(value)) return padded("NAN", 15, ' ');
    if (std::isinf(value)) return padded(value < 0 ? "-INF" : "INF", 15, ' ');
    // At most 17 significant digits, and no point when decimals is 0.
    const std::string plain = referenceFixed(std::fabs(value), 17, decimals, false);
    // Without a point, find gives npos, so the whole text is the integer part.
    const std::size_t point = std::min(plain.find('.'), plain.size());
    std::string grouped = plain.substr(point);
    for (std::size_t n = 0; n < point; ++n) {
        // Walks the integer digits from the right, with a comma before every third: "1234567.5"
        // becomes "1,234,567.5".
        if (n > 0 && n % 3 == 0) grouped.insert(0, 1, ',');
        grouped.insert(0, 1, plain[point - 1 - n]);
    }
    // A value that rounds to all zeros loses its sign: -0.004 with 2 decimals is "0.00".
    const bool minus = value < 0 && plain.find_first_of("123456789") != std::string::npos;
    return padded((minus ? "-" : "") + grouped, 15, ' ');
}

std::string referenceAngle(double value, int decimals, TAngleFormat format)
{
    if (std::isnan(value)) return "";
    // -0.0 is not below zero and takes "+".
    const std::string sign = value < 0 ? "-" : "+";
    const double nudge[] = {1.388888888888889e-05, 1.388888888888889e-06, 1.3888888888888888e-07,
                            1.388888888888889e-08, 1.388888888888889e-09, 1.3888888888888888e-10};
    // A value from the table is added only for 0 to 5 decimals.
    const double magnitude = std::fabs(value) + (decimals >= 0 && decimals <= 5 ? nudge[decimals] : 0);
    const int d = static_cast<int>(magnitude);
    const double r = (magnitude - d) * 60;
    const std::string degrees = padded(std::to_string(d), 3, ' ');
    if (format == TAngleFormat::DecimalDegrees) {
        // Pads the integer part with blanks to three characters: "5.1234" becomes "  5.1234"; a
        // point past the third character adds nothing.
        const std::string text = referenceFixed(magnitude, decimals + 7, decimals + 4, true);
        return sign + padded(text, text.size() + 3 - std::min<std::size_t>(text.find('.'), 3), ' ') + "°";
    }
    if (format == TAngleFormat::DegDecimalMinutes) {
        const std::string minutes = referenceFixed(r, decimals + 4, decimals + 2, true);
        // Minutes are zero-padded to two integer digits, so "5.25" becomes "05.25".
        return sign + degrees + "°" + padded(minutes, minutes.size() + 2 - std::min<std::size_t>(minutes.find('.'), 2), '0') + "'";
    }
    const int m = static_cast<int>(r);
    std::string seconds = referenceFixed((r - m) * 60, decimals + 3, decimals, true);
    // A seconds text one character short has a single integer digit: with 2 decimals, "5.50"
    // becomes "05.50".
    if (seconds.size() < static_cast<std::size_t>(decimals) + 3) {
        seconds.insert(0, "0");
    } else if (seconds.rfind("60.", 0) == 0) {
        seconds = std::string("59.9999999").substr(0, static_cast<std::size_t>(decimals) + 3);
    }
    return sign + degrees + "°" + padded(std::to_string(m), 2, '0') + "'" + seconds + "\"";
}

// Doubles of every kind the writers meet: any bit pattern, lengths and
// coordinate differences, angles, values on and a hair off decimal ties,
// powers of ten and their neighbours (where the first digit changes place),
// and magnitudes outside the range of the integer path.
class Doubles {
public:
    double next()
    {
        // Draws one of seven kinds, each equally likely.
        switch (rng_() % 7) {
        case 0: {
            const std::uint64_t bits = rng_();
            double v;
            std::memcpy(&v, &bits, sizeof v);
            // Random bit patterns that are infinite or NaN become 0.5.
            return std::isfinite(v) ? v : 0.5;
        }
        case 1: return uniform(-7e6, 7e6);
        case 2: return std::ldexp(uniform(-1, 1), static_cast<int>(rng_() % 60) - 40);
        case 3: return uniform(-400, 400);
        case 4: {
            // An integer from -1e9 to 1e9 plus one half, scaled down by 10^0 to 10^11: 1000000123
            // and 10^2 give 1.235. It is then moved by -1, 0 or +1 ulp.
            const double tie = (static_cast<double>(rng_() % 2000000001) - 1e9 + 0.5) / std::pow(10.0, rng_() % 12);
            return offBy(tie, static_cast<int>(rng_() % 3) - 1);
        }
        // Powers of ten from 1e-20 to 1e29, also moved by up to one ulp.
        case 5: return offBy(std::pow(10.0, static_cast<int>(rng_() % 50) - 20), static_cast<int>(rng_() % 3) - 1);
        // Magnitudes with binary exponents from 60 to 259 or from -300 to -101.
        default: return std::ldexp(uniform(-1, 1), static_cast<int>(rng_() % 200) + (rng_() % 2 ? 60 : -300));
        }
    }

    // A number from 0 to n-1.
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    static double offBy(double v, int ulps)
    {
        for (; ulps > 0; --ulps) v = std::nextafter(v, HUGE_VAL);
        for (; ulps < 0; ++ulps) v = std::nextafter(v, -HUGE_VAL);
        return v;
    }

    // A fixed seed, so every run draws the same sequence.
    std::mt19937_64 rng_{20240611};
};

TEST(FixedNotation, MatchesTheDecimalFormOfTheCLibrary)
{
    Doubles doubles;
    for (int n = 0; n < 100000; ++n) {
        const double x = std::fabs(doubles.next());
        // -1 to 20 significant digits, so counts of zero and below are tested too.
        const int significant = doubles.below(22) - 1;
        const int decimals = doubles.below(25);
        const bool point = doubles.below(2) == 0;
        ASSERT_EQ(fixedNotation(x, significant, decimals, point), referenceFixed(x, significant, decimals, point))
            << "x = " << std::hexfloat << x << std::defaultfloat << ", significant " << significant << ", decimals "
            << decimals;
    }
}

TEST(FormatNumber, MatchesTheReferenceOverRandomDoubles)
{
    Doubles doubles;
    std::string appended;
    for (int n = 0; n < 100000; ++n) {
        const double x = doubles.next();
        // Mostly 0 to 7 decimals, and one draw in ten 0 to 39.
        const int decimals = doubles.below(10) == 0 ? doubles.below(40) : doubles.below(8);
        const std::string expected = referenceNumber(x, decimals);
        ASSERT_EQ(FormatNumber(x, decimals), expected) << std::hexfloat << x << ", decimals " << decimals;
        // The "ab" prefix checks that FormatNumberTo appends rather than overwrites.
        appended.assign("ab");
        FormatNumberTo(appended, x, decimals);
        ASSERT_EQ(appended, "ab" + expected);
    }
}

TEST(FormatAngle, MatchesTheReferenceOverRandomDoubles)
{
    Doubles doubles;
    std::string appended;
    for (int n = 0; n < 100000; ++n) {
        // One draw in four keeps its full size; the rest are folded into (-2000, 2000).
        const double x = doubles.below(4) == 0 ? doubles.next() : std::fmod(doubles.next(), 2000.0);
        const int decimals = doubles.below(8);
        // Keeps the degrees inside the range of int for the cast in referenceAngle.
        if (!(std::fabs(x) < 2e9)) continue;
        for (const auto format :
             {TAngleFormat::DegMinSec, TAngleFormat::DecimalDegrees, TAngleFormat::DegDecimalMinutes}) {
            const std::string expected = referenceAngle(x, decimals, format);
            ASSERT_EQ(FormatAngle(x, decimals, "+-", format), expected)
                << std::hexfloat << x << ", decimals " << decimals;
            appended.assign("ab");
            FormatAngleTo(appended, x, decimals, "+-", format);
            ASSERT_EQ(appended, "ab" + expected);
        }
    }
}

}  // namespace
}  // namespace vorkelan
