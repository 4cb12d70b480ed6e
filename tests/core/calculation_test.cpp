// The calculation as the window runs it: six input texts and two list texts
// in, nine result texts, their numbers and the report text out.
#include "calc/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "text/angle_format.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

const char* const kZeroAzimuth = "+  0°00'00.0000\"";
const char* const kHalfTurnAzimuth = "+180°00'00.0000\"";

CalcInput stations(std::string lat1, std::string lon1, std::string h1, std::string lat2, std::string lon2,
                   std::string h2, std::string unit = "meter", std::string format = "dd mm ss.ssss")
{
    CalcInput in;
    in.EditLat1 = std::move(lat1);
    in.EditLon1 = std::move(lon1);
    in.EditAlt1 = std::move(h1);
    in.EditLat2 = std::move(lat2);
    in.EditLon2 = std::move(lon2);
    in.EditAlt2 = std::move(h2);
    in.ComboBoxUnitText = std::move(unit);
    in.ComboBoxDegText = std::move(format);
    return in;
}

// The window's initial inputs.
CalcInput defaultInputs() { return stations("35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"); }

std::vector<std::string> boxes(const CalcResults& r)
{
    return {r.EditDistb, r.EditDir12b, r.EditDir21b, r.EditDist, r.EditDir12,
            r.EditDir21, r.EditDistd, r.EditDir12d, r.EditDir21d};
}

std::vector<double> numbers(const CalcResults& r)
{
    return {r.Distb, r.Dir12b, r.Dir21b, r.Dist, r.Dir12, r.Dir21, r.Distd, r.Dir12d, r.Dir21d};
}

void expectAllEmpty(const CalcOutput& out, const TCalcState& state)
{
    for (const std::string& box : boxes(out)) EXPECT_EQ(box, "");
    for (double v : numbers(out)) EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(out.AllEmpty());
    EXPECT_TRUE(state.Report.Lines().empty());
}

TEST(Calculation, DefaultInputsFillAllNineBoxes)
{
    TCalcState state;
    const CalcOutput out = ButtonCalcClick(defaultInputs(), state);

    for (const std::string& box : boxes(out)) EXPECT_NE(box, "");
    EXPECT_NEAR(out.Distb, 8213.516, 1e-3);
    EXPECT_NEAR(out.Dir12b, 45.9655, 1e-4);
    EXPECT_NEAR(out.Dir21b, 226.0036, 1e-4);
    // Both ellipsoidal solutions agree to well below a millimetre; at height
    // 0 the chord is a little shorter than the arc.
    EXPECT_LT(out.Distd, 1e-2);
    EXPECT_GT(out.Distd, 0);
    EXPECT_LT(std::fabs(out.Dir12d), 1e-6);
    EXPECT_LT(std::fabs(out.Dir21d), 1e-6);
    // The azimuths the window leaves behind are those of the second solution.
    EXPECT_EQ(state.LastForwardAzimuth, out.Dir12b);
    EXPECT_EQ(state.LastBackAzimuth, out.Dir21b);

    const auto& lines = state.Report.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "gpnhri Count=4");
    EXPECT_EQ(lines.back(), "GetLength2 iter=4");
    EXPECT_EQ(out.Settled.LabelAlt, "Altitude(m)");
}

TEST(Calculation, SecondRunGivesTheSameTexts)
{
    TCalcState state;
    const CalcOutput first = ButtonCalcClick(defaultInputs(), state);
    const std::vector<std::string> firstReport = state.Report.Lines();
    const CalcOutput second = ButtonCalcClick(defaultInputs(), state);
    EXPECT_EQ(boxes(first), boxes(second));
    EXPECT_EQ(firstReport, state.Report.Lines());
}

// Each box shows its number in the selected format and unit, so the numbers
// (the command line's raw output) describe exactly what the window shows.
TEST(Calculation, BoxesAreTheirNumbersFormatted)
{
    for (const char* format : {"dd mm ss.ssss", "dd.dddddddd", "ddmm.mmmmmm"}) {
        for (const char* unit : {"millimeter", "meter", "feet", "nautical mile"}) {
            SCOPED_TRACE(std::string(format) + " / " + unit);
            CalcInput in = defaultInputs();
            in.EditAlt1 = "12.5";
            in.EditAlt2 = "250";
            in.ComboBoxDegText = format;
            in.ComboBoxUnitText = unit;
            TCalcState state;
            const CalcOutput out = ButtonCalcClick(in, state);
            const TUnitState& units = out.Settled.Units;
            const auto angle = [&](double deg) { return FormatAngle(deg, 4, "+-", units.AngleFormatIndex); };
            EXPECT_EQ(out.EditDistb, FormatLength(out.Distb, units));
            EXPECT_EQ(out.EditDist, FormatLength(out.Dist, units));
            EXPECT_EQ(out.EditDistd, FormatLength(out.Distd, units));
            EXPECT_EQ(out.EditDir12b, angle(out.Dir12b));
            EXPECT_EQ(out.EditDir21b, angle(out.Dir21b));
            EXPECT_EQ(out.EditDir12, angle(out.Dir12));
            EXPECT_EQ(out.EditDir21, angle(out.Dir21));
            EXPECT_EQ(out.EditDir12d, angle(out.Dir12d));
            EXPECT_EQ(out.EditDir21d, angle(out.Dir21d));
            EXPECT_EQ(out.Distd, out.Distb - out.Dist);
            EXPECT_EQ(out.Dir12d, out.Dir12b - out.Dir12);
            EXPECT_EQ(out.Dir21d, out.Dir21b - out.Dir21);
        }
    }
}

