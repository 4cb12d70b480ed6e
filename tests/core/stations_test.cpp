// Stations as surveyors hold them, texts in and texts out: conversions to
// and from plane coordinates against GSI's worked example, heights above the
// geoid against a small grid the test writes itself, the errors that name
// the field or the point, and the promise of the calculation between two
// stations: its nine results are the main calculation's on the converted
// positions, to the last bit.
#include "calc/stations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "calc/forward.h"
#include "gtx_grid.h"
#include "platform_test_support.h"
#include "projection/plane_line.h"
#include "text/ascii.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

using projection::GeoidGrid;
using projection::GeoidModelFromFile;
using projection::PlaneProjection;

// Uniform in [0, 1) from the top 53 bits: the same sequence on every platform.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }

// The shortest text that reads back as the same double.
std::string text(double v)
{
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

UnitState settle(const char* unit = "meter", const char* format = "dd mm ss.ssss")
{
    return SettleUnits(format, unit).units;
}

PlaneProjection& jp9()
{
    static PlaneProjection projection(projection::FindPlaneSystem("jp9"));
    return projection;
}

// The sloped geoid grid of gtx_grid.h, as small.gtx.
class SmallGeoid {
public:
    SmallGeoid() { testing::writeBytes(dir_ / "small.gtx", testing::slopedGtxGrid()); }
    GeoidGrid Grid() const { return GeoidGrid(GeoidModelFromFile(dir_ / "small.gtx")); }
    // N by bilinear interpolation of the grid's plane, which is exact here.
    static double At(double lat, double lon) { return testing::slopedGtxGridHeight(lat, lon); }

private:
    testing::ScratchDir dir_;
};

// GSI's worked example for zone IX, typed as a surveyor types it.
const StationTextsIn kGsiGeographic{"36 06 13.58925", "140 05 16.27815", "0"};
const StationTextsIn kGsiPlane{"11543.6883", "22916.2436", "0"};

TEST(Stations, GsiWorkedExampleBothWays)
{
    const StationFrame frame{&jp9(), nullptr};
    StationOutput to;
    ConvertToPlane(kGsiGeographic, settle(), frame, to);
    ASSERT_FALSE(to.error) << to.error.detail;
    EXPECT_EQ(to.first.text, "    11,543.6883");  // X, north
    EXPECT_EQ(to.second.text, "    22,916.2436");  // Y, east
    EXPECT_NEAR(to.convergence.value * 3600, 8 * 60 + 59.9, 0.05);
    EXPECT_EQ(to.convergence.text.rfind("+  0°08'59.9", 0), 0u) << to.convergence.text;
    EXPECT_NEAR(to.scaleFactor.value, 0.9999, 1e-4);
    EXPECT_EQ(TrimBlanks(to.scaleFactor.text).substr(0, 6), "0.9999");
    EXPECT_EQ(TrimBlanks(to.scaleFactor.text).size(), 10u);  // eight decimals
    EXPECT_TRUE(to.geoidHeight.text.empty());
    EXPECT_TRUE(std::isnan(to.geoidHeight.value));
    // What the station was given with keeps its value only.
    EXPECT_TRUE(to.lat.text.empty() && to.ellipsoidalHeight.text.empty());
    EXPECT_EQ(to.lat.value, 36.103774791666666);

    StationOutput from;
    ConvertFromPlane(kGsiPlane, settle(), frame, from);
    ASSERT_FALSE(from.error) << from.error.detail;
    EXPECT_EQ(from.lat.text, "N 36°06'13.58925\"");
    EXPECT_EQ(from.lon.text, "E140°05'16.27815\"");
    EXPECT_NEAR(from.lat.value, 36.103774791666666, 1e-9);
    EXPECT_NEAR(from.lon.value, 140.08785504166664, 1e-9);
    EXPECT_NEAR(from.convergence.value, to.convergence.value, 1e-9);
    EXPECT_NEAR(from.scaleFactor.value, to.scaleFactor.value, 1e-12);
    // No texts where none are wanted (a raw output), the same values.
    StationOutput raw;
    ConvertFromPlane(kGsiPlane, settle(), frame, raw, false);
    EXPECT_TRUE(raw.lat.text.empty());
    EXPECT_EQ(raw.lat.value, from.lat.value);
}

TEST(Stations, EastingFirstAndOtherUnits)
{
    // A UTM system writes easting first; an EPSG system in US survey feet
    // takes and writes its coordinates in feet, whatever unit is in force.
    PlaneProjection utm(projection::FindPlaneSystem("utm54n"));
    PlaneProjection feet(projection::FindPlaneSystem("EPSG:2229"));
    StationOutput out;
    ConvertToPlane({"36", "141", "0"}, settle("kilometer"), StationFrame{&utm, nullptr}, out, false);
    const projection::GridPoint grid = utm.Forward(36, 141);
    EXPECT_EQ(out.first.value, grid.eastingM);
    EXPECT_EQ(out.second.value, grid.northingM);
    ConvertToPlane({"34", "-118.5", "0"}, settle("kilometer"), StationFrame{&feet, nullptr}, out);
    const projection::WrittenPair written = feet.System().ToWritten(feet.Forward(34, -118.5));
    EXPECT_EQ(out.first.value, written.first);
    EXPECT_GT(out.second.value, 1e6);  // feet, not kilometres
}

TEST(Stations, HeightsAboveTheGeoid)
{
    const SmallGeoid small;
    GeoidGrid geoid = small.Grid();
    const StationFrame frame{&jp9(), &geoid};
    StationOutput out;
    ConvertToPlane({"36.25", "139.5", "12.5"}, settle(), frame, out);
    ASSERT_FALSE(out.error) << out.error.detail;
    const double n = SmallGeoid::At(36.25, 139.5);
    EXPECT_NEAR(out.geoidHeight.value, n, 1e-5);
    EXPECT_EQ(out.ellipsoidalHeight.value, 12.5 + out.geoidHeight.value);
    EXPECT_EQ(TrimBlanks(out.geoidHeight.text), "38.7500");
    EXPECT_EQ(TrimBlanks(out.ellipsoidalHeight.text), "51.2500");

    // In feet, H is typed in feet and the heights are written in feet.
    ConvertToPlane({"36.25", "139.5", "100"}, settle("feet"), frame, out);
    EXPECT_EQ(out.ellipsoidalHeight.value, 30.48 + out.geoidHeight.value);
    EXPECT_NEAR(std::stod(out.geoidHeight.text), n / 0.3048, 1e-4);

    ConvertFromPlane({"0", "0", "5"}, settle(), frame, out);  // jp9's origin, 36° N 139°50′ E
    ASSERT_FALSE(out.error) << out.error.detail;
    EXPECT_NEAR(out.ellipsoidalHeight.value, 5 + SmallGeoid::At(36, 139 + 50.0 / 60), 1e-5);
}

struct ErrorCase {
    bool toPlane;
    StationTextsIn texts;
    StationFault fault;
    std::size_t field;
    const char* message;  // with the field named as the command line names it
};
const ErrorCase kErrors[] = {
    {true, {"abc", "140", "0"}, StationFault::Unreadable, 0, "cannot read FIELD"},
    {true, {"36", "", "0"}, StationFault::Unreadable, 1, "cannot read FIELD"},
    {true, {"95", "140", "0"}, StationFault::LatitudeOutOfRange, 0, "FIELD is outside ±90°"},
    {true, {"36", "140", "1e306"}, StationFault::TooLarge, 2, "FIELD is too large"},  // miles, once in metres
    {true, {"139.8 E", "36", "0"}, StationFault::EastWestMark, 0, "FIELD is marked east or west"},
    {true, {"36", "北140", "0"}, StationFault::NorthSouthMark, 1, "FIELD is marked north or south"},
    {true, {"36", "140", "25 m"}, StationFault::Unreadable, 2, "cannot read FIELD"},
    {false, {"0", "0", "1O0"}, StationFault::Unreadable, 2, "cannot read FIELD"},
    {true, {"0", "229.83333333333334", "0"}, StationFault::NotConvertible, kNoStationField,
     "latitude 0, longitude 229.83333333333334 cannot be converted to jp9: "},
    {false, {"abc", "0", "0"}, StationFault::Unreadable, 0, "cannot read FIELD"},
    {false, {"0", "", "0"}, StationFault::Unreadable, 1, "cannot read FIELD"},
    {false, {"1e8", "0", "0"}, StationFault::NotConvertible, kNoStationField,
     "x 100000000, y 0 in jp9 cannot be converted to latitude and longitude: outside the projection's domain"},
    // Outside the small grid: never a made-up N = 0.
    {true, {"20", "139.5", "0"}, StationFault::NoGeoidHeight, kNoStationField,
     "latitude 20, longitude 139.5 lies outside the geoid grid small.gtx"},
    {false, {"-200000", "0", "0"}, StationFault::NoGeoidHeight, kNoStationField, "lies outside the geoid grid small.gtx"},
};

TEST(Stations, ErrorsNameTheFieldOrThePoint)
{
    const SmallGeoid small;
    GeoidGrid geoid = small.Grid();
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.message);
        StationOutput out;
        (c.toPlane ? ConvertToPlane : ConvertFromPlane)(c.texts, settle("mile"), StationFrame{&jp9(), &geoid}, out, true);
        EXPECT_EQ(out.error.fault, c.fault);
        EXPECT_EQ(out.error.field, c.field);
        const std::string message = StationErrorMessage(out.error, "FIELD");
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_TRUE(out.lat.text.empty() && out.first.text.empty() && out.ellipsoidalHeight.text.empty());
        EXPECT_TRUE(std::isnan(out.lat.value) && std::isnan(out.first.value) && std::isnan(out.geoidHeight.value));
    }
    StationOutput out;
    ConvertToPlane({"abc", "140", "0"}, settle(), StationFrame{&jp9(), nullptr}, out);
    EXPECT_EQ(StationErrorMessage(out.error, "緯度", TUiLanguage::Japanese), "緯度を読み取れません");
}

