// The calculation as the window runs it: six input texts and two list texts
// in, nine result texts, their numbers and the report text out.
#include "calc/calculation.h"
#include "window_text/captions.h"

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

using B = ResultBox;

CalcInput stations(std::string lat1, std::string lon1, std::string h1, std::string lat2, std::string lon2,
                   std::string h2, std::string unit = "meter", std::string format = "dd mm ss.ssss")
{
    CalcInput in;
    in.Stations = {std::move(lat1), std::move(lon1), std::move(h1), std::move(lat2), std::move(lon2), std::move(h2)};
    in.ComboBoxUnitText = std::move(unit);
    in.ComboBoxDegText = std::move(format);
    return in;
}

// The window's initial inputs.
CalcInput defaultInputs() { return stations("35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"); }

std::vector<std::string> boxes(const CalcResults& r)
{
    std::vector<std::string> texts;
    for (const ResultField& f : r.Fields) texts.push_back(f.Text);
    return texts;
}

std::vector<double> numbers(const CalcResults& r)
{
    std::vector<double> values;
    for (const ResultField& f : r.Fields) values.push_back(f.Value);
    return values;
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
    const CalcOutput out = Calculate(defaultInputs(), state);

    for (const std::string& box : boxes(out)) EXPECT_NE(box, "");
    EXPECT_NEAR(out[B::Distb].Value, 8213.516, 1e-3);
    EXPECT_NEAR(out[B::Dir12b].Value, 45.9655, 1e-4);
    EXPECT_NEAR(out[B::Dir21b].Value, 226.0036, 1e-4);
    // Both ellipsoidal solutions agree to well below a millimetre; at height
    // 0 the chord is a little shorter than the arc.
    EXPECT_LT(out[B::Distd].Value, 1e-2);
    EXPECT_GT(out[B::Distd].Value, 0);
    EXPECT_LT(std::fabs(out[B::Dir12d].Value), 1e-6);
    EXPECT_LT(std::fabs(out[B::Dir21d].Value), 1e-6);

    const auto& lines = state.Report.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "gpnhri Count=4");
    EXPECT_EQ(lines.back(), "GetLength2 iter=4");
}

TEST(Calculation, SecondRunGivesTheSameTexts)
{
    TCalcState state;
    const CalcOutput first = Calculate(defaultInputs(), state);
    const std::vector<std::string> firstReport = state.Report.Lines();
    const CalcOutput second = Calculate(defaultInputs(), state);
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
            in.Stations.Alt1 = "12.5";
            in.Stations.Alt2 = "250";
            in.ComboBoxDegText = format;
            in.ComboBoxUnitText = unit;
            TCalcState state;
            const CalcOutput out = Calculate(in, state);
            const TUnitState& units = out.Settled.Units;
            const auto angle = [&](double deg) { return FormatAngle(deg, 4, "+-", units.AngleFormatIndex); };
            EXPECT_EQ(out[B::Distb].Text, FormatLength(out[B::Distb].Value, units));
            EXPECT_EQ(out[B::Dist].Text, FormatLength(out[B::Dist].Value, units));
            EXPECT_EQ(out[B::Distd].Text, FormatLength(out[B::Distd].Value, units));
            EXPECT_EQ(out[B::Dir12b].Text, angle(out[B::Dir12b].Value));
            EXPECT_EQ(out[B::Dir21b].Text, angle(out[B::Dir21b].Value));
            EXPECT_EQ(out[B::Dir12].Text, angle(out[B::Dir12].Value));
            EXPECT_EQ(out[B::Dir21].Text, angle(out[B::Dir21].Value));
            EXPECT_EQ(out[B::Dir12d].Text, angle(out[B::Dir12d].Value));
            EXPECT_EQ(out[B::Dir21d].Text, angle(out[B::Dir21d].Value));
            EXPECT_EQ(out[B::Distd].Value, out[B::Distb].Value - out[B::Dist].Value);
            EXPECT_EQ(out[B::Dir12d].Value, out[B::Dir12b].Value - out[B::Dir12].Value);
            EXPECT_EQ(out[B::Dir21d].Value, out[B::Dir21b].Value - out[B::Dir21].Value);
        }
    }
}