TEST(Calculation, IdenticalStations)
{
    TCalcState state;
    const CalcOutput out = ButtonCalcClick(stations("35 39 31.04", "139 44 43.6", "5", "35 39 31.04", "139 44 43.6", "5"), state);
    EXPECT_EQ(out.EditDist, "         0.0000");
    EXPECT_EQ(out.EditDistb, "         0.0000");
    EXPECT_EQ(out.EditDistd, "         0.0000");
    for (const std::string& az : {out.EditDir12, out.EditDir21, out.EditDir12b, out.EditDir21b, out.EditDir12d,
                                  out.EditDir21d})
        EXPECT_EQ(az, kZeroAzimuth);
    // GetLength2 leaves 0° and 180° behind for coincident stations, but a
    // line this short shows the mark-to-mark azimuths instead.
    EXPECT_EQ(state.LastBackAzimuth, 180);
    EXPECT_EQ(out.Dir21b, 0);
}

// Two marks on one plumb line: the ellipsoidal solution reports 0° and 180°,
// and only a line of 2 m or more shows them.
TEST(Calculation, MarksOnOnePlumbLine)
{
    struct Case {
        const char* upperHeight;
        const char* distance;
        const char* ellipsoidalBack;
        double back;
    };
    const Case cases[] = {
        {"10", "        10.0000", kHalfTurnAzimuth, 180},
        {"1", "         1.0000", kZeroAzimuth, 0},
        {"1.9999", "         1.9999", kZeroAzimuth, 0},
        {"2", "         2.0000", kHalfTurnAzimuth, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upperHeight);
        TCalcState state;
        const CalcOutput out = ButtonCalcClick(stations("35", "139", "0", "35", "139", c.upperHeight), state);
        EXPECT_EQ(out.EditDist, c.distance);
        EXPECT_EQ(out.EditDistb, c.distance);
        EXPECT_EQ(out.EditDistd, "         0.0000");
        EXPECT_EQ(out.EditDir12, kZeroAzimuth);
        EXPECT_EQ(out.EditDir21, kZeroAzimuth);
        EXPECT_EQ(out.EditDir12b, kZeroAzimuth);
        EXPECT_EQ(out.EditDir21b, c.ellipsoidalBack);
        EXPECT_EQ(out.EditDir12d, kZeroAzimuth);
        EXPECT_EQ(out.EditDir21d, c.ellipsoidalBack);
        EXPECT_EQ(out.Dir21b, c.back);
        EXPECT_EQ(out.Dir21d, c.back);
    }
}