// The nine results of two stations in plane coordinates are the main
// calculation's on the converted latitudes, longitudes and ellipsoidal
// heights, to the last bit; the grid line is the plane's.
TEST(Stations, InverseFromPlaneIsTheMainCalculationOnTheConvertedPositions)
{
    const SmallGeoid small;
    GeoidGrid geoid = small.Grid();
    std::mt19937_64 rng(0x706c616e6531ULL);
    const UnitState units = settle();
    for (GeoidGrid* grid : {static_cast<GeoidGrid*>(nullptr), &geoid}) {
        const StationFrame frame{&jp9(), grid};
        for (int i = 0; i < 200; ++i) {
            SCOPED_TRACE(i);
            // Within the small grid's 35° to 37° N, 139° to 141° E.
            const std::string t[] = {text(-80000 + uniform(rng) * 160000), text(-70000 + uniform(rng) * 150000),
                                     text(uniform(rng) * 3000),            text(-80000 + uniform(rng) * 160000),
                                     text(-70000 + uniform(rng) * 150000), text(uniform(rng) * 3000)};
            StationsOutput out;
            CalculateStations({{{{t[0], t[1], t[2]}, {t[3], t[4], t[5]}}}}, units, {frame, frame}, out);
            ASSERT_FALSE(out.error) << out.error.detail;

            StationOutput a, b;
            ConvertFromPlane({t[0], t[1], t[2]}, units, frame, a);
            ConvertFromPlane({t[3], t[4], t[5]}, units, frame, b);
            CalcResults expected;
            Calculate(StationValues{a.lat.value, a.lon.value, a.ellipsoidalHeight.value, b.lat.value, b.lon.value,
                                    b.ellipsoidalHeight.value},
                      units, expected);
            for (std::size_t k = 0; k < kResultCount; ++k) {
                EXPECT_EQ(out.fields[k].text, expected.fields[k].text);
                EXPECT_TRUE(out.fields[k].value == expected.fields[k].value ||
                            (std::isnan(out.fields[k].value) && std::isnan(expected.fields[k].value)));
            }
            EXPECT_EQ(out.stations[0].ellipsoidalHeight.value, a.ellipsoidalHeight.value);
            EXPECT_EQ(out.stations[1].convergence.text, b.convergence.text);

            const projection::PlaneLine line = projection::SolvePlaneLine(jp9(), a.grid, b.grid);
            EXPECT_EQ(out.gridDistance.value, line.gridDistanceM);
            EXPECT_EQ(out.gridBearing.value, line.gridBearingDeg);
            EXPECT_EQ(out.lineScaleFactor.value, line.lineScaleFactor);
        }
    }
}

