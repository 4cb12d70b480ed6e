#include "text/fixed_notation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorkelan {
namespace {

// Significant digits of the decimal form on which rounding is decided.
constexpr int kFormDigits = 18;

constexpr std::uint64_t kPow10[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

// 5^k up to the largest power below 2^64.
constexpr std::uint64_t kPow5[28] = {
    1ULL,
    5ULL,
    25ULL,
    125ULL,
    625ULL,
    3125ULL,
    15625ULL,
    78125ULL,
    390625ULL,
    1953125ULL,
    9765625ULL,
    48828125ULL,
    244140625ULL,
    1220703125ULL,
    6103515625ULL,
    30517578125ULL,
    152587890625ULL,
    762939453125ULL,
    3814697265625ULL,
    19073486328125ULL,
    95367431640625ULL,
    476837158203125ULL,
    2384185791015625ULL,
    11920928955078125ULL,
    59604644775390625ULL,
    298023223876953125ULL,
    1490116119384765625ULL,
    7450580596923828125ULL,
};

constexpr std::uint64_t kFormLow = kPow10[kFormDigits - 1];  // 10^17, the smallest 18-digit integer
constexpr std::uint64_t kFormHigh = kPow10[kFormDigits];     // 10^18

// Division of an 18-digit integer by 10^j without a divide instruction. For
// n < 2^60 and a divisor d with 2^(l-1) < d <= 2^l, m = floor(2^(60+l) / d) + 1
// satisfies 2^(60+l) < m·d <= 2^(60+l) + 2^l, which makes floor(n·m / 2^(60+l))
// equal floor(n / d) (Granlund and Montgomery, Division by invariant integers
// using multiplication, 1994, theorem 4.2). 10^18 is below 2^60.
struct Reciprocal {
    std::uint64_t m;
    int shift;
};

constexpr Reciprocal ReciprocalOf(std::uint64_t d)
{
    int l = 0;
    while ((std::uint64_t{1} << l) < d) ++l;
    const unsigned __int128 m = (static_cast<unsigned __int128>(1) << (60 + l)) / d + 1;
    return {static_cast<std::uint64_t>(m), 60 + l};
}

constexpr auto kReciprocals = [] {
    std::array<Reciprocal, kFormDigits> r{};
    for (std::size_t j = 0; j < r.size(); ++j) r[j] = ReciprocalOf(kPow10[j]);
    return r;
}();

std::uint64_t DivideByPow10(std::uint64_t n, long j)
{
    const Reciprocal& r = kReciprocals[static_cast<std::size_t>(j)];
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(n) * r.m) >> r.shift);
}

// The `count` decimal digits of value (value < 10^count) at out, two at a time
// from the last.
void WriteDigits(char* out, std::uint32_t value, int count)
{
    char* p = out + count;
    for (; count >= 2; count -= 2) {
        const std::uint32_t rest = value % 100;
        value /= 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * rest, 2);
    }
    if (count > 0) *--p = static_cast<char>('0' + value);
}

// The 18-significant-digit decimal form of a positive double: the integer n
// with 10^17 <= n < 10^18 nearest to x · 10^(17 - exponent), and exponent,
// the power of ten of its first digit.
struct DecimalForm {
    std::uint64_t n;
    long exponent;
};

// The form computed exactly in integers. A normal double is x = m · 2^e with
// m < 2^53, so x · 10^k = m · 5^k · 2^(e + k): one 64 × 64-bit product and a
// shift, the shifted-out bits deciding the rounding (to nearest, a tie to the
// even digit, as a correctly rounding conversion does). That covers
// magnitudes from about 1e-10 to 1e18 (k from 0 to 27); false outside.
bool ExactDecimalForm(double x, DecimalForm& form)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return false;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const long e = biased - 1075;

    // 2^(52 + e) <= x < 2^(53 + e), so the power of ten of the first digit is
    // floor((52 + e) · log10 2) or one more; 78913 / 2^18 is log10 2 closely
    // enough for that floor over the whole exponent range.
    long d10 = ((52 + e) * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt, ++d10) {
        const long k = (kFormDigits - 1) - d10;
        if (k < 0 || k > 27) return false;
        const unsigned __int128 p = static_cast<unsigned __int128>(m) * kPow5[k];
        const long shift = e + k;
        unsigned __int128 q;
        bool roundsUp = false;
        if (shift >= 0) {
            if (shift > 64) return false;
            q = p << shift;
        } else {
            const long s = -shift;
            if (s > 120) return false;
            q = p >> s;
            const unsigned __int128 rest = p - (q << s);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
            roundsUp = rest > half || (rest == half && (q & 1) != 0);
        }
        // The range is judged on the value before rounding.
        if (q >= kFormHigh) continue;
        if (q < kFormLow) return false;
        form.n = static_cast<std::uint64_t>(q) + (roundsUp ? 1 : 0);
        form.exponent = d10;
        if (form.n == kFormHigh) {
            form.n = kFormLow;
            form.exponent += 1;
        }
        return true;
    }
    return false;
}

