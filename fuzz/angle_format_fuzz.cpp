// Fuzzes FormatAngle over every double (all bit patterns: not-a-number,
// infinities, denormals), any count of decimals, any format index and any
// sign characters.
//
// Checked for every input: it returns, not-a-number gives the empty text,
// anything else starts with the sign character for its sign, and the text
// stays short. For the layouts the window uses (0 to 7 decimals, magnitudes
// below 1000 degrees) the columns are fixed — d + 12 characters for
// degrees-minutes-seconds, d + 10 for decimal degrees, d + 11 for degrees
// and decimal minutes, the degree sign (or the point) in the fifth column —
// and reading the text back gives the value to within what the layout shows.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/angle_format.h"
#include "text/angle_text.h"

namespace {

using vorkelan::TAngleFormat;

constexpr std::string_view kDegree = "\u00B0";

// The two sign characters passed by the program, and some others.
constexpr std::string_view kSignPairs[] = {"+-", "NS", "EW", "\u5317\u5357", "+", ""};

// Characters of UTF-8 text (bytes that do not continue a sequence).
std::size_t characters(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Character index (0 or 1) of a valid UTF-8 text, or "" when it has none.
std::string_view nthCharacter(std::string_view s, int index)
{
    std::size_t begin = 0;
    for (int n = 0; begin < s.size(); ++n) {
        std::size_t end = begin + 1;
        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
        if (n == index) return s.substr(begin, end - begin);
        begin = end;
    }
    return {};
}

double nudge(int decimals)
{
    return decimals >= 0 && decimals <= 5 ? 0.5 * std::pow(10.0, -(decimals + 1)) / 3600 : 0;
}

double pickValue(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return AnyDouble(in);
    case 1:
        return in.ConsumeFloatingPointInRange<double>(-1100.0, 1100.0);
    case 2: {
        // A hair beside a round second or minute, where carries happen.
        const double d = in.ConsumeIntegralInRange<int>(-1000, 1000);
        const double m = in.ConsumeIntegralInRange<int>(0, 60);
        const double s = in.ConsumeIntegralInRange<int>(0, 600000) / 10000.0;
        double v = d + (d < 0 ? -1 : 1) * ((s / 60 + m) / 60);
        for (int steps = in.ConsumeIntegralInRange<int>(-8, 8); steps != 0; steps += steps < 0 ? 1 : -1)
            v = std::nextafter(v, steps < 0 ? -2000.0 : 2000.0);
        return v;
    }
    default:
        return in.ConsumeIntegralInRange<std::int64_t>(-3000000000LL, 3000000000LL) +
               in.ConsumeFloatingPointInRange<double>(-1e-6, 1e-6);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const double value = pickValue(in);
    const int decimals = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 7) : in.ConsumeIntegral<int>();
    const auto formatByte = in.ConsumeIntegral<std::uint8_t>();
    const TAngleFormat format = static_cast<TAngleFormat>(formatByte % 4 == 3 ? formatByte : formatByte % 4);
    const bool knownSigns = in.ConsumeBool();
    const std::string signs = knownSigns ? std::string(in.PickValueInArray(kSignPairs))
                                         : in.ConsumeRandomLengthString(8);

    ScribbleStack();
    const std::string text = vorkelan::FormatAngle(value, decimals, signs, format);

    if (std::isnan(value)) {
        FUZZ_CHECK(text.empty());
        return 0;
    }
    // Even the longest layout (2^31 degrees, 100 decimals) stays short.
    FUZZ_CHECK(text.size() <= signs.size() + 256);
    if (!knownSigns) return 0;

    const bool negative = value < 0;
    const std::string_view sign = nthCharacter(signs, negative ? 1 : 0);
    FUZZ_CHECK(text.starts_with(sign));
    const std::string_view body = std::string_view(text).substr(sign.size());

    const int index = static_cast<int>(format);
    const bool layout = index <= 2 && decimals >= 0 && decimals <= 7;
    const double magnitude = std::fabs(value);
    if (layout && magnitude < 2147483647.0) FUZZ_CHECK(body.find(kDegree) != std::string_view::npos);
    if (!layout || !(magnitude + nudge(decimals) < 1000)) return 0;

    // Fixed columns, counted in characters with a one-character sign.
    const std::size_t d = static_cast<std::size_t>(decimals);
    if (index == 0) FUZZ_CHECK_MSG(characters(body) == d + 11, "\"%s\"", text.c_str());
    if (index == 2) FUZZ_CHECK_MSG(characters(body) == d + 10, "\"%s\"", text.c_str());
    // Decimal degrees may round up to 1000.
    if (index == 1 && magnitude < 999.9999) {
        FUZZ_CHECK_MSG(characters(body) == d + 9, "\"%s\"", text.c_str());
        FUZZ_CHECK_MSG(body.find('.') == 3, "\"%s\"", text.c_str());
    } else if (index != 1) {
        FUZZ_CHECK_MSG(body.find(kDegree) == 3, "\"%s\"", text.c_str());
    }

    // Minutes and seconds are in range; only the decimal minutes may show 60
    // (there is no carry into the degrees).
    if (index == 0) {
        const std::size_t minutes = body.find(kDegree) + kDegree.size();
        FUZZ_CHECK_MSG(body.substr(minutes, 2) <= "59" && body.substr(minutes + 3, 2) <= "59", "\"%s\"", text.c_str());
    } else if (index == 2) {
        const std::size_t minutes = body.find(kDegree) + kDegree.size();
        FUZZ_CHECK_MSG(body.substr(minutes, 2) <= "60", "\"%s\"", text.c_str());
    }

    // Read back, the text gives the value to within half a unit of its last
    // decimal (a whole unit where the seconds are held at 59.99...), plus
    // the nudge.
    // Only sign characters that read as signs or hemisphere letters.
    if (sign != "+" && sign != "-" && sign != "N" && sign != "S" && sign != "E" && sign != "W") return 0;
    const double read = vorkelan::ParseAngleText(text);
    double unit = 0;
    switch (index) {
    case 0: unit = std::pow(10.0, -decimals) / 3600; break;
    case 1: unit = 0.5 * std::pow(10.0, -(decimals + 4)); break;
    default: unit = 0.5 * std::pow(10.0, -(decimals + 2)) / 60; break;
    }
    const double tolerance = (unit + nudge(decimals)) * 1.0001 + 1e-12;
    FUZZ_CHECK_MSG(std::fabs(read - value) <= tolerance, "\"%s\" reads %.17g for %.17g", text.c_str(), read, value);
    FUZZ_CHECK_MSG(std::signbit(read) == negative || read == 0, "\"%s\" reads %.17g for %.17g", text.c_str(), read,
                   value);
    return 0;
}
