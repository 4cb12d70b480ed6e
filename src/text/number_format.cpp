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

// Appends the text to out in place: the plain fixed-point text is written at
// the end of the field, then its integer digits are moved to the left over
// the room left for the commas, which are put in on the way. Throws only when
// out cannot grow.
void appendNumber(std::string& out, double value, int decimals)
{
    if (decimals < 0) {
        out.append("NAN");
        return;
    }

    std::string_view special;
    TFixedDigits rounded;
    bool minus = false;
    std::size_t plainSize;
    if (std::isnan(value)) {
        special = "NAN";
    } else if (std::isinf(value)) {
        special = value < 0 ? "-INF" : "INF";
    }
    if (!special.empty()) {
        plainSize = special.size();
    } else {
        rounded = RoundForFixedNotation(std::fabs(value), kSignificantDigits, decimals);
        // A negative value that rounds to zero is written as plain zero.
        minus = value < 0 && rounded.digits != 0;
        plainSize = (minus ? 1 : 0) + FixedNotationSize(rounded, decimals, false);
    }

    // P: the 1-based position of the decimal point (one past the end without
    // decimals). K allows for the "-" of a negative value, so the integer
    // digits are grouped in threes from the point and no comma follows the
    // sign. The count truncates toward zero, which leaves "NAN", "INF" and
    // "-INF" without commas.
    const long size = static_cast<long>(plainSize);
    const long p = decimals == 0 ? size + 1 : size - decimals;
    const long k = value < 0 ? 3 : 2;
    const long commas = std::max((p - k) / 3, 0L);
    const std::size_t grouped = plainSize + static_cast<std::size_t>(commas);
    const std::size_t pad = grouped < kFieldWidth ? kFieldWidth - grouped : 0;

    const std::size_t start = out.size();
    out.resize(start + pad + grouped);
    char* const field = out.data() + start;
    std::fill_n(field, pad, ' ');
    char* const plain = field + pad + commas;
    if (!special.empty()) {
        std::memcpy(plain, special.data(), special.size());
    } else {
        char* w = plain;
        if (minus) *w++ = '-';
        WriteFixedNotation(w, rounded, decimals, false);
    }

    // Comma J (J = 1 .. commas) becomes the character at position P - 3J,
    // that is, it goes in front of the 0-based index P - 1 - 3J of the text
    // without commas. The writer never passes the reader.
    if (commas > 0) {
        const long firstComma = p - 1 - 3 * commas;
        char* w = field + pad;
        for (long i = 0; i < size; ++i) {
            if (i >= firstComma && i < p - 1 && (p - 1 - i) % 3 == 0) *w++ = ',';
            *w++ = plain[i];
        }
    }
}

}  // namespace

std::string FormatNumber(double Value, int Decimals)
{
    std::string text;
    try {
        appendNumber(text, Value, Decimals);
    } catch (const std::exception&) {
        // Only an absurd number of decimals can exhaust memory here.
        return "NAN";
    }
    return text;
}

void FormatNumberTo(std::string& out, double Value, int Decimals)
{
    const std::size_t start = out.size();
    try {
        appendNumber(out, Value, Decimals);
    } catch (const std::exception&) {
        out.resize(start);
        out.append("NAN");
    }
}

std::string FormatLength(double metres, const TUnitState& units)
{
    return FormatNumber(metres / units.LengthUnitFactor, units.LengthUnitDecimals);
}

void FormatLengthTo(std::string& out, double metres, const TUnitState& units)
{
    FormatNumberTo(out, metres / units.LengthUnitFactor, units.LengthUnitDecimals);
}

}  // namespace vorkelan
