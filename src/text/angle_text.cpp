// Reading coordinates and heights typed by the user.
//
// The texts are UTF-8 and are scanned byte by byte. That is the same as
// scanning characters: every mark, digit and blank is an ASCII character, and
// every character above U+007F (each byte of its multi-byte UTF-8 sequence is
// 0x80 or above, as is every byte of malformed UTF-8) separates numbers, the
// four hemisphere words 北, 南, 東 and 西 setting the sign as they do. A run of
// separators acts like a single one, so a character written as several bytes
// separates exactly as one byte would.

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

// A sign or hemisphere mark: how many bytes it takes, whether it makes the
// angle negative (south, west and "-") and which coordinate it belongs to.
struct Mark {
    std::size_t length = 0;  // 0: no mark
    bool negative = false;
    bool northSouth = false;
    bool eastWest = false;
};

// The hemisphere words, each one character of three bytes in UTF-8: 北 and
// 南 (as in 北緯 and 南緯, north and south latitude), 東 and 西 (as in 東経
// and 西経, east and west longitude). The second character of the pair
// separates like any other.
struct HemisphereWord {
    std::string_view utf8;
    Mark mark;
};
constexpr HemisphereWord kHemisphereWords[] = {
    {"\xE5\x8C\x97", {3, false, true, false}},  // 北
    {"\xE5\x8D\x97", {3, true, true, false}},   // 南
    {"\xE6\x9D\xB1", {3, false, false, true}},  // 東
    {"\xE8\xA5\xBF", {3, true, false, true}},   // 西
};

// The mark that the letter c is, if any.
constexpr Mark LetterMark(char c)
{
    switch (AsciiUpper(c)) {
    case '-': return {1, true, false, false};
    case '+': return {1, false, false, false};
    case 'S': return {1, true, true, false};
    case 'N': return {1, false, true, false};
    case 'W': return {1, true, false, true};
    case 'E': return {1, false, false, true};
    default: return {};
    }
}

// Every word starts with one of the lead bytes E5, E6, E8 and ends with one of
// the bytes 97, B1, BF: a text without them holds none, which is cheap to see.
constexpr bool MayStartWord(char c) { return static_cast<unsigned char>(c) >= 0xE5; }
constexpr bool MayEndWord(char c) { return static_cast<unsigned char>(c) >= 0x97; }

// The hemisphere word that s starts with, if any.
constexpr Mark WordMarkAtFront(std::string_view s)
{
    if (s.empty() || !MayStartWord(s.front())) return {};
    for (const HemisphereWord& w : kHemisphereWords)
        if (s.starts_with(w.utf8)) return w.mark;
    return {};
}

constexpr Mark MarkAtFront(std::string_view s)
{
    const Mark m = LetterMark(s.front());
    return m.length != 0 ? m : WordMarkAtFront(s);
}

constexpr Mark MarkAtBack(std::string_view s)
{
    const Mark m = LetterMark(s.back());
    if (m.length != 0 || !MayEndWord(s.back())) return m;
    for (const HemisphereWord& w : kHemisphereWords)
        if (s.ends_with(w.utf8)) return w.mark;
    return {};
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

std::optional<double> ReadHeightText(std::string_view text)
{
    const std::string_view t = TrimBlanks(text);
    if (t.empty()) return 0.0;
    return ReadPlainNumber(t);
}

double ParseAngleText(std::string_view text) { return ReadAngleText(text).deg; }

AngleReading ReadAngleText(std::string_view text)
{
    AngleReading reading{kNotANumber, false, false};
    const auto take = [&reading](const Mark& m) {
        reading.northSouth |= m.northSouth;
        reading.eastWest |= m.eastWest;
    };

    // Upper-casing is left to the character tests, which all compare the
    // upper-case form; the plain-number reading accepts "e" as well as "E".
    std::string_view t = TrimBlanks(text);
    if (t.empty()) return reading;

    bool negative = false;

    // Hemisphere or sign in front: at most one negative mark, then at most
    // one positive mark.
    if (const Mark m = MarkAtFront(t); m.negative) {
        negative = true;
        take(m);
        t.remove_prefix(m.length);
    }
    if (t.empty()) return reading;
    if (const Mark m = MarkAtFront(t); m.length != 0 && !m.negative) {
        take(m);
        t.remove_prefix(m.length);
    }

    // Hemisphere or sign behind: one at most.
    if (t.empty()) return reading;
    if (const Mark m = MarkAtBack(t); m.length != 0) {
        if (m.negative) negative = true;
        take(m);
        t.remove_suffix(m.length);
    }

    t = TrimBlanks(t);

    // Decimal degrees. A sign inside the number and a negative mark combine,
    // so "S-35" is 35. A text the plain reading takes holds only signs,
    // digits, the point and the exponent letter.
    if (!t.empty()) {
        if (const std::optional<double> v = ReadPlainNumber(t)) {
            reading.deg = negative ? -*v : *v;
            return reading;
        }
    }
    if (t.empty()) return reading;

    // Degrees, minutes and seconds with any separators. Signs and hemisphere
    // letters set the sign without ending a number, so "35-39-31" is one
    // number; a hemisphere word sets it and separates. A fourth and any
    // further number adds onto the seconds. The end of the text ends the
    // last number.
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
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = AsciiUpper(t[i]);
        if (c == '+') {
            if (field == 0) negative = false;
        } else if (c == '-') {
            if (field == 0) negative = true;
        } else if (c == '.' || IsDigit(c)) {
            collected.push_back(c);
        } else if (c == 'E' || c == 'N' || c == 'S' || c == 'W') {
            const Mark m = LetterMark(c);
            negative = m.negative;
            take(m);
        } else {
            if (!completeNumber()) return reading;
            if (const Mark m = WordMarkAtFront(t.substr(i)); m.length != 0) {
                negative = m.negative;
                take(m);
                i += m.length - 1;
            }
        }
    }
    if (!completeNumber()) return reading;
    if (field == 0) return reading;

    const double degrees = (sums[2] / 60 + sums[1]) / 60 + sums[0];
    reading.deg = negative ? -degrees : degrees;
    return reading;
}

}  // namespace vorkelan
