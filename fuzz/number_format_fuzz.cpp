// Fuzzes FormatNumber and FormatLength over every double (all bit patterns)
// and any count of decimals.
//
// Checked for every input: it returns; a negative count of decimals gives
// "NAN"; not-a-number and the infinities give "NAN", "INF", "-INF" padded to
// 15 characters; any finite value gives a text padded on the left to 15
// characters (longer texts unpadded) of the form [-]d{1,3}(,ddd)*[.d...]
// with exactly the requested decimals, a "-" only when a non-zero digit
// follows, and a value that reads back to within half a unit of its last
// decimal (plus the 17 significant digits a double can be trusted with).
// FormatLength is FormatNumber of the length in the unit, for every unit and
// for a unit state never set (factor 0).
//
// Decimals are kept to a few thousand: every one of them is written (a
// double has at most 1074 decimals that are not zero), so a count in the
// millions makes a text of that many bytes by design.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/number_format.h"
#include "text/units.h"

namespace {

constexpr std::size_t kWidth = 15;

double pickValue(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        return AnyDouble(in);
    case 1:
        // Halves and quarters of a unit of some decimal: ties.
        return in.ConsumeIntegralInRange<std::int64_t>(-100000000000LL, 100000000000LL) /
               std::pow(10.0, in.ConsumeIntegralInRange<int>(0, 12)) / (in.ConsumeBool() ? 2 : 4);
    default:
        return in.ConsumeFloatingPointInRange<double>(-1e18, 1e18);
    }
}

int pickDecimals(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeIntegralInRange<int>(0, 8);
    case 1: return in.ConsumeIntegralInRange<int>(0, 40);
    case 2: return in.ConsumeIntegralInRange<int>(0, 2000);
    default: return in.ConsumeIntegralInRange<int>(std::numeric_limits<int>::min(), -1);
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void checkNumberText(const std::string& text, double value, int decimals)
{
    if (decimals < 0) {
        FUZZ_CHECK(text == "NAN");
        return;
    }
    const std::string_view t = text;
    const std::size_t padding = t.find_first_not_of(' ');
    FUZZ_CHECK(padding != std::string_view::npos);
    FUZZ_CHECK_MSG(t.size() >= kWidth && (padding == 0 || t.size() == kWidth), "\"%s\"", text.c_str());
    const std::string_view s = t.substr(padding);

    if (std::isnan(value)) {
        FUZZ_CHECK(s == "NAN");
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(s == (value < 0 ? "-INF" : "INF"));
        return;
    }

    // [-] integer part in groups of three, then the point and the decimals.
    std::size_t i = 0;
    const bool minus = s[0] == '-';
    if (minus) ++i;
    const std::size_t point = decimals > 0 ? s.size() - static_cast<std::size_t>(decimals) - 1 : s.size();
    FUZZ_CHECK_MSG(point > i && point <= s.size(), "\"%s\"", text.c_str());
    if (decimals > 0) FUZZ_CHECK_MSG(s[point] == '.', "\"%s\"", text.c_str());
    for (std::size_t k = point + 1; k < s.size(); ++k) FUZZ_CHECK_MSG(isDigit(s[k]), "\"%s\"", text.c_str());
    const std::string_view integer = s.substr(i, point - i);
    for (std::size_t k = 0; k < integer.size(); ++k) {
        const std::size_t fromPoint = integer.size() - k;  // 4, 8, ... are commas
        if (fromPoint % 4 == 0) {
            FUZZ_CHECK_MSG(integer[k] == ',' && k > 0, "\"%s\"", text.c_str());
        } else {
            FUZZ_CHECK_MSG(isDigit(integer[k]), "\"%s\"", text.c_str());
        }
    }
    FUZZ_CHECK_MSG(integer.size() == 1 || integer[0] != '0', "leading zero: \"%s\"", text.c_str());

    const bool nonZero = s.find_first_of("123456789") != std::string_view::npos;
    FUZZ_CHECK_MSG(minus == (value < 0 && nonZero), "\"%s\" for %.17g", text.c_str(), value);

    // The number read back lies within half a unit of the last decimal, or
    // of the 17th significant digit, of the value.
    std::string plain;
    for (const char c : s)
        if (c != ',') plain.push_back(c);
    const double read = std::strtod(plain.c_str(), nullptr);
    const double halfUnit = decimals > 400 ? 0 : 0.5 * std::pow(10.0, -decimals);
    const double tolerance = halfUnit * (1 + 1e-9) + std::fabs(value) * 4e-16 + 1e-300;
    FUZZ_CHECK_MSG(std::fabs(read - value) <= tolerance, "\"%s\" reads %.17g for %.17g", text.c_str(), read, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const double value = pickValue(in);
    const int decimals = pickDecimals(in);

    ScribbleStack();
    checkNumberText(vorkelan::FormatNumber(value, decimals), value, decimals);

    // Lengths: a unit of the list, or the state before any unit was chosen
    // (factor 0, 0 decimals), or an odd one.
    vorkelan::UnitState units;
    const int unit = in.ConsumeIntegralInRange<int>(-2, 6);
    if (unit >= 0) {
        units = vorkelan::UnitStateFor(vorkelan::TAngleFormat::DegMinSec, static_cast<vorkelan::TLengthUnit>(unit));
    } else if (unit == -1) {
        units.LengthUnitFactor = pickValue(in);
        units.LengthUnitDecimals = pickDecimals(in);
    }
    ScribbleStack();
    const std::string length = vorkelan::FormatLength(value, units);
    FUZZ_CHECK(length == vorkelan::FormatNumber(value / units.LengthUnitFactor, units.LengthUnitDecimals));
    checkNumberText(length, value / units.LengthUnitFactor, units.LengthUnitDecimals);
    return 0;
}
