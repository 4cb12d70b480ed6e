#include "text/angle_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace vorkelan {
namespace {

using namespace std::string_literals;

// Degrees, minutes and seconds summed the way the parser is required to:
// seconds into minutes, minutes into degrees, in this order.
double dms(double d, double m, double s) { return (s / 60 + m) / 60 + d; }

struct AngleCase {
    std::string text;
    double deg;
};

TEST(ParseAngleText, AcceptedNotations)
{
    const AngleCase cases[] = {
        {"35 39 31.04", dms(35, 39, 31.04)},
        {"139 44 43.6", dms(139, 44, 43.6)},
        {"35.71006 N", 35.71006},
        {"139.810697 E", 139.810697},
        {"35.71006n", 35.71006},
        {"+35.5", 35.5},
        {".5", 0.5},
        {"1e2", 100},
        {"\t35.5\r\n", 35.5},
        {"0 30", 0.5},
        {"35 39.5", dms(35, 39.5, 0)},
        // Any character that is not a mark, digit or point separates.
        {"35:39:31.04", dms(35, 39, 31.04)},
        {"35/39/31.04", dms(35, 39, 31.04)},
        {"35°39′31.04″N", dms(35, 39, 31.04)},
        {"35度39分31.04秒", dms(35, 39, 31.04)},
        {"35°39'31.04\"", dms(35, 39, 31.04)},
        {"35,5", dms(35, 5, 0)},  // a comma is no decimal point
        {"12 5", dms(12, 5, 0)},
        // A fourth and further numbers add onto the seconds.
        {"35 39 31 04", dms(35, 39, 35)},
        {"1 2 3 4 5", dms(1, 2, 12)},
        // "E" is a hemisphere letter inside the loop and does not end "12".
        {"1E2 30", 12.5},
        // A sign after the first number is ignored; between digits it does
        // not end the number.
        {"35 -39 31", dms(35, 39, 31)},
        {"35-39-31", -353931},
        {"35+39", 3539},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAngleText(c.text), c.deg);
    }
}

TEST(ParseAngleText, HemisphereLettersAndSigns)
{
    const AngleCase cases[] = {
        {"S35.5", -35.5},
        {"35.5s", -35.5},
        {"-35.5", -35.5},
        {"35.5-", -35.5},
        {"w35.5", -35.5},
        {"W139 44 43.6", -dms(139, 44, 43.6)},
        {"35 39 31.04 S", -dms(35, 39, 31.04)},
        {"S 35 39 31.04", -dms(35, 39, 31.04)},
        {"35 39 31.04 e", dms(35, 39, 31.04)},
        {"35 S 39", -dms(35, 39, 0)},
        {"35 S 39 N 0", dms(35, 39, 0)},  // the last letter in the loop wins
        {"35 S 39 N", -dms(35, 39, 0)},   // a trailing mark is taken before the loop
        // A negative mark at either end wins over a positive one.
        {"S 35 N", -35},
        {"N 35 S", -35},
        {"S+35", -35},
        // A sign inside the number and a negative mark combine.
        {"S-35", 35},
        {"--35", 35},
        // The hemisphere words: south and west negative. Unlike a letter, a
        // word also separates numbers.
        {"南緯34度41分8.3秒", -dms(34, 41, 8.3)},
        {"西経135度30分6.2秒", -dms(135, 30, 6.2)},
        {"北緯34度41分8.3秒", dms(34, 41, 8.3)},
        {"東経135度30分6.2秒", dms(135, 30, 6.2)},
        {"南34.5", -34.5},
        {"34.5 西", -34.5},
        {"34.5北", 34.5},
        {"35度南39分", -dms(35, 39, 0)},
        {"南 35 北", -35},
        {"北-35", -35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAngleText(c.text), c.deg);
    }
}

