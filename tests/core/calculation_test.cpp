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
    in.stations = {std::move(lat1), std::move(lon1), std::move(h1), std::move(lat2), std::move(lon2), std::move(h2)};
    in.ComboBoxUnitText = std::move(unit);
    in.ComboBoxDegText = std::move(format);
    return in;
}

// The window's initial inputs.
CalcInput defaultInputs() { return stations("35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"); }

std::vector<std::string> boxes(const CalcResults& r)
{
    std::vector<std::string> texts;
    for (const ResultField& f : r.fields) texts.push_back(f.text);
    return texts;
}

std::vector<double> numbers(const CalcResults& r)
{
    std::vector<double> values;
    for (const ResultField& f : r.fields) values.push_back(f.value);
    return values;
}

void expectAllEmpty(const CalcOutput& out, const CalcState& state)
{
    for (const std::string& box : boxes(out)) EXPECT_EQ(box, "");
    for (double v : numbers(out)) EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(out.AllEmpty());
    EXPECT_TRUE(state.report.Lines().empty());
}

TEST(Calculation, DefaultInputsFillAllNineBoxes)
{
    CalcState state;
    const CalcOutput out = Calculate(defaultInputs(), state);

    for (const std::string& box : boxes(out)) EXPECT_NE(box, "");
    EXPECT_NEAR(out[B::Distb].value, 8213.516, 1e-3);
    EXPECT_NEAR(out[B::Dir12b].value, 45.9655, 1e-4);
    EXPECT_NEAR(out[B::Dir21b].value, 226.0036, 1e-4);
    // Both ellipsoidal solutions agree to well below a millimetre; at height
    // 0 the chord is a little shorter than the arc.
    EXPECT_LT(out[B::Distd].value, 1e-2);
    EXPECT_GT(out[B::Distd].value, 0);
    EXPECT_LT(std::fabs(out[B::Dir12d].value), 1e-6);
    EXPECT_LT(std::fabs(out[B::Dir21d].value), 1e-6);

    const auto& lines = state.report.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "gpnhri Count=4");
    EXPECT_EQ(lines.back(), "GetLength2 iter=4");
}

TEST(Calculation, SecondRunGivesTheSameTexts)
{
    CalcState state;
    const CalcOutput first = Calculate(defaultInputs(), state);
    const std::vector<std::string> firstReport = state.report.Lines();
    const CalcOutput second = Calculate(defaultInputs(), state);
    EXPECT_EQ(boxes(first), boxes(second));
    EXPECT_EQ(firstReport, state.report.Lines());
}