// The command line asks only for what it writes: without texts or report the
// values, and whether anything could be computed, are the same.
TEST(Calculation, ValuesDoNotDependOnWhatElseIsWritten)
{
    const CalcInput inputs[] = {
        defaultInputs(),
        stations("0", "0", "0", "0", "179.5", "0"),                         // out of range
        stations("abc", "139", "0", "35", "139", "0"),                      // unreadable
        stations("35", "139", "2e305", "35.1", "139", "0", "mile"),         // height overflows
        stations("0", "0", "10000000", "0", "179.39649407738693", "10000000"),  // first computation fails
        stations("10", "20", "0", "10", "20", "1"),                         // short line
    };
    for (const CalcInput& in : inputs) {
        SCOPED_TRACE(in.Stations.Lon2);
        TCalcState state;
        const CalcOutput window = Calculate(in, state);
        const TUnitState& units = window.Settled.Units;
        CalcResults bare;
        bare[B::Dist].Text = "left over";
        Calculate(in.Stations, units, bare, CalcWanted{false, nullptr});
        for (std::size_t i = 0; i < kResultCount; ++i) {
            EXPECT_EQ(bare.Fields[i].Text, "");
            const double a = bare.Fields[i].Value, b = window.Fields[i].Value;
            EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << i;
        }
        EXPECT_EQ(bare.AllEmpty(), window.AllEmpty());
        EXPECT_EQ(bare.OutOfRange, window.OutOfRange);
    }
}

TEST(Calculation, IdenticalStations)
{
    TCalcState state;
    const CalcOutput out =
        Calculate(stations("35 39 31.04", "139 44 43.6", "5", "35 39 31.04", "139 44 43.6", "5"), state);
    EXPECT_EQ(out[B::Dist].Text, "         0.0000");
    EXPECT_EQ(out[B::Distb].Text, "         0.0000");
    EXPECT_EQ(out[B::Distd].Text, "         0.0000");
    for (const B box : {B::Dir12, B::Dir21, B::Dir12b, B::Dir21b, B::Dir12d, B::Dir21d})
        EXPECT_EQ(out[box].Text, kZeroAzimuth);
    // GetLength2 gives 0° and 180° for coincident stations, but a line this
    // short shows the mark-to-mark azimuths instead.
    EXPECT_EQ(out[B::Dir21b].Value, 0);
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
        const CalcOutput out = Calculate(stations("35", "139", "0", "35", "139", c.upperHeight), state);
        EXPECT_EQ(out[B::Dist].Text, c.distance);
        EXPECT_EQ(out[B::Distb].Text, c.distance);
        EXPECT_EQ(out[B::Distd].Text, "         0.0000");
        EXPECT_EQ(out[B::Dir12].Text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir21].Text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir12b].Text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir21b].Text, c.ellipsoidalBack);
        EXPECT_EQ(out[B::Dir12d].Text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir21d].Text, c.ellipsoidalBack);
        EXPECT_EQ(out[B::Dir21b].Value, c.back);
        EXPECT_EQ(out[B::Dir21d].Value, c.back);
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
        TCalcState state;
        const CalcOutput out = Calculate(stations("10", "20", "0", "10", "20", "100", c.unit), state);
        EXPECT_EQ(UnitCaptionsFor(out.Settled.Units, c.language).LabelAlt, c.labelAlt);
        EXPECT_NEAR(out[B::Dist].Value, c.heightM, 1e-8);
        EXPECT_NEAR(out[B::Distb].Value, c.heightM, 1e-9);  // coincident footpoints: |h1 − h2|
        EXPECT_EQ(out[B::Dist].Text, c.distance);
    }
}

TEST(Calculation, UnreadableCoordinateEmptiesEverything)
{
    for (int field = 0; field < 4; ++field) {
        SCOPED_TRACE(field);
        CalcInput in = defaultInputs();
        std::string* coords[] = {&in.Stations.Lat1, &in.Stations.Lon1, &in.Stations.Lat2, &in.Stations.Lon2};
        *coords[field] = "abc";
        TCalcState state;
        Calculate(defaultInputs(), state);
        const CalcOutput out = Calculate(in, state);
        expectAllEmpty(out, state);
    }
}

TEST(Calculation, UnreadableHeightCountsAsZero)
{
    TCalcState state;
    const CalcOutput zero = Calculate(defaultInputs(), state);
    for (const char* height : {"abc", "", "1,5", "12 m"}) {
        SCOPED_TRACE(height);
        CalcInput in = defaultInputs();
        in.Stations.Alt2 = height;
        const CalcOutput out = Calculate(in, state);
        EXPECT_EQ(boxes(out), boxes(zero));
    }
}