// The form for any other positive finite double, from the correctly rounded
// "d.ddddddddddddddddde±xx" of the standard conversion.
DecimalForm ScientificDecimalForm(double x)
{
    char text[40];
    const char* const end =
        std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, kFormDigits - 1).ptr;
    DecimalForm form{static_cast<std::uint64_t>(text[0] - '0'), 0};
    for (int i = 2; i < 1 + kFormDigits; ++i) form.n = form.n * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // The exponent runs from after the "e" to where the conversion stopped.
    const char* exponent = text + 2 + kFormDigits;
    if (*exponent == '+') ++exponent;
    std::from_chars(exponent, end, form.exponent);
    return form;
}

// The rounded value kept · 10^lastPlace as digits; kept has `count` digits
// (up to 19). The last nine and the rest are written independently.
FixedDigits WithDigits(std::uint64_t kept, int count, long lastPlace)
{
    FixedDigits rounded;
    rounded.count = count;
    rounded.firstPlace = lastPlace + count - 1;
    if (count > 9) {
        const std::uint64_t high = kept / 1000000000;
        WriteDigits(rounded.digits + count - 9, static_cast<std::uint32_t>(kept - high * 1000000000), 9);
        WriteDigits(rounded.digits, static_cast<std::uint32_t>(high), count - 9);
    } else {
        WriteDigits(rounded.digits, static_cast<std::uint32_t>(kept), count);
    }
    return rounded;
}

// The rounding itself, on the 18-digit form of the magnitude.
FixedDigits RoundForm(const DecimalForm& form, int maxSignificant, int decimals)
{
    // Digits kept: limited by the significant digits, by the decimals (which
    // end at 10^-decimals) and by the form itself.
    const long byDecimals = form.exponent + 1 + static_cast<long>(decimals);
    const long keep = std::min<long>({static_cast<long>(maxSignificant), static_cast<long>(kFormDigits), byDecimals});
    if (keep <= 0) {
        // Everything is dropped: the value rounds to 0, or up to one unit of
        // the first kept place when the dropped digit there is 5 or more.
        if (keep == 0 && form.n >= 5 * kFormLow) return WithDigits(1, 1, form.exponent + 1);
        return {};
    }
    // The first dropped digit is 5 or more exactly when the dropped part is
    // at least half a unit of the last kept place.
    const long dropped = kFormDigits - keep;
    const std::uint64_t unit = kPow10[dropped];
    std::uint64_t kept = DivideByPow10(form.n, dropped);
    if (dropped > 0 && form.n - kept * unit >= unit / 2) ++kept;
    // A carry (999.96 to 1000.0) adds a digit.
    const int count = static_cast<int>(keep) + (kept == kPow10[keep] ? 1 : 0);
    return WithDigits(kept, count, form.exponent - (keep - 1));
}

}  // namespace

FixedDigits RoundForFixedNotation(double magnitude, int maxSignificant, int decimals)
{
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return {};
    DecimalForm form;
    if (!ExactDecimalForm(magnitude, form)) form = ScientificDecimalForm(magnitude);
    return RoundForm(form, maxSignificant, decimals);
}

std::size_t FixedNotationSize(const FixedDigits& rounded, int decimals, bool pointWithoutDecimals)
{
    const std::size_t point = decimals > 0 || pointWithoutDecimals ? 1 : 0;
    return static_cast<std::size_t>(rounded.IntegerDigits()) + point + static_cast<std::size_t>(std::max(decimals, 0));
}

char* WriteFixedNotation(char* out, const FixedDigits& rounded, int decimals, bool pointWithoutDecimals)
{
    const long integerDigits = rounded.IntegerDigits();
    out = rounded.WritePlaces(out, integerDigits - 1, integerDigits);
    if (decimals > 0 || pointWithoutDecimals) *out++ = '.';
    if (decimals > 0) out = rounded.WritePlaces(out, -1, decimals);
    return out;
}

}  // namespace vorkelan