// Each box shows its number in the selected format and unit, so the numbers
// (the command line's raw output) describe exactly what the window shows.
TEST(Calculation, BoxesAreTheirNumbersFormatted)
{
    for (const char* format : {"dd mm ss.ssss", "dd.dddddddd", "ddmm.mmmmmm"}) {
        for (const char* unit : {"millimeter", "meter", "feet", "nautical mile"}) {
            SCOPED_TRACE(std::string(format) + " / " + unit);
            CalcInput in = defaultInputs();
            in.stations.Alt1 = "12.5";
            in.stations.Alt2 = "250";
            in.ComboBoxDegText = format;
            in.ComboBoxUnitText = unit;
            CalcState state;
            const CalcOutput out = Calculate(in, state);
            const UnitState& units = out.settled.units;
            const auto angle = [&](double deg) { return FormatAngle(deg, 4, "+-", units.AngleFormatIndex); };
            EXPECT_EQ(out[B::Distb].text, FormatLength(out[B::Distb].value, units));
            EXPECT_EQ(out[B::Dist].text, FormatLength(out[B::Dist].value, units));
            EXPECT_EQ(out[B::Distd].text, FormatLength(out[B::Distd].value, units));
            EXPECT_EQ(out[B::Dir12b].text, angle(out[B::Dir12b].value));
            EXPECT_EQ(out[B::Dir21b].text, angle(out[B::Dir21b].value));
            EXPECT_EQ(out[B::Dir12].text, angle(out[B::Dir12].value));
            EXPECT_EQ(out[B::Dir21].text, angle(out[B::Dir21].value));
            EXPECT_EQ(out[B::Dir12d].text, angle(out[B::Dir12d].value));
            EXPECT_EQ(out[B::Dir21d].text, angle(out[B::Dir21d].value));
            EXPECT_EQ(out[B::Distd].value, out[B::Distb].value - out[B::Dist].value);
            EXPECT_EQ(out[B::Dir12d].value, out[B::Dir12b].value - out[B::Dir12].value);
            EXPECT_EQ(out[B::Dir21d].value, out[B::Dir21b].value - out[B::Dir21].value);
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
        SCOPED_TRACE(in.stations.Lon2);
        CalcState state;
        const CalcOutput window = Calculate(in, state);
        const UnitState& units = window.settled.units;
        CalcResults bare;
        bare[B::Dist].text = "left over";
        Calculate(in.stations, units, bare, CalcWanted{false, nullptr});
        for (std::size_t i = 0; i < kResultCount; ++i) {
            EXPECT_EQ(bare.fields[i].text, "");
            const double a = bare.fields[i].value, b = window.fields[i].value;
            EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << i;
        }
        EXPECT_EQ(bare.AllEmpty(), window.AllEmpty());
        EXPECT_EQ(bare.outOfRange, window.outOfRange);
    }
}

TEST(Calculation, IdenticalStations)
{
    CalcState state;
    const CalcOutput out =
        Calculate(stations("35 39 31.04", "139 44 43.6", "5", "35 39 31.04", "139 44 43.6", "5"), state);
    EXPECT_EQ(out[B::Dist].text, "         0.0000");
    EXPECT_EQ(out[B::Distb].text, "         0.0000");
    EXPECT_EQ(out[B::Distd].text, "         0.0000");
    for (const B box : {B::Dir12, B::Dir21, B::Dir12b, B::Dir21b, B::Dir12d, B::Dir21d})
        EXPECT_EQ(out[box].text, kZeroAzimuth);
    // GetLength2 gives 0° and 180° for coincident stations, but a line this
    // short shows the mark-to-mark azimuths instead.
    EXPECT_EQ(out[B::Dir21b].value, 0);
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
        CalcState state;
        const CalcOutput out = Calculate(stations("35", "139", "0", "35", "139", c.upperHeight), state);
        EXPECT_EQ(out[B::Dist].text, c.distance);
        EXPECT_EQ(out[B::Distb].text, c.distance);
        EXPECT_EQ(out[B::Distd].text, "         0.0000");
        EXPECT_EQ(out[B::Dir12].text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir21].text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir12b].text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir21b].text, c.ellipsoidalBack);
        EXPECT_EQ(out[B::Dir12d].text, kZeroAzimuth);
        EXPECT_EQ(out[B::Dir21d].text, c.ellipsoidalBack);
        EXPECT_EQ(out[B::Dir21b].value, c.back);
        EXPECT_EQ(out[B::Dir21d].value, c.back);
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
        CalcState state;
        const CalcOutput out = Calculate(stations("10", "20", "0", "10", "20", "100", c.unit), state);
        EXPECT_EQ(UnitCaptionsFor(out.settled.units, c.language).LabelAlt, c.labelAlt);
        EXPECT_NEAR(out[B::Dist].value, c.heightM, 1e-8);
        EXPECT_NEAR(out[B::Distb].value, c.heightM, 1e-9);  // coincident footpoints: |h1 − h2|
        EXPECT_EQ(out[B::Dist].text, c.distance);
    }
}

TEST(Calculation, UnreadableCoordinateEmptiesEverything)
{
    for (int field = 0; field < 4; ++field) {
        SCOPED_TRACE(field);
        CalcInput in = defaultInputs();
        std::string* coords[] = {&in.stations.Lat1, &in.stations.Lon1, &in.stations.Lat2, &in.stations.Lon2};
        *coords[field] = "abc";
        CalcState state;
        Calculate(defaultInputs(), state);
        const CalcOutput out = Calculate(in, state);
        expectAllEmpty(out, state);
    }
}