TEST(Stations, GridLineOnlyWithinOneSystem)
{
    PlaneProjection jp10(projection::FindPlaneSystem("jp10"));
    StationsOutput out;
    // jp9's and jp10's origins: converted apart, no line on either plane.
    CalculateStations({{{{"0", "0", "0"}, {"0", "0", "0"}}}}, settle(),
                      {StationFrame{&jp9(), nullptr}, StationFrame{&jp10, nullptr}}, out);
    ASSERT_FALSE(out.error);
    EXPECT_FALSE(out.AllEmpty());  // 36° N 139°50′ E to 40° N 140°50′ E
    EXPECT_TRUE(out.gridDistance.text.empty() && std::isnan(out.gridBearing.value));

    // A station given by latitude and longitude beside one in a plane system.
    CalculateStations({{{{"36", "139 50", "0"}, {"0", "1000", "0"}}}}, settle(),
                      {StationFrame{nullptr, nullptr}, StationFrame{&jp9(), nullptr}}, out);
    EXPECT_NEAR(out[ResultBox::Distb].value, 1000 / 0.9999, 1e-3);
    EXPECT_EQ(TrimBlanks(out[ResultBox::Dir12b].text), "+ 90°00'00.0000\"");
}

TEST(Stations, LatitudesAndLongitudesWithHeightsAboveTheGeoid)
{
    const SmallGeoid small;
    GeoidGrid geoid = small.Grid();
    const StationFrame frame{nullptr, &geoid};
    const UnitState units = settle();
    StationsOutput out;
    ReportText report;
    CalculateStations({{{{"35.5", "139.5", "10"}, {"36.5", "140.5", "20"}}}}, units, {frame, frame}, out,
                      CalcWanted{true, &report});
    ASSERT_FALSE(out.error);
    const double n1 = SmallGeoid::At(35.5, 139.5), n2 = SmallGeoid::At(36.5, 140.5);
    EXPECT_NEAR(out.stations[0].geoidHeight.value, n1, 1e-5);
    CalcResults expected;
    ReportText expectedReport;
    Calculate(StationValues{35.5, 139.5, 10 + out.stations[0].geoidHeight.value, 36.5, 140.5,
                            20 + out.stations[1].geoidHeight.value},
              units, expected, CalcWanted{true, &expectedReport});
    for (std::size_t k = 0; k < kResultCount; ++k) EXPECT_EQ(out.fields[k].text, expected.fields[k].text);
    // The report is the main calculation's, then the geoid with both heights.
    ASSERT_EQ(report.Lines().size(), expectedReport.Lines().size() + 1);
    EXPECT_TRUE(std::equal(expectedReport.Lines().begin(), expectedReport.Lines().end(), report.Lines().begin()));
    EXPECT_EQ(report.Lines().back(), "Geoid small.gtx  N1 = " + FormatNumber(out.stations[0].geoidHeight.value, 6) +
                                         " m  N2 = " + FormatNumber(out.stations[1].geoidHeight.value, 6) + " m");
    EXPECT_NEAR(out.stations[1].geoidHeight.value, n2, 1e-5);

    // Texts the main calculation refuses are refused here too, by their field.
    CalculateStations({{{{"abc", "139.5", "10"}, {"36.5", "140.5", "20"}}}}, units, {frame, frame}, out);
    EXPECT_EQ(out.error, (StationError{StationFault::Unreadable, 0, ""}));
    EXPECT_TRUE(out.AllEmpty());
    CalculateStations({{{{"35.5", "139.5", "10"}, {"36.5", "36.5 N", "20"}}}}, units, {frame, frame}, out);
    EXPECT_EQ(out.error, (StationError{StationFault::NorthSouthMark, 4, ""}));
    EXPECT_TRUE(out.AllEmpty());
    // A station outside the grid is an error naming the point.
    CalculateStations({{{{"35.5", "139.5", "10"}, {"38.5", "140.5", "20"}}}}, units, {frame, frame}, out);
    EXPECT_EQ(out.error.fault, StationFault::NoGeoidHeight);
    EXPECT_EQ(out.error.detail, "latitude 38.5, longitude 140.5 lies outside the geoid grid small.gtx");
    EXPECT_TRUE(out.AllEmpty());
    EXPECT_TRUE(std::isnan(out.stations[0].geoidHeight.value));
}

