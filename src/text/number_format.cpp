// Numbers and lengths as right-aligned texts with thousands separators.

#include "text/number_format.h"

#include <cmath>
#include <exception>

#include "text/fixed_notation.h"

namespace vorkelan {
namespace {

// Digits a double can be trusted with; further places are written as zeros.
constexpr int kSignificantDigits = 17;

// Texts are right-aligned in a field of this many characters.
constexpr std::size_t kFieldWidth = 15;

std::string plainText(double value, int decimals)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    std::string text = FixedNotation(std::fabs(value), kSignificantDigits, decimals, false);
    // A negative value that rounds to zero is written as plain zero.
    if (value < 0 && text.find_first_of("123456789") != std::string::npos) text.insert(text.begin(), '-');
    return text;
}

}  // namespace

std::string FormatNumber(double Value, int Decimals)
{
    if (Decimals < 0) return "NAN";
    try {
        std::string text = plainText(Value, Decimals);

        // P: the 1-based position of the decimal point (one past the end
        // without decimals). K allows for the "-" of a negative value, so the
        // integer digits are grouped in threes from the point and no comma
        // follows the sign. The count truncates toward zero, which leaves
        // "NAN", "INF" and "-INF" without commas.
        const long p = Decimals == 0 ? static_cast<long>(text.size()) + 1
                                     : static_cast<long>(text.size()) - Decimals;
        const long k = Value < 0 ? 3 : 2;
        const long commas = (p - k) / 3;
        // Comma J (J = 1 .. commas) becomes the character at position P - 3J,
        // that is, it goes in front of the 0-based index P - 1 - 3J of the
        // text without commas.
        const long firstComma = p - 1 - 3 * commas;
        std::string grouped;
        grouped.reserve(kFieldWidth + text.size() + static_cast<std::size_t>(commas > 0 ? commas : 0));
        for (long i = 0; i < static_cast<long>(text.size()); ++i) {
            if (commas > 0 && i >= firstComma && i < p - 1 && (p - 1 - i) % 3 == 0) grouped.push_back(',');
            grouped.push_back(text[static_cast<std::size_t>(i)]);
        }

        if (grouped.size() < kFieldWidth) grouped.insert(0, kFieldWidth - grouped.size(), ' ');
        return grouped;
    } catch (const std::exception&) {
        // Only an absurd number of decimals can exhaust memory here.
        return "NAN";
    }
}

std::string FormatLength(double metres, const TUnitState& units)
{
    return FormatNumber(metres / units.LengthUnitFactor, units.LengthUnitDecimals);
}

}  // namespace vorkelan
