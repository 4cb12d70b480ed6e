#include "text/fixed_notation.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace vorkelan {
namespace {

// Significant digits of the decimal form on which rounding is decided.
constexpr int kFormDigits = 18;

}  // namespace

std::string FixedNotation(double magnitude, int maxSignificant, int decimals, bool pointWithoutDecimals)
{
    // "d.ddddddddddddddddde±xx": the correctly rounded 18-digit decimal form.
    // to_chars writes no terminating NUL; the exponent is read up to it, so
    // it must end where the form ends and not run into bytes of the buffer
    // that an earlier, longer form left behind.
    char form[40];
    char* const formEnd =
        std::to_chars(form, form + sizeof form - 1, magnitude, std::chars_format::scientific, kFormDigits - 1).ptr;
    *formEnd = '\0';
    std::string digits;
    digits.reserve(kFormDigits + 1);
    digits.push_back(form[0]);
    digits.append(form + 2, form + 1 + kFormDigits);
    // The power of ten of digits[0].
    long exponent = std::strtol(form + 2 + kFormDigits, nullptr, 10);

    // Digits kept: limited by the significant digits, by the decimals (which
    // end at 10^-decimals) and by the form itself.
    const long byDecimals = exponent + 1 + static_cast<long>(decimals);
    const long keep = std::min<long>({static_cast<long>(maxSignificant), static_cast<long>(kFormDigits), byDecimals});
    if (keep <= 0) {
        // Everything is dropped: the value rounds to 0, or up to one unit of
        // the first kept place when the dropped digit there is 5 or more.
        const bool roundsUp = keep == 0 && digits[0] >= '5';
        if (roundsUp) {
            digits.assign(1, '1');
            exponent += 1;
        } else {
            digits.clear();
        }
    } else {
        const bool roundsUp = keep < kFormDigits && digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundsUp) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                exponent += 1;
            } else {
                ++digits[i - 1];
            }
        }
    }
    if (digits.empty()) exponent = 0;

    // digits[i] stands at the place 10^(exponent - i).
    const auto digitAt = [&](long place) -> char {
        const long i = exponent - place;
        return (i >= 0 && i < static_cast<long>(digits.size())) ? digits[static_cast<std::size_t>(i)] : '0';
    };
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max(exponent, 0L)) + static_cast<std::size_t>(decimals) + 3);
    for (long place = std::max(exponent, 0L); place >= 0; --place) text.push_back(digitAt(place));
    if (decimals > 0 || pointWithoutDecimals) text.push_back('.');
    for (long place = -1; place >= -static_cast<long>(decimals); --place) text.push_back(digitAt(place));
    return text;
}

}  // namespace vorkelan