TEST(Stations, ErrorsOfTwoStationsNameTheirField)
{
    StationsOutput out;
    const StationFrame frame{&jp9(), nullptr};
    CalculateStations({{{{"0", "0", "0"}, {"0", "abc", "0"}}}}, settle(), {frame, frame}, out);
    EXPECT_EQ(out.error.fault, StationFault::Unreadable);
    EXPECT_EQ(out.error.field, 4u);
    EXPECT_TRUE(out.AllEmpty());
    EXPECT_TRUE(out.gridDistance.text.empty() && std::isnan(out.stations[0].lat.value));
}

// ---- The forward calculations with heights above the geoid ---------------

TEST(ForwardAboveTheGeoid, TheInverseGivesTheLineBack)
{
    const SmallGeoid small;
    GeoidGrid geoid = small.Grid();
    const UnitState units = settle();
    std::mt19937_64 rng(0x67656f6964ULL);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const double lat1 = 35.5 + uniform(rng), lon1 = 139.5 + uniform(rng);
        const double azimuth = uniform(rng) * 360, distance = 100 + uniform(rng) * 20000;
        const double h1 = uniform(rng) * 50, h2 = uniform(rng) * 50;
        const std::string t[] = {text(lat1), text(lon1), text(h1), text(azimuth), text(distance), text(h2)};
        ForwardOnEllipsoidOutput fwd;
        CalculateForwardOnEllipsoid({t[0], t[1], t[2], t[3], t[4], t[5]}, units, fwd, &geoid);
        ASSERT_FALSE(fwd.error) << ForwardErrorMessage(fwd.error, TUiLanguage::English);
        // N where the destination came to lie, and the heights built on it.
        EXPECT_NEAR(fwd.geoidHeight2M, SmallGeoid::At(fwd.lat2Deg, fwd.lon2Deg), 1e-5);
        EXPECT_EQ(fwd.h2M, h2 + fwd.geoidHeight2M);
        EXPECT_EQ(fwd.h1M, h1 + fwd.geoidHeight1M);

        // Back with the same heights above the geoid: the distance typed.
        const StationFrame frame{nullptr, &geoid};
        StationsOutput back;
        CalculateStations({{{{t[0], t[1], t[2]}, {text(fwd.lat2Deg), text(fwd.lon2Deg), t[5]}}}}, units,
                          {frame, frame}, back);
        ASSERT_FALSE(back.error);
        EXPECT_NEAR(back[ResultBox::Distb].value, distance, 1e-4);
    }
}

