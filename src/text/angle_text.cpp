// Reading coordinates and heights typed by the user.
//
// The texts are UTF-8 and are scanned byte by byte. That is the same as
// scanning characters: every mark, digit and blank is an ASCII character, and
// every character above U+007F (each byte of its multi-byte UTF-8 sequence is
// 0x80 or above, as is every byte of malformed UTF-8) belongs to no set and
// only separates numbers. A run of separators acts like a single one, so a
// character written as several bytes separates exactly as one byte would.

#include "text/angle_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "text/ascii.h"

namespace vorkelan {
namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits that always fit a double's 53-bit integer exactly, and the
// powers of ten that are doubles exactly (10^22 = 2^22 · 5^22, 5^22 < 2^53).
constexpr std::size_t kExactDigits = 15;
constexpr std::int64_t kMaxExactPower = 22;
constexpr double kExactPowersOfTen[kMaxExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// South and west make an angle negative; "-" reads the same way.
constexpr bool IsNegativeMark(char c)
{
    c = AsciiUpper(c);
    return c == '-' || c == 'S' || c == 'W';
}

constexpr bool IsPositiveMark(char c)
{
    c = AsciiUpper(c);
    return c == '+' || c == 'E' || c == 'N';
}

// A plain decimal number: optional blanks, an optional sign, digits with an
// optional decimal point (at least one digit on either side of it), an optional
// exponent "E"/"e" with optional sign and at least one digit, optional blanks.
// The conversion is correctly rounded. A value beyond the largest double is no
// number; a value below the smallest denormal becomes a zero of the text's sign.
std::optional<double> ReadPlainNumber(std::string_view s)
{
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && IsBlank(s[i])) ++i;

    // std::from_chars takes "-" but not "+", so the conversion starts after a "+".
    std::size_t convertFrom = i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        if (s[i] == '+') convertFrom = i + 1;
        ++i;
    }

    const std::size_t intBegin = i;
    while (i < n && IsDigit(s[i])) ++i;
    const std::string_view intDigits = s.substr(intBegin, i - intBegin);
    std::string_view fracDigits;
    if (i < n && s[i] == '.') {
        const std::size_t fracBegin = ++i;
        while (i < n && IsDigit(s[i])) ++i;
        fracDigits = s.substr(fracBegin, i - fracBegin);
    }
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;

    // The exponent is kept only to tell overflow from underflow below, so it
    // saturates far beyond any double's range instead of wrapping.
    std::int64_t exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        const std::size_t expBegin = i;
        while (i < n && IsDigit(s[i])) {
            if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == expBegin) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    const std::size_t numberEnd = i;
    while (i < n && IsBlank(s[i])) ++i;
    if (i != n) return std::nullopt;

    // Short numbers need no full conversion (Clinger, How to read floating
    // point numbers accurately, 1990): up to 15 digits make an integer below
    // 2^53 and every power of ten up to 10^22 is a double, so one
    // multiplication or division, rounding once, gives the correctly rounded
    // value, the same double as the full conversion.
    if (intDigits.size() + fracDigits.size() <= kExactDigits) {
        const std::int64_t scale = exponent - static_cast<std::int64_t>(fracDigits.size());
        if (scale >= -kMaxExactPower && scale <= kMaxExactPower) {
            std::uint64_t digits = 0;
            for (const char c : intDigits) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            for (const char c : fracDigits) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            const double m = static_cast<double>(digits);
            const double v = scale >= 0 ? m * kExactPowersOfTen[scale] : m / kExactPowersOfTen[-scale];
            return negative ? -v : v;
        }
    }

    double value = 0;
    const char* first = s.data() + convertFrom;
    const char* last = s.data() + numberEnd;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc{} && ptr == last) return value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;

    // Out of range: the power of ten of the leading non-zero digit says which
    // way. Either side of the double range is hundreds of decades away from 0.
    std::int64_t decade = 0;
    if (const std::size_t k = intDigits.find_first_not_of('0'); k != std::string_view::npos) {
        decade = static_cast<std::int64_t>(intDigits.size() - 1 - k) + exponent;
    } else {
        const std::size_t f = fracDigits.find_first_not_of('0');
        decade = -static_cast<std::int64_t>(f + 1) + exponent;
    }
    if (decade > 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
}

}  // namespace

std::optional<double> ReadNumberText(std::string_view text)
{
    const std::string_view t = TrimBlanks(text);
    if (t.empty()) return std::nullopt;
    return ReadPlainNumber(t);
}

double ParseNumberText(std::string_view text) { return ReadNumberText(text).value_or(0); }

double ParseAngleText(std::string_view text)
{
    // Upper-casing is left to the character tests, which all compare the
    // upper-case form; the plain-number reading accepts "e" as well as "E".
    std::string_view t = TrimBlanks(text);
    if (t.empty()) return kNotANumber;

    bool negative = false;

    // Hemisphere or sign in front: at most one negative mark, then at most
    // one positive mark.
    if (IsNegativeMark(t.front())) {
        negative = true;
        t.remove_prefix(1);
    }
    if (t.empty()) return kNotANumber;
    if (IsPositiveMark(t.front())) t.remove_prefix(1);

    // Hemisphere or sign behind: one character at most.
    if (t.empty()) return kNotANumber;
    if (IsNegativeMark(t.back())) {
        negative = true;
        t.remove_suffix(1);
    } else if (IsPositiveMark(t.back())) {
        t.remove_suffix(1);
    }

    t = TrimBlanks(t);

    // Decimal degrees. A sign inside the number and a negative mark combine,
    // so "S-35" is 35. A text the plain reading takes holds only signs,
    // digits, the point and the exponent letter.
    if (!t.empty()) {
        if (const std::optional<double> v = ReadPlainNumber(t)) return negative ? -*v : *v;
    }
    if (t.empty()) return kNotANumber;

    // Degrees, minutes and seconds with any separators. Signs and hemisphere
    // letters set the sign without ending a number, so "35-39-31" is one
    // number; a fourth and any further number adds onto the seconds. The end
    // of the text ends the last number.
    double sums[3] = {0, 0, 0};
    int field = 0;
    std::string collected;
    const auto completeNumber = [&]() -> bool {
        if (collected.empty()) return true;
        const std::optional<double> v = ReadPlainNumber(collected);
        if (!v) return false;
        sums[field] += *v;
        collected.clear();
        if (field < 2) ++field;
        return true;
    };
    for (const char raw : t) {
        const char c = AsciiUpper(raw);
        if (c == '+') {
            if (field == 0) negative = false;
        } else if (c == '-') {
            if (field == 0) negative = true;
        } else if (c == '.' || IsDigit(c)) {
            collected.push_back(c);
        } else if (c == 'E' || c == 'N') {
            negative = false;
        } else if (c == 'S' || c == 'W') {
            negative = true;
        } else if (!completeNumber()) {
            return kNotANumber;
        }
    }
    if (!completeNumber()) return kNotANumber;
    if (field == 0) return kNotANumber;

    const double degrees = (sums[2] / 60 + sums[1]) / 60 + sums[0];
    return negative ? -degrees : degrees;
}

}  // namespace vorkelan
