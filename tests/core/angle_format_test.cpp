#include "text/angle_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vorkelan {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double dms(double d, double m, double s) { return (s / 60 + m) / 60 + d; }

// Characters, not bytes: the degree sign takes two bytes in UTF-8.
std::size_t characters(const std::string& s)
{
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

struct AngleCase {
    double value;
    int decimals;
    const char* signs;
    const char* degMinSec;
    const char* decimalDegrees;
    const char* degDecimalMinutes;
};

TEST(FormatAngle, ThreeLayouts)
{
    const AngleCase cases[] = {
        {dms(35, 39, 31.04), 4, "+-", "+ 35°39'31.0400\"", "+ 35.65862222°", "+ 35°39.517333'"},
        // The nudge lifts ...4444 over the rounding point of the last decimal.
        {dms(139, 44, 43.6), 4, "+-", "+139°44'43.6000\"", "+139.74544445°", "+139°44.726667'"},
        {-dms(139, 44, 43.6), 4, "EW", "W139°44'43.6000\"", "W139.74544445°", "W139°44.726667'"},
        {-dms(35, 39, 31.04), 5, "NS", "S 35°39'31.04000\"", "S 35.658622222°", "S 35°39.5173333'"},
        {0.0, 4, "+-", "+  0°00'00.0000\"", "+  0.00000000°", "+  0°00.000000'"},
        {-0.0, 4, "+-", "+  0°00'00.0000\"", "+  0.00000000°", "+  0°00.000000'"},
        {5.5, 4, "+-", "+  5°30'00.0000\"", "+  5.50000000°", "+  5°30.000000'"},
        // Seconds that round to 60 are held at 59.9999; minutes are not.
        {35.999999995, 4, "+-", "+ 35°59'59.9999\"", "+ 36.00000000°", "+ 35°60.000000'"},
        // No reduction modulo 360.
        {359.99999999999, 4, "+-", "+360°00'00.0000\"", "+360.00000000°", "+360°00.000000'"},
        // A negative value that prints as zero keeps the negative sign.
        {-1e-12, 4, "+-", "-  0°00'00.0000\"", "-  0.00000000°", "-  0°00.000000'"},
        {1234.5, 4, "+-", "+1234°30'00.0000\"", "+1234.50000000°", "+1234°30.000000'"},
        // At and beyond 1000 degrees the significant digits run out before
        // the decimals do: Decimals + 7 of them for decimal degrees.
        {2147483647.5, 1, "+-", "+2147483647°30'00.0\"", "+2147483600.00000°", "+2147483647°30.000'"},
        {5.5, 1, "+-", "+  5°30'00.0\"", "+  5.50000°", "+  5°30.000'"},
        {35.999999995, 7, "+-", "+ 35°59'59.9999820\"", "+ 35.99999999500°", "+ 35°59.999999700'"},
        // Seconds at 60 with no nudge: the clamp keeps Decimals + 3 characters.
        {59.99999999999999, 7, "+-", "+ 59°59'59.9999999\"", "+ 60.00000000000°", "+ 59°60.000000000'"},
        // Without decimals the point still ends the seconds.
        {5.5, 0, "+-", "+  5°30'00.\"", "+  5.5000°", "+  5°30.00'"},
    };
    const TAngleFormat formats[] = {TAngleFormat::DegMinSec, TAngleFormat::DecimalDegrees,
                                    TAngleFormat::DegDecimalMinutes};
    for (const auto& c : cases) {
        const char* expected[] = {c.degMinSec, c.decimalDegrees, c.degDecimalMinutes};
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(expected[f]);
            EXPECT_EQ(FormatAngle(c.value, c.decimals, c.signs, formats[f]), expected[f]);
        }
    }
}

TEST(FormatAngle, NotANumberIsEmptyText)
{
    for (const auto f : {TAngleFormat::DegMinSec, TAngleFormat::DecimalDegrees, TAngleFormat::DegDecimalMinutes}) {
        EXPECT_EQ(FormatAngle(kNaN, 4, "+-", f), "");
        EXPECT_EQ(FormatAngle(-kNaN, 4, "+-", f), "");
    }
}

// Outside the layouts only the sign character is written.
TEST(FormatAngle, NoLayoutLeavesTheSignAlone)
{
    EXPECT_EQ(FormatAngle(1.0, 4, "+-", static_cast<TAngleFormat>(3)), "+");
    EXPECT_EQ(FormatAngle(-1.0, 4, "NS", static_cast<TAngleFormat>(255)), "S");
    for (const auto f : {TAngleFormat::DegMinSec, TAngleFormat::DecimalDegrees, TAngleFormat::DegDecimalMinutes}) {
        EXPECT_EQ(FormatAngle(kInf, 4, "+-", f), "+");
        EXPECT_EQ(FormatAngle(-kInf, 4, "+-", f), "-");
        EXPECT_EQ(FormatAngle(2147483648.0, 4, "+-", f), "+");
        EXPECT_EQ(FormatAngle(-1e300, 4, "EW", f), "W");
        EXPECT_EQ(FormatAngle(1.0, -1, "+-", f), "+");
        EXPECT_EQ(FormatAngle(1.0, 1000000, "+-", f), "+");
    }
}

// The columns line up: for 4 decimals every text below 1000 degrees has the
// same number of characters, with the degree sign in the same column.
TEST(FormatAngle, FixedWidthBelow1000Degrees)
{
    const struct {
        TAngleFormat format;
        std::size_t width;
    } layouts[] = {
        {TAngleFormat::DegMinSec, 16},
        {TAngleFormat::DecimalDegrees, 14},
        {TAngleFormat::DegDecimalMinutes, 15},
    };
    for (double v = -999.9; v < 1000; v += 0.7654321) {
        for (const auto& l : layouts) {
            const std::string text = FormatAngle(v, 4, "+-", l.format);
            SCOPED_TRACE(text);
            EXPECT_EQ(characters(text), l.width);
            if (l.format == TAngleFormat::DecimalDegrees) {
                EXPECT_EQ(text.find('.'), 4u);
            } else {
                EXPECT_EQ(text.find("°"), 4u);
            }
        }
    }
}

TEST(FormatAngle, SignCharactersMayBeAnyCharacters)
{
    EXPECT_EQ(FormatAngle(-5.5, 4, "北南", TAngleFormat::DecimalDegrees), "南  5.50000000°");
    EXPECT_EQ(FormatAngle(5.5, 4, "北南", TAngleFormat::DecimalDegrees), "北  5.50000000°");
    EXPECT_EQ(FormatAngle(-5.5, 4, "+", TAngleFormat::DecimalDegrees), "  5.50000000°");
}

}  // namespace
}  // namespace vorkelan