TEST(Calculation, HeightBeyondTheLargestDoubleFailsBothComputations)
{
    for (const char* unit : {"mile", "nautical mile"}) {
        SCOPED_TRACE(unit);
        TCalcState state;
        Calculate(defaultInputs(), state);
        const CalcOutput out = Calculate(stations("35", "139", "2e305", "35.1", "139", "0", unit), state);
        expectAllEmpty(out, state);
    }
    // The same number in metres is a height the computation can take on.
    TCalcState state;
    const CalcOutput metres = Calculate(stations("35", "139", "1e5", "35.1", "139", "0", "meter"), state);
    EXPECT_FALSE(metres.AllEmpty());
}

// Nearly antipodal stations on the equator: the ellipsoidal iteration does
// not settle; only the mark-to-mark distance remains.
TEST(Calculation, EllipsoidalOutOfRange)
{
    TCalcState state;
    const CalcOutput out = Calculate(stations("0", "0", "0", "0", "179.5", "0"), state);
    EXPECT_EQ(out[B::Distb].Text, " Out of range");
    EXPECT_NE(out[B::Dist].Text, "");
    for (const B box : {B::Dir12b, B::Dir21b, B::Dir12, B::Dir21, B::Distd, B::Dir12d, B::Dir21d}) {
        EXPECT_EQ(out[box].Text, "");
        EXPECT_TRUE(std::isnan(out[box].Value));
    }
    EXPECT_TRUE(std::isnan(out[B::Distb].Value));
    EXPECT_NEAR(out[B::Dist].Value, 12756152.569, 1e-3);  // the chord of the equator, 2a·sin(89.75°)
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
        Calculate(stations("0", "0", "10000000", "0", "179.39649407738693", "10000000"), state);
    EXPECT_EQ(out[B::Dist].Text, "");
    EXPECT_EQ(out[B::Dir12].Text, "");
    EXPECT_EQ(out[B::Dir21].Text, "");
    EXPECT_TRUE(std::isnan(out[B::Dist].Value));
    ASSERT_NE(out[B::Distb].Text, "");
    ASSERT_NE(out[B::Distb].Text, " Out of range");
    EXPECT_EQ(out[B::Distd].Text, out[B::Distb].Text);
    EXPECT_EQ(out[B::Dir12d].Text, out[B::Dir12b].Text);
    EXPECT_EQ(out[B::Dir21d].Text, out[B::Dir21b].Text);
    EXPECT_EQ(out[B::Distd].Value, out[B::Distb].Value);
    EXPECT_EQ(out[B::Dir12b].Value, 90);
    EXPECT_EQ(out[B::Dir21b].Value, 270);
    // The first solution failed before its report line.
    ASSERT_EQ(state.Report.Lines().size(), 1u);
    EXPECT_EQ(state.Report.Lines()[0].rfind("GetLength2 iter=", 0), 0u);
}

// A computation that stops part-way leaves the report lines of the steps
// it finished; one that settles on coincident stations writes no line.
TEST(Calculation, ReportKeepsTheLinesWrittenBeforeAFailure)
{
    TCalcState state;
    // Heights ±1e200 m: the chord's squares overflow after gpnhri has
    // settled, and the final Pythagoras of GetLength2 after its iteration.
    const CalcOutput out = Calculate(stations("35", "139", "1e200", "35.1", "139.1", "-1e200"), state);
    EXPECT_TRUE(out.AllEmpty());
    const std::vector<std::string>& lines = state.Report.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("gpnhri Count=", 0), 0u);
    EXPECT_EQ(lines[1].rfind("GetLength2 iter=", 0), 0u);

    Calculate(stations("35", "139", "0", "35", "139", "7"), state);
    ASSERT_FALSE(state.Report.Lines().empty());
    EXPECT_EQ(state.Report.Lines().back(), "ConvS sl=         0.0000");
}

// The window's list texts are settled before the calculation: an unknown unit
// becomes the first entry.
TEST(Calculation, UnknownListTextsFallBackToTheFirstEntries)
{
    TCalcState state;
    const CalcOutput out = Calculate(stations("10", "20", "0", "10", "20", "100", "metre", "DD.DDDDDDDD"), state);
    EXPECT_EQ(out.Settled.ComboBoxUnitText, "millimeter");
    EXPECT_EQ(out.Settled.ComboBoxDegText, "dd.dddddddd");
    EXPECT_EQ(out[B::Dist].Text, "    100,000.000");
    EXPECT_EQ(out[B::Dir12].Text, "+  0.00000000°");
}

}  // namespace
}  // namespace vorkelan