// Which kind of hemisphere mark set the sign: a caller refuses a latitude
// marked east or west and a longitude marked north or south.
TEST(ReadAngleText, TellsTheKindOfHemisphereMark)
{
    const struct {
        std::string text;
        bool northSouth, eastWest;
    } cases[] = {
        {"35.5", false, false},
        {"-35.5", false, false},
        {"35 39 31", false, false},
        {"3.5e1", false, false},  // an exponent is no mark
        {"35.5 N", true, false},
        {"s35", true, false},
        {"35 S 39", true, false},
        {"南緯35", true, false},
        {"35北", true, false},
        {"139 E", false, true},
        {"w139", false, true},
        {"1E2 30", false, true},  // in the degrees loop "E" is a mark
        {"西経139度", false, true},
        {"139東", false, true},
        {"35 N 139 E", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const AngleReading r = ReadAngleText(c.text);
        EXPECT_FALSE(std::isnan(r.deg));
        EXPECT_EQ(r.northSouth, c.northSouth);
        EXPECT_EQ(r.eastWest, c.eastWest);
    }
}

TEST(ParseAngleText, UnreadableTextIsNotANumber)
{
    const std::string cases[] = {
        "", "   ", "S", "N", "-", "+", "SN", "S N", "NS",
        "abc", ".", "35..5", "1.2.3 4", "35 . 5", "°′″", "ESE", "南", "北緯", "南北",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isnan(ParseAngleText(text)));
    }
}

TEST(ParseAngleText, SignedZeroFollowsTheNegativeMark)
{
    EXPECT_EQ(ParseAngleText("0"), 0.0);
    EXPECT_FALSE(std::signbit(ParseAngleText("0")));
    EXPECT_TRUE(std::signbit(ParseAngleText("-0")));
    EXPECT_TRUE(std::signbit(ParseAngleText("S 0")));
    EXPECT_FALSE(std::signbit(ParseAngleText("S-0")));
}

TEST(ReadNumberText, PlainNumbers)
{
    const AngleCase cases[] = {
        {"12.5", 12.5},
        {" 12.5 ", 12.5},
        {"+3", 3},
        {"-2.5e3", -2500},
        {"1E+2", 100},
        {"5.", 5},
        {".5", 0.5},
        {"007", 7},
        {"\n\t-.25\r", -0.25},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        // Correctly rounded: this is the tie between 1 and the next double,
        // pushed just above it.
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadNumberText(c.text), c.deg);
    }
}

// Short numbers take a shortcut (one exact multiplication or division);
// every number must still read as the standard correctly rounded conversion
// does, on both sides of the shortcut's limits: 15 digits, powers 10^±22.
TEST(ReadNumberText, CorrectlyRoundedOnBothSidesOfTheShortcut)
{
    const auto standard = [](const std::string& text) {
        double v = 0;
        const std::size_t from = text[0] == '+' ? 1 : 0;
        std::from_chars(text.data() + from, text.data() + text.size(), v);
        return v;
    };
    const char* const edges[] = {
        "0.1", "-0.3", "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000001",
        "1e22", "1e23", "123456789012345e22", "1e-22", "1e-23", "4.35", "-0", "-0.0e5", "+7.5E-3",
        "999999999999999e-22", "0.1234567890123456789", "35.123456789",
    };
    for (const char* text : edges) EXPECT_EQ(ReadNumberText(text), standard(text)) << text;

    std::mt19937_64 rng(22);
    for (int i = 0; i < 20000; ++i) {
        std::string text = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 18);
        const int point = static_cast<int>(rng() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) text += '.';
            text += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 3 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
        SCOPED_TRACE(text);
        const double v = ReadNumberText(text).value();
        EXPECT_EQ(v, standard(text));
        EXPECT_EQ(std::signbit(v), std::signbit(standard(text)));
    }
}

TEST(ReadNumberText, AnythingElseIsNothing)
{
    const std::string cases[] = {
        "", "  ", "abc", "1,5", "12 5", "1E400", "-1e400", ".", "+", "-", "1e", "1e+",
        "e5", "+-1", "--1", "1.2.3", "1 e2", "inf", "-INF", "nan", "infinity",
        "0x10", "1_000", "N12", "12m",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadNumberText(text), std::nullopt);
    }
}