// Texts that cannot mean what they say are refused as an unreadable
// coordinate is: nine empty boxes and an empty report, never a plausible
// number.
TEST(Calculation, TextsThatCannotMeanWhatTheySayAreRefused)
{
    const struct {
        const char* name;
        StationTexts stations;
    } cases[] = {
        {"latitude beyond 90", {"95", "139", "0", "35", "139", "0"}},
        {"latitude beyond -90", {"35", "139", "0", "S 90 00 00.01", "139", "0"}},
        {"degrees joined by dashes", {"35-39-31", "139", "0", "35.7", "139.8", "0"}},
        {"latitude marked east", {"139.8 E", "35.7", "0", "35", "139", "0"}},
        {"latitude marked 西", {"35", "139", "0", "西経35", "139", "0"}},
        {"longitude marked north", {"35", "35.7 N", "0", "35", "139", "0"}},
        {"longitude marked 南", {"35", "139", "0", "35", "南139", "0"}},
        {"formula", {"=HYPERLINK(\"http://x/?\"&A1)", "139", "0", "35", "139", "0"}},
        {"height with a unit", {"35", "139", "25 m", "35.1", "139", "0"}},
        {"height run into its unit", {"35", "139", "0", "35.1", "139", "12.5m"}},
        {"height with a letter O", {"35", "139", "1O0", "35.1", "139", "0"}},
        {"height in full-width digits", {"35", "139", "0", "35.1", "139", "\xEF\xBC\x92\xEF\xBC\x95"}},
        {"height with a decimal comma", {"35", "139", "1,5", "35.1", "139", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState state;
        Calculate(defaultInputs(), state);
        CalcInput in;
        in.stations = c.stations;
        const CalcOutput out = Calculate(in, state);
        expectAllEmpty(out, state);
    }
    // Stations already read or converted: a latitude beyond ±90° names no
    // point there either.
    CalcState state;
    CalcOutput out = Calculate(defaultInputs(), state);
    Calculate(StationValues{35, 139, 0, -90.5, 139, 0}, out.settled.units, out, CalcWanted{true, &state.report});
    expectAllEmpty(out, state);
}

// What the refusals leave alone: latitudes of exactly ±90°, longitudes of
// any size, an empty height (0), and hemisphere words, which read as the
// signs they stand for.
TEST(Calculation, WhatTheRefusalsLeaveAlone)
{
    CalcState state;
    for (const StationTexts& accepted : {StationTexts{"90", "0", "0", "-90", "0", "0"},
                                         StationTexts{"35", "500", "0", "35.1", "-200", "0"}}) {
        CalcInput in;
        in.stations = accepted;
        EXPECT_FALSE(Calculate(in, state).AllEmpty()) << accepted.Lat1 << " " << accepted.Lon1;
    }
    const struct {
        StationTexts written, same;
    } cases[] = {
        {{"35", "139", "", "35.1", "139.1", " "}, {"35", "139", "0", "35.1", "139.1", "0"}},
        {{"南緯34度41分8.3秒", "西経135度30分6.2秒", "0", "北緯34.7", "東経135.6", "0"},
         {"-34 41 8.3", "-135 30 6.2", "0", "34.7", "135.6", "0"}},
        {{"34.685南", "135.5 西", "0", "34.7北", "135.6東", "0"}, {"-34.685", "-135.5", "0", "34.7", "135.6", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.Lat1);
        CalcInput written, same;
        written.stations = c.written;
        same.stations = c.same;
        const CalcOutput a = Calculate(written, state);
        EXPECT_FALSE(a.AllEmpty());
        EXPECT_EQ(boxes(a), boxes(Calculate(same, state)));
    }
}

// Heights whose mean lies at or below the Earth's centre leave the raised
// ellipsoid without a positive semi-minor axis: the ellipsoidal computation
// fails, which empties all nine boxes, instead of giving a distance.
TEST(Calculation, MeanHeightAtOrBelowTheEarthsCentreCannotBeComputed)
{
    const std::string b = "6356752.314140348";
    const struct {
        std::string h1, h2;
        bool computed;
    } cases[] = {
        {"-7e6", "-7e6", false},
        {"-" + b, "-" + b, false},
        {"-12713504.6282807", "0", false},  // a mean just below −b
        {"-6e6", "-6e6", true},
        {"-7e6", "7e6", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h1 + " " + c.h2);
        CalcState state;
        const CalcOutput out = Calculate(stations("35", "139", c.h1, "36", "140", c.h2), state);
        EXPECT_EQ(out.AllEmpty(), !c.computed);
        if (!c.computed) {
            ASSERT_FALSE(state.report.Lines().empty());
            EXPECT_EQ(state.report.Lines().back().rfind("ConvS sl=", 0), 0u) << "no GetLength2 line";
        }
    }
}

TEST(Calculation, HeightBeyondTheLargestDoubleFailsBothComputations)
{
    for (const char* unit : {"mile", "nautical mile"}) {
        SCOPED_TRACE(unit);
        CalcState state;
        Calculate(defaultInputs(), state);
        const CalcOutput out = Calculate(stations("35", "139", "2e305", "35.1", "139", "0", unit), state);
        expectAllEmpty(out, state);
    }
    // The same number in metres is a height the computation can take on.
    CalcState state;
    const CalcOutput metres = Calculate(stations("35", "139", "1e5", "35.1", "139", "0", "meter"), state);
    EXPECT_FALSE(metres.AllEmpty());
}

// Nearly antipodal stations on the equator: the ellipsoidal iteration does
// not settle; only the mark-to-mark distance remains.
TEST(Calculation, EllipsoidalOutOfRange)
{
    CalcState state;
    const CalcOutput out = Calculate(stations("0", "0", "0", "0", "179.5", "0"), state);
    EXPECT_EQ(out[B::Distb].text, " Out of range");
    EXPECT_NE(out[B::Dist].text, "");
    for (const B box : {B::Dir12b, B::Dir21b, B::Dir12, B::Dir21, B::Distd, B::Dir12d, B::Dir21d}) {
        EXPECT_EQ(out[box].text, "");
        EXPECT_TRUE(std::isnan(out[box].value));
    }
    EXPECT_TRUE(std::isnan(out[B::Distb].value));
    EXPECT_NEAR(out[B::Dist].value, 12756152.569, 1e-3);  // the chord of the equator, 2a·sin(89.75°)
    ASSERT_FALSE(state.report.Lines().empty());
    EXPECT_EQ(state.report.Lines().back(), "GetLength2 iter=201");
    EXPECT_FALSE(out.AllEmpty());
}

// Where the second solution stops at its pass limit (a nearly antipodal line
// off the equator) its azimuths are those of its last pass, here a degree off
// the settled ellipsoidal ones: neither they nor the differences against them
// are shown, and the report's last line says why. The distances stand.
//
// The same holds where it takes its equatorial shortcut for stations near,
// but not on, the equator: the shortcut leaves their latitudes out, and gave
// 304°34′ for the first line below where the geodesic leaves at 204°28′.
// On the equator itself the shortcut is exact and its azimuths are shown.
TEST(Calculation, UnsettledSecondSolutionShowsNoAzimuths)
{
    struct Case {
        CalcInput input;
        const char* firstLine;
        const char* note;
    };
    const Case cases[] = {
        {stations("20.851167315", "-137.953665108", "0", "-20.553247085", "42.641341579", "0"), "gpnhri Count=21",
         "gpnhri did not settle in 21 passes: FAZ and BAZ are unreliable and not shown"},
        {stations("-0.285476542", "-17.561856544", "0", "-0.260807132", "162.934942375", "0"), "************ gpnhri: Shortcut",
         "gpnhri took both stations to lie on the equator: S, FAZ and BAZ are unreliable, FAZ and BAZ not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CalcState state;
        const CalcOutput out = Calculate(c.input, state);
        for (const B box : {B::Dir12, B::Dir21, B::Dir12d, B::Dir21d}) {
            EXPECT_EQ(out[box].text, "");
            EXPECT_TRUE(std::isnan(out[box].value));
        }
        for (const B box : {B::Distb, B::Dir12b, B::Dir21b, B::Dist, B::Distd}) EXPECT_NE(out[box].text, "");
        const std::vector<std::string>& lines = state.report.Lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front().rfind(c.firstLine, 0), 0u);
        EXPECT_EQ(lines[lines.size() - 2].rfind("GetLength2 iter=", 0), 0u);
        EXPECT_EQ(lines.back(), c.note);

        Calculate(defaultInputs(), state);
        EXPECT_EQ(state.report.Lines().back().rfind("GetLength2 iter=", 0), 0u);
    }
    CalcState state;
    Calculate(stations("0", "0", "0", "0", "179.5", "0"), state);
    EXPECT_EQ(state.report.Lines().front(), "************ gpnhri: Shortcut ********");
    EXPECT_EQ(state.report.Lines().back().rfind("GetLength2 iter=", 0), 0u);
}

// When the mark-to-mark computation fails, the ellipsoidal one still runs and
// its differences are taken against zero. Equatorial stations exactly
// (1 − f)·180° apart make the antipodal branch of the first solution take the
// arc sine of a value a few units in the last place above 1; at a height of
// 10,000 km the flattening of the raised ellipsoid is small enough for the
// second solution to settle along the equator.
TEST(Calculation, FailedFirstComputationLeavesDifferencesAgainstZero)
{
    CalcState state;
    const CalcOutput out =
        Calculate(stations("0", "0", "10000000", "0", "179.39649407738693", "10000000"), state);
    EXPECT_EQ(out[B::Dist].text, "");
    EXPECT_EQ(out[B::Dir12].text, "");
    EXPECT_EQ(out[B::Dir21].text, "");
    EXPECT_TRUE(std::isnan(out[B::Dist].value));
    ASSERT_NE(out[B::Distb].text, "");
    ASSERT_NE(out[B::Distb].text, " Out of range");
    EXPECT_EQ(out[B::Distd].text, out[B::Distb].text);
    EXPECT_EQ(out[B::Dir12d].text, out[B::Dir12b].text);
    EXPECT_EQ(out[B::Dir21d].text, out[B::Dir21b].text);
    EXPECT_EQ(out[B::Distd].value, out[B::Distb].value);
    EXPECT_EQ(out[B::Dir12b].value, 90);
    EXPECT_EQ(out[B::Dir21b].value, 270);
    // The first solution failed before its report line.
    ASSERT_EQ(state.report.Lines().size(), 1u);
    EXPECT_EQ(state.report.Lines()[0].rfind("GetLength2 iter=", 0), 0u);
}

// A computation that stops part-way leaves the report lines of the steps
// it finished; one that settles on coincident stations writes no line.
TEST(Calculation, ReportKeepsTheLinesWrittenBeforeAFailure)
{
    CalcState state;
    // Heights ±1e200 m: the chord's squares overflow after gpnhri has
    // settled, and the final Pythagoras of GetLength2 after its iteration.
    const CalcOutput out = Calculate(stations("35", "139", "1e200", "35.1", "139.1", "-1e200"), state);
    EXPECT_TRUE(out.AllEmpty());
    const std::vector<std::string>& lines = state.report.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("gpnhri Count=", 0), 0u);
    EXPECT_EQ(lines[1].rfind("GetLength2 iter=", 0), 0u);

    Calculate(stations("35", "139", "0", "35", "139", "7"), state);
    ASSERT_FALSE(state.report.Lines().empty());
    EXPECT_EQ(state.report.Lines().back(), "ConvS sl=         0.0000");
}

// The window's list texts are settled before the calculation: an unknown unit
// becomes the first entry.
TEST(Calculation, UnknownListTextsFallBackToTheFirstEntries)
{
    CalcState state;
    const CalcOutput out = Calculate(stations("10", "20", "0", "10", "20", "100", "metre", "DD.DDDDDDDD"), state);
    EXPECT_EQ(out.settled.ComboBoxUnitText, "millimeter");
    EXPECT_EQ(out.settled.ComboBoxDegText, "dd.dddddddd");
    EXPECT_EQ(out[B::Dist].text, "    100,000.000");
    EXPECT_EQ(out[B::Dir12].text, "+  0.00000000°");
}

}  // namespace
}  // namespace vorkelan
