// Angles in degrees as fixed-layout texts: degrees-minutes-seconds, decimal
// degrees, or degrees and decimal minutes.

#include "text/angle_format.h"

#include <cmath>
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

// A decimal input such as 31.04" is rarely exact in binary and mostly lands a
// hair below its round value, which would print as ...59.9999 carried wrong.
// Half a unit of the decimal after the last shown decimal of the seconds,
// 0.5 * 10^-(decimals + 1) / 3600 degrees, lifts it over. The constants are
// the doubles nearest to that value and are used for every format.
double nudgeDegrees(int decimals)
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
std::string_view signCharacter(std::string_view signChars, int index)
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

// Whole degrees right-aligned in three columns.
std::string degreesText(int degrees)
{
    std::string text = std::to_string(degrees);
    if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
    return text;
}

std::string degMinSec(double magnitude, int decimals)
{
    const int d = static_cast<int>(magnitude);
    const double r = (magnitude - d) * 60;
    const int m = static_cast<int>(r);
    const double s = (r - m) * 60;

    std::string minutes = std::to_string(m);
    if (minutes.size() == 1) minutes.insert(0, 1, '0');

    const std::size_t secondsWidth = static_cast<std::size_t>(decimals) + 3;
    std::string seconds = FixedNotation(s, decimals + 3, decimals, true);
    if (seconds.size() < secondsWidth) {
        seconds.insert(0, 1, '0');
    } else if (seconds.starts_with("60.")) {
        // The nudged seconds rounded up to a full minute: show the largest
        // value of the layout instead of carrying into the minutes.
        seconds = std::string_view("59.9999999").substr(0, secondsWidth);
    }

    std::string body = degreesText(d);
    body += kDegreeMark;
    body += minutes;
    body += kMinuteMark;
    body += seconds;
    body += kSecondMark;
    return body;
}

std::string decimalDegrees(double magnitude, int decimals)
{
    std::string body = FixedNotation(magnitude, decimals + 7, decimals + 4, true);
    body += kDegreeMark;
    // The decimal point stands in the fourth column.
    const std::size_t point = body.find('.');
    if (point != std::string::npos && point < 3) body.insert(0, 3 - point, ' ');
    return body;
}

std::string degDecimalMinutes(double magnitude, int decimals)
{
    const int d = static_cast<int>(magnitude);
    const double r = (magnitude - d) * 60;
    // Minutes that round up to 60 stay 60: there is no carry into the degrees.
    std::string minutes = FixedNotation(r, decimals + 4, decimals + 2, true);
    const std::size_t point = minutes.find('.');
    if (point != std::string::npos && point < 2) minutes.insert(0, 2 - point, '0');

    std::string body = degreesText(d);
    body += kDegreeMark;
    body += minutes;
    body += kMinuteMark;
    return body;
}

std::string angleBody(double magnitude, int decimals, TAngleFormat format)
{
    // Beyond 32-bit whole degrees (infinity included) there is no layout; nor
    // for a count of decimals that no double could fill.
    if (decimals < 0 || decimals > kMaxDecimals || !(magnitude < 2147483648.0)) return {};
    switch (format) {
    case TAngleFormat::DegMinSec: return degMinSec(magnitude, decimals);
    case TAngleFormat::DecimalDegrees: return decimalDegrees(magnitude, decimals);
    case TAngleFormat::DegDecimalMinutes: return degDecimalMinutes(magnitude, decimals);
    }
    return {};
}

}  // namespace

std::string FormatAngle(double Value, int Decimals, std::string_view SignChars, TAngleFormat AngleFormatIndex)
{
    if (std::isnan(Value)) return {};
    // Negative zero is written as zero with the non-negative sign.
    const bool negative = Value < 0;
    std::string text(signCharacter(SignChars, negative ? 1 : 0));
    try {
        const double magnitude = std::fabs(Value) + nudgeDegrees(Decimals);
        text += angleBody(magnitude, Decimals, AngleFormatIndex);
    } catch (const std::exception&) {
        // Out of memory: the sign character stands alone.
    }
    return text;
}

}  // namespace vorkelan