// Heights are metres while the height caption says "(m)", otherwise they are
// in the selected unit.
TEST(Calculation, HeightUnitFollowsTheHeightCaption)
{
    struct Case {
        const char* unit;
        TUiLanguage language;
        const char* labelAlt;
        double heightM;       // what "100" means
        const char* distance; // the mark-to-mark distance box
    };
    const Case cases[] = {
        {"meter", TUiLanguage::English, "Altitude(m)", 100, "       100.0000"},
        {"millimeter", TUiLanguage::English, "Altitude(m)", 100, "    100,000.000"},
        {"kilometer", TUiLanguage::English, "Altitude(m)", 100, "         0.1000"},
        {"kilometer", TUiLanguage::Japanese, "標 高(m)", 100, "         0.1000"},
        {"feet", TUiLanguage::English, "Altitude(ft)", 30.48, "       100.0000"},
        {"mile", TUiLanguage::English, "Altitude(mi)", 160934.4, "    100.0000000"},
        {"nautical mile", TUiLanguage::Japanese, "標 高(nm)", 185200, "    100.0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        CalcInput in = stations("10", "20", "0", "10", "20", "100", c.unit);
        in.UiLanguage = c.language;
        TCalcState state;
        const CalcOutput out = ButtonCalcClick(in, state);
        EXPECT_EQ(out.Settled.LabelAlt, c.labelAlt);
        EXPECT_NEAR(out.Dist, c.heightM, 1e-8);
        EXPECT_NEAR(out.Distb, c.heightM, 1e-9);  // coincident footpoints: |h1 − h2|
        EXPECT_EQ(out.EditDist, c.distance);
    }
}

TEST(Calculation, UnreadableCoordinateEmptiesEverything)
{
    for (int field = 0; field < 4; ++field) {
        SCOPED_TRACE(field);
        CalcInput in = defaultInputs();
        std::string* coords[] = {&in.EditLat1, &in.EditLon1, &in.EditLat2, &in.EditLon2};
        *coords[field] = "abc";
        TCalcState state;
        ButtonCalcClick(defaultInputs(), state);
        const double fwd = state.LastForwardAzimuth, back = state.LastBackAzimuth;
        const CalcOutput out = ButtonCalcClick(in, state);
        expectAllEmpty(out, state);
        // Both computations stop before they write their azimuths.
        EXPECT_EQ(state.LastForwardAzimuth, fwd);
        EXPECT_EQ(state.LastBackAzimuth, back);
    }
}

TEST(Calculation, UnreadableHeightCountsAsZero)
{
    TCalcState state;
    const CalcOutput zero = ButtonCalcClick(defaultInputs(), state);
    for (const char* height : {"abc", "", "1,5", "12 m"}) {
        SCOPED_TRACE(height);
        CalcInput in = defaultInputs();
        in.EditAlt2 = height;
        const CalcOutput out = ButtonCalcClick(in, state);
        EXPECT_EQ(boxes(out), boxes(zero));
    }
}

TEST(Calculation, HeightBeyondTheLargestDoubleFailsBothComputations)
{
    for (const char* unit : {"mile", "nautical mile"}) {
        SCOPED_TRACE(unit);
        TCalcState state;
        ButtonCalcClick(defaultInputs(), state);
        const CalcOutput out = ButtonCalcClick(stations("35", "139", "2e305", "35.1", "139", "0", unit), state);
        expectAllEmpty(out, state);
    }
    // The same number in metres is a height the computation can take on.
    TCalcState state;
    const CalcOutput metres = ButtonCalcClick(stations("35", "139", "1e5", "35.1", "139", "0", "meter"), state);
    EXPECT_FALSE(metres.AllEmpty());
}

// Nearly antipodal stations on the equator: the ellipsoidal iteration does
// not settle; only the mark-to-mark distance remains.
TEST(Calculation, EllipsoidalOutOfRange)
{
    TCalcState state;
    const CalcOutput out = ButtonCalcClick(stations("0", "0", "0", "0", "179.5", "0"), state);
    EXPECT_EQ(out.EditDistb, " Out of range");
    EXPECT_NE(out.EditDist, "");
    for (const std::string& box : {out.EditDir12b, out.EditDir21b, out.EditDir12, out.EditDir21, out.EditDistd,
                                   out.EditDir12d, out.EditDir21d})
        EXPECT_EQ(box, "");
    EXPECT_NEAR(out.Dist, 12756152.569, 1e-3);  // the chord of the equator, 2a·sin(89.75°)
    for (double v : {out.Distb, out.Dir12b, out.Dir21b, out.Dir12, out.Dir21, out.Distd, out.Dir12d, out.Dir21d})
        EXPECT_TRUE(std::isnan(v));
    ASSERT_FALSE(state.Report.Lines().empty());
    EXPECT_EQ(state.Report.Lines().back(), "GetLength2 iter=201");
    EXPECT_FALSE(out.AllEmpty());
}

// When the mark-to-mark computation fails, the ellipsoidal one still runs and
// its differences are taken against zero. Equatorial stations exactly
// (1 − f)·180° apart make the antipodal branch of the first solution take the
// arc sine of a value a few units in the last place above 1; at a height of
// 10,000 km the flattening of the raised ellipsoid is small enough for the
// second solution to settle along the equator.
TEST(Calculation, FailedFirstComputationLeavesDifferencesAgainstZero)
{
    TCalcState state;
    const CalcOutput out =
        ButtonCalcClick(stations("0", "0", "10000000", "0", "179.39649407738693", "10000000"), state);
    EXPECT_EQ(out.EditDist, "");
    EXPECT_EQ(out.EditDir12, "");
    EXPECT_EQ(out.EditDir21, "");
    EXPECT_TRUE(std::isnan(out.Dist));
    ASSERT_NE(out.EditDistb, "");
    ASSERT_NE(out.EditDistb, " Out of range");
    EXPECT_EQ(out.EditDistd, out.EditDistb);
    EXPECT_EQ(out.EditDir12d, out.EditDir12b);
    EXPECT_EQ(out.EditDir21d, out.EditDir21b);
    EXPECT_EQ(out.Distd, out.Distb);
    EXPECT_EQ(out.Dir12b, 90);
    EXPECT_EQ(out.Dir21b, 270);
    // The first solution failed before its report line.
    ASSERT_EQ(state.Report.Lines().size(), 1u);
    EXPECT_EQ(state.Report.Lines()[0].rfind("GetLength2 iter=", 0), 0u);
}

// The window's list texts are settled before the calculation: an unknown unit
// becomes the first entry.
TEST(Calculation, UnknownListTextsFallBackToTheFirstEntries)
{
    TCalcState state;
    const CalcOutput out = ButtonCalcClick(stations("10", "20", "0", "10", "20", "100", "metre", "DD.DDDDDDDD"), state);
    EXPECT_EQ(out.Settled.ComboBoxUnitText, "millimeter");
    EXPECT_EQ(out.Settled.ComboBoxDegText, "dd.dddddddd");
    EXPECT_EQ(out.EditDist, "    100,000.000");
    EXPECT_EQ(out.EditDir12, "+  0.00000000°");
}

}  // namespace
}  // namespace vorkelan
