#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vorkelan {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatNumber, GroupsThousandsAndPadsTo15)
{
    const NumberCase cases[] = {
        {12345.67891, 4, "    12,345.6789"},
        {-1234.5, 4, "    -1,234.5000"},
        {-123.4, 4, "      -123.4000"},
        {-123456.7, 1, "     -123,456.7"},
        {-1234567, 0, "     -1,234,567"},
        {1234567, 0, "      1,234,567"},
        {123456, 0, "        123,456"},
        {999.9996, 3, "      1,000.000"},  // the carry adds a digit and a comma
        {0.5, 3, "          0.500"},
        {0, 4, "         0.0000"},
        {123456789012.345, 3, "123,456,789,012.345"},  // longer than 15: left as it is
        {-123456789012.345, 3, "-123,456,789,012.345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text);
    }
}

// Ties go away from zero, judged on the 18-significant-digit decimal form, so
// a double stored a hair below a written tie still rounds up.
TEST(FormatNumber, RoundsTiesAwayFromZeroOnTheDecimalForm)
{
    const NumberCase cases[] = {
        {0.0625, 3, "          0.063"},
        {-0.0625, 3, "         -0.063"},
        {21.42455, 4, "        21.4246"},  // stored as 21.42454999999999998...
        {0.5, 0, "              1"},
        {2.5, 0, "              3"},
        {-2.5, 0, "             -3"},
        {0.0006, 3, "          0.001"},
        {0.0004, 3, "          0.000"},
        {1.0000000000000002, 16, "1.0000000000000002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text);
    }
}

TEST(FormatNumber, KeepsAtMost17SignificantDigits)
{
    EXPECT_EQ(FormatNumber(0.1, 20), "0.10000000000000001000");  // printf: ...0000555
    EXPECT_EQ(FormatNumber(12345678901234567.0, 2), "12,345,678,901,234,568.00");
    EXPECT_EQ(FormatNumber(123456789.123456789, 9), "123,456,789.123456790");
}

TEST(FormatNumber, SpecialValues)
{
    const NumberCase cases[] = {
        {-0.00001, 4, "         0.0000"},  // rounds to zero: no minus sign
        {-0.0, 4, "         0.0000"},
        {kNaN, 4, "            NAN"},
        {kNaN, 0, "            NAN"},
        {kInf, 4, "            INF"},
        {-kInf, 4, "           -INF"},
        {-kInf, 0, "           -INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text);
    }
    EXPECT_EQ(FormatNumber(1, -1), "NAN");
}

// Integer parts beyond 17 digits are outside the layout but must come back
// whole: the trusted digits, then zeros, grouped like any other number.
TEST(FormatNumber, HugeMagnitudes)
{
    const std::string big = FormatNumber(1e300, 4);
    EXPECT_EQ(big.size(), 301u + 100u + 5u);
    // 1e300 is 1.00000000000000005e300 to 18 digits: the tie rounds up.
    EXPECT_EQ(big.substr(0, 26), "1,000,000,000,000,000,100,");
    EXPECT_EQ(big.substr(big.size() - 9), ",000.0000");

    const std::string largest = FormatNumber(-std::numeric_limits<double>::max(), 0);
    EXPECT_EQ(largest.substr(0, 26), "-179,769,313,486,231,570,0");
    EXPECT_EQ(largest.size(), 1u + 309u + 102u);

    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::denorm_min(), 30), "0." + std::string(30, '0'));
}

// Fills the stack below the caller with digits, so that a formatter that
// reads bytes of its frame it never wrote goes wrong on every run instead of
// only after some earlier, longer text left the right bytes behind.
[[gnu::noinline]] void fillStackWithDigits()
{
    volatile char area[16384];
    for (std::size_t i = 0; i < sizeof area; ++i) area[i] = '9';
}

// The exponent of the value's decimal form ends where the conversion
// stopped writing, not at the next non-digit in the buffer.
TEST(FormatNumber, ReadsOnlyTheDecimalFormItWrote)
{
    const NumberCase cases[] = {
        {12345.67891, 4, "    12,345.6789"},
        {1e-300, 4, "         0.0000"},
        {0.0625, 3, "          0.063"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fillStackWithDigits();
        const std::string text = FormatNumber(c.value, c.decimals);
        EXPECT_EQ(text, c.text);
    }
}

struct LengthCase {
    TLengthUnit unit;
    const char* text;
};

TEST(FormatLength, OneLengthInEveryUnit)
{
    const LengthCase cases[] = {
        {TLengthUnit::Millimeter, "  1,234,567.800"},
        {TLengthUnit::Centimeter, "   123,456.7800"},
        {TLengthUnit::Meter, "     1,234.5678"},
        {TLengthUnit::Kilometer, "         1.2346"},
        {TLengthUnit::Feet, "     4,050.4193"},
        {TLengthUnit::Mile, "      0.7671249"},
        {TLengthUnit::NauticalMile, "      0.6666133"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatLength(1234.5678, UnitStateFor(TAngleFormat::DegMinSec, c.unit)), c.text);
    }
    EXPECT_EQ(FormatLength(kNaN, UnitStateFor(TAngleFormat::DegMinSec, TLengthUnit::Meter)), "            NAN");
}

}  // namespace
}  // namespace vorkelan