TEST(ForwardAboveTheGeoid, InSpaceWritesTheHeightAboveTheGeoid)
{
    const SmallGeoid small;
    GeoidGrid geoid = small.Grid();
    ForwardInSpaceOutput plain, above;
    const ForwardInSpaceTexts texts{"35.6", "139.6", "50", "30", "80", "5000"};
    CalculateForwardInSpace(texts, settle(), above, &geoid);
    ASSERT_FALSE(above.error);
    const double n1 = SmallGeoid::At(35.6, 139.6);
    EXPECT_NEAR(above.h1M, 50 + n1, 1e-5);
    const std::string h1 = text(above.h1M);
    CalculateForwardInSpace({"35.6", "139.6", h1, "30", "80", "5000"}, settle(), plain);
    EXPECT_EQ(above.lat2Deg, plain.lat2Deg);
    EXPECT_EQ(above.h2M, plain.h2M);
    EXPECT_EQ(above.h2WrittenM, plain.h2M - above.geoidHeight2M);
    EXPECT_NEAR(above.geoidHeight2M, SmallGeoid::At(above.lat2Deg, above.lon2Deg), 1e-5);
    EXPECT_EQ(TrimBlanks(above.h2), TrimBlanks(FormatLength(above.h2WrittenM, settle())));
    EXPECT_EQ(plain.h2WrittenM, plain.h2M);
}

TEST(ForwardAboveTheGeoid, ADestinationOutsideTheGridIsNamed)
{
    const SmallGeoid small;
    GeoidGrid geoid = small.Grid();
    ForwardOnEllipsoidOutput out;
    CalculateForwardOnEllipsoid({"36.9", "140", "0", "0", "20000", "0"}, settle(), out, &geoid);
    EXPECT_EQ(out.error.fault, ForwardFault::NoGeoidHeight);
    const std::string message = ForwardErrorMessage(out.error, "");
    EXPECT_EQ(message.rfind("latitude 37.08", 0), 0u) << message;
    EXPECT_NE(message.find("lies outside the geoid grid small.gtx"), std::string::npos) << message;
    EXPECT_TRUE(out.lat2.empty() && std::isnan(out.lat2Deg));
    ForwardInSpaceOutput space;
    CalculateForwardInSpace({"34", "140", "0", "0", "90", "10"}, settle(), space, &geoid);
    EXPECT_EQ(ForwardErrorMessage(space.error, TUiLanguage::Japanese),
              "ジオイド高を求められません: latitude 34, longitude 140 lies outside the geoid grid small.gtx");
}

}  // namespace
}  // namespace vorkelan
