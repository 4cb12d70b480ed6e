// Numbers and lengths as right-aligned texts with thousands separators.

#include "text/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string_view>

#include "text/fixed_notation.h"

namespace vorkelan {
namespace {

// Digits a double can be trusted with; further places are written as zeros.
constexpr int kSignificantDigits = 17;

// Texts are right-aligned in a field of this many characters.
constexpr std::size_t kFieldWidth = 15;

// "NAN", "INF" or "-INF", right-aligned.
void AppendSpecial(std::string& out, std::string_view text)
{
    if (text.size() < kFieldWidth) out.append(kFieldWidth - text.size(), ' ');
    out.append(text);
}

// Appends the text to out, written in place. Throws only when out cannot grow.
void AppendNumber(std::string& out, double value, int decimals)
{
    if (decimals < 0) {
        out.append("NAN");
        return;
    }
    if (std::isnan(value)) return AppendSpecial(out, "NAN");
    if (std::isinf(value)) return AppendSpecial(out, value < 0 ? "-INF" : "INF");

    const FixedDigits rounded = RoundForFixedNotation(std::fabs(value), kSignificantDigits, decimals);
    // A negative value that rounds to zero is written as plain zero.
    const bool minus = value < 0 && rounded.count > 0;
    const long integerDigits = rounded.IntegerDigits();
    const long size = (minus ? 1 : 0) + integerDigits + (decimals > 0 ? 1 + static_cast<long>(decimals) : 0);

    // P: the 1-based position of the decimal point (one past the end without
    // decimals). K allows for the "-" of a negative value, so that the count
    // of commas is that of the full groups of three integer digits counted
    // from the point, less one when they fill the integer part; no comma
    // follows the sign. Comma J (J = 1 .. commas) stands at position P - 3J,
    // so the integer part is written as a group of one to three digits and
    // then `commas` groups of three, each after a comma.
    const long p = decimals == 0 ? size + 1 : size - decimals;
    const long k = value < 0 ? 3 : 2;
    const long commas = std::max((p - k) / 3, 0L);
    const std::size_t grouped = static_cast<std::size_t>(size + commas);
    const std::size_t pad = grouped < kFieldWidth ? kFieldWidth - grouped : 0;

    const std::size_t start = out.size();
    out.resize(start + pad + grouped);
    char* w = out.data() + start;
    std::memset(w, ' ', pad);
    w += pad;
    if (minus) *w++ = '-';
    const long leading = integerDigits - 3 * commas;
    long place = integerDigits - 1;
    w = rounded.WritePlaces(w, place, leading);
    place -= leading;
    for (long j = 0; j < commas; ++j) {
        *w++ = ',';
        w = rounded.WritePlaces(w, place, 3);
        place -= 3;
    }
    if (decimals > 0) {
        *w++ = '.';
        rounded.WritePlaces(w, -1, decimals);
    }
}

}  // namespace

std::string FormatNumber(double value, int decimals)
{
    std::string text;
    try {
        AppendNumber(text, value, decimals);
    } catch (const std::exception&) {
        // Only an absurd number of decimals can exhaust memory here.
        return "NAN";
    }
    return text;
}

void FormatNumberTo(std::string& out, double value, int decimals)
{
    const std::size_t start = out.size();
    try {
        AppendNumber(out, value, decimals);
    } catch (const std::exception&) {
        out.resize(start);
        out.append("NAN");
    }
}

std::string FormatLength(double metres, const UnitState& units)
{
    return FormatNumber(metres / units.LengthUnitFactor, units.LengthUnitDecimals);
}

void FormatLengthTo(std::string& out, double metres, const UnitState& units)
{
    FormatNumberTo(out, metres / units.LengthUnitFactor, units.LengthUnitDecimals);
}

}  // namespace vorkelan