// A height box: only an empty one counts as 0; a text that is not a plain
// number is no height, however close to one it looks.
TEST(ReadHeightText, EmptyIsZeroAndAnythingElseUnreadableIsNothing)
{
    const struct {
        std::string text;
        std::optional<double> height;
    } cases[] = {
        {"", 0.0},
        {" \t ", 0.0},
        {"12.5", 12.5},
        {" -2.5e3 ", -2500.0},
        {"25 m", std::nullopt},
        {"12.5m", std::nullopt},
        {"1O0", std::nullopt},                         // letter O
        {"\xEF\xBC\x92\xEF\xBC\x95", std::nullopt},  // full-width 25
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadHeightText(c.text), c.height);
    }
}

TEST(ReadNumberText, ValuesBelowTheSmallestDoubleBecomeZero)
{
    EXPECT_EQ(ReadNumberText("1e-400"), 0.0);
    EXPECT_EQ(ReadNumberText("2e-324"), 0.0);
    EXPECT_TRUE(std::signbit(ReadNumberText("-1e-400").value()));
    EXPECT_TRUE(std::signbit(ReadNumberText("-0").value()));
    EXPECT_EQ(ParseAngleText("1e-400"), 0.0);
}

// What a user can paste into a box: nothing may crash, hang or throw.
TEST(ParseText, BadInput)
{
    const std::string nines(1'000'000, '9');
    const std::string commas(1'000'000, ',');
    const std::string tinyFraction = "0." + std::string(1'000'000, '0') + "1";
    std::string ones;
    for (int i = 0; i < 500'000; ++i) ones += "1 ";

    // A million-digit number is too large for a double: no plain number,
    // and as a degrees field not a number either.
    EXPECT_TRUE(std::isnan(ParseAngleText(nines)));
    EXPECT_EQ(ReadNumberText(nines), std::nullopt);
    EXPECT_EQ(ReadNumberText("1" + std::string(1'000'000, '0') + "e-1000000"), 1.0);
    EXPECT_EQ(ReadNumberText(tinyFraction), 0.0);
    EXPECT_EQ(ParseAngleText(tinyFraction), 0.0);
    EXPECT_TRUE(std::isnan(ParseAngleText(commas)));
    EXPECT_EQ(ReadNumberText(commas), std::nullopt);
    EXPECT_EQ(ParseAngleText(ones), dms(1, 1, 499'998));

    // Huge exponents. In the degrees loop "E" is a hemisphere letter, so the
    // digits on both sides of it make one number.
    EXPECT_EQ(ReadNumberText("1e99999999999999999999999"), std::nullopt);
    EXPECT_EQ(ReadNumberText("1e-99999999999999999999999"), 0.0);
    EXPECT_EQ(ReadNumberText("0e99999999999999999999999"), 0.0);
    EXPECT_EQ(ParseAngleText("1e400"), 1400.0);

    // NUL and control characters are blanks at the ends and separators inside.
    EXPECT_EQ(ParseAngleText("\0\0 35.5 \0"s), 35.5);
    EXPECT_EQ(ParseAngleText("35\0"s "39"), dms(35, 39, 0));
    EXPECT_EQ(ReadNumberText("12\0"s), 12.0);
    EXPECT_EQ(ReadNumberText("1\0"s "2"), std::nullopt);
    EXPECT_TRUE(std::isnan(ParseAngleText("\0"s)));

    // Malformed UTF-8 and characters U+0080 to U+00FF separate like any other
    // non-mark; none of their bytes is a blank, a digit or a letter.
    EXPECT_EQ(ParseAngleText("35\xFF" "39\xC0"), dms(35, 39, 0));
    EXPECT_EQ(ParseAngleText("\xC3\xA9" "35\xC3\xA9" "39"), dms(35, 39, 0));
    EXPECT_EQ(ParseAngleText("35\xE2\x80"), 35.0);
    EXPECT_TRUE(std::isnan(ParseAngleText("\xFF\xFE\xFD")));
    EXPECT_TRUE(std::isnan(ParseAngleText("\xEF\xBC\x93\xEF\xBC\x95")));  // full-width digits
    EXPECT_EQ(ReadNumberText("\xC2\xA0" "5"), std::nullopt);  // no-break space is no blank
}

}  // namespace
}  // namespace vorkelan
