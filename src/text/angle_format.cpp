// Angles in degrees as fixed-layout texts: degrees-minutes-seconds, decimal
// degrees, or degrees and decimal minutes.

#include "text/angle_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "text/fixed_notation.h"

namespace vorkelan {
namespace {

constexpr std::string_view kDegreeMark = "\u00B0";
constexpr std::string_view kMinuteMark = "'";
constexpr std::string_view kSecondMark = "\"";

// More decimals than this only add zeros; the layouts stop there.
constexpr int kMaxDecimals = 100;

// Room for the longest body: ten digits of whole degrees and at most
// kMaxDecimals + 4 decimals, with the marks and the padding.
constexpr std::size_t kBodyCapacity = 256;

// A decimal input such as 31.04" is rarely exact in binary and mostly lands a
// hair below its round value, which would print as ...59.9999 carried wrong.
// Half a unit of the decimal after the last shown decimal of the seconds,
// 0.5 * 10^-(decimals + 1) / 3600 degrees, lifts it over. The constants are
// the doubles nearest to that value and are used for every format.
double NudgeDegrees(int decimals)
{
    switch (decimals) {
    case 0: return 1.388888888888889e-05;
    case 1: return 1.388888888888889e-06;
    case 2: return 1.3888888888888888e-07;
    case 3: return 1.388888888888889e-08;
    case 4: return 1.388888888888889e-09;
    case 5: return 1.3888888888888888e-10;
    default: return 0;
    }
}

// The characters of SignChars, which may be written in UTF-8: character
// `index` (0 or 1), or the empty text when there are fewer characters.
std::string_view SignCharacter(std::string_view signChars, int index)
{
    std::size_t begin = 0;
    for (int n = 0; begin < signChars.size(); ++n) {
        std::size_t end = begin + 1;
        while (end < signChars.size() && (static_cast<unsigned char>(signChars[end]) & 0xC0) == 0x80) ++end;
        if (n == index) return signChars.substr(begin, end - begin);
        begin = end;
    }
    return {};
}

// Appends text at p; returns the new end.
char* Put(char* p, std::string_view text)
{
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// A non-negative whole number filled on the left with `fill` to `width`
// characters (2 or 3).
char* PutWhole(char* p, int value, std::size_t width, char fill)
{
    if (value >= 0 && value < 100) {
        if (width == 3) *p++ = fill;
        if (value < 10) {
            *p++ = fill;
            *p++ = static_cast<char>('0' + value);
            return p;
        }
        std::memcpy(p, kDigitPairs + 2 * value, 2);
        return p + 2;
    }
    char digits[16];
    const std::size_t n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    for (std::size_t i = n; i < width; ++i) *p++ = fill;
    return Put(p, std::string_view(digits, n));
}

// Fixed notation with the point always written, filled on the left with
// `fill` until the point has `pointAt` characters before it. Returns the
// start of the number itself and the end of the text.
struct Written {
    char* number;
    char* end;
};

Written PutFixed(char* p, double magnitude, int maxSignificant, int decimals, long pointAt, char fill)
{
    const FixedDigits rounded = RoundForFixedNotation(magnitude, maxSignificant, decimals);
    // The magnitudes and decimals that reach here need far less room.
    if (FixedNotationSize(rounded, decimals, true) > kBodyCapacity / 2) return {p, p};
    for (long point = rounded.IntegerDigits(); point < pointAt; ++point) *p++ = fill;
    return {p, WriteFixedNotation(p, rounded, decimals, true)};
}

char* DegMinSec(char* p, double magnitude, int decimals)
{
    const int d = static_cast<int>(magnitude);
    const double r = (magnitude - d) * 60;
    const int m = static_cast<int>(r);
    const double s = (r - m) * 60;

    p = PutWhole(p, d, 3, ' ');
    p = Put(p, kDegreeMark);
    p = PutWhole(p, m, 2, '0');
    p = Put(p, kMinuteMark);

    // Seconds below 10 get a "0" in front, so they take Decimals + 3
    // characters like the others.
    const Written seconds = PutFixed(p, s, decimals + 3, decimals, 2, '0');
    p = seconds.end;
    if (seconds.number == p - (decimals + 3) && std::string_view(seconds.number, 3) == "60.") {
        // The nudged seconds rounded up to a full minute: show the largest
        // value of the layout instead of carrying into the minutes.
        p = Put(seconds.number, std::string_view("59.9999999").substr(0, static_cast<std::size_t>(decimals) + 3));
    }
    return Put(p, kSecondMark);
}

char* DecimalDegrees(char* p, double magnitude, int decimals)
{
    // The decimal point stands in the fourth column.
    p = PutFixed(p, magnitude, decimals + 7, decimals + 4, 3, ' ').end;
    return Put(p, kDegreeMark);
}

char* DegDecimalMinutes(char* p, double magnitude, int decimals)
{
    const int d = static_cast<int>(magnitude);
    const double r = (magnitude - d) * 60;

    p = PutWhole(p, d, 3, ' ');
    p = Put(p, kDegreeMark);
    // Minutes that round up to 60 stay 60: there is no carry into the degrees.
    p = PutFixed(p, r, decimals + 4, decimals + 2, 2, '0').end;
    return Put(p, kMinuteMark);
}

// Writes the body into body (kBodyCapacity characters); returns its end.
char* AngleBody(char* body, double magnitude, int decimals, TAngleFormat format)
{
    // Beyond 32-bit whole degrees (infinity included) there is no layout; nor
    // for a count of decimals that no double could fill.
    if (decimals < 0 || decimals > kMaxDecimals || !(magnitude < 2147483648.0)) return body;
    switch (format) {
    case TAngleFormat::DegMinSec: return DegMinSec(body, magnitude, decimals);
    case TAngleFormat::DecimalDegrees: return DecimalDegrees(body, magnitude, decimals);
    case TAngleFormat::DegDecimalMinutes: return DegDecimalMinutes(body, magnitude, decimals);
    }
    return body;
}

}  // namespace

void FormatAngleTo(std::string& out, double value, int decimals, std::string_view signChars,
                   TAngleFormat angleFormat)
{
    if (std::isnan(value)) return;
    // Negative zero is written as zero with the non-negative sign.
    const bool negative = value < 0;
    const double magnitude = std::fabs(value) + NudgeDegrees(decimals);
    char body[kBodyCapacity];
    const char* const bodyEnd = AngleBody(body, magnitude, decimals, angleFormat);
    out.append(SignCharacter(signChars, negative ? 1 : 0));
    try {
        out.append(body, static_cast<std::size_t>(bodyEnd - body));
    } catch (const std::exception&) {
        // Out of memory: the sign character stands alone.
    }
}

std::string FormatAngle(double value, int decimals, std::string_view signChars, TAngleFormat angleFormat)
{
    std::string text;
    FormatAngleTo(text, value, decimals, signChars, angleFormat);
    return text;
}

}  // namespace vorkelan
