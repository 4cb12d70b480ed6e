// Iterative inverse on the raised ellipsoid: distances, azimuths, its pass
// count, the lines it cannot settle, and its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geodesy/get_length2.h"

namespace vorkelan {
namespace {

using Reached = GetLength2Result::Reached;

GetLength2Result Compute(double lat1, double lon1, double lat2, double lon2, double h1 = 0, double h2 = 0)
{
    return GetLength2(lat1, lon1, lat2, lon2, h1, h2);
}

TEST(GetLength2, DefaultStations)
{
    const GetLength2Result o = Compute((31.04 / 60 + 39) / 60 + 35, (43.6 / 60 + 44) / 60 + 139, 35.71006, 139.810697);
    EXPECT_NEAR(o.distanceM, 8213.516, 5e-4);
    EXPECT_NEAR(o.forwardAzimuthDeg, 45.9655, 5e-5);
    EXPECT_NEAR(o.backAzimuthDeg, 226.0036, 5e-5);
    EXPECT_EQ(o.passes, 4);
    // The order of the operations is fixed: these are the exact doubles.
    EXPECT_EQ(o.distanceM, 8213.5160922363866);
    EXPECT_EQ(o.forwardAzimuthDeg, 45.965493519464005);
    EXPECT_EQ(o.backAzimuthDeg, 226.00355659765901);
}

// Exact doubles on long and awkward lines (GeographicLib agrees to a tenth
// of a millimetre), and with heights.
TEST(GetLength2, ExactResults)
{
    struct Case { double lat1, lon1, lat2, lon2, h1, h2, s, forward, back; int passes; };
    const Case cases[] = {
        {10, 20, -40, 150, 0, 0, 14085863.705241766, 133.02275088443074, 249.82706271085485, 4},
        {-60, -170, 70, 100, 0, 0, 16041074.790706377, 323.88180396138893, 120.53298495646951, 5},
        {89.9, 0, -30, 45, 0, 0, 13314178.394611029, 135.04025533460137, 359.91820179356802, 3},
        {0.1, 10, -0.2, 100, 0, 0, 10018792.38603106, 90.198805270142927, 270.09861219082984, 6},
        {35, 139, 36, 140, 500, 1500, 143347.57181378835, 38.985326178519642, 219.56606112587502, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat1);
        const GetLength2Result o = Compute(c.lat1, c.lon1, c.lat2, c.lon2, c.h1, c.h2);
        EXPECT_EQ(o.distanceM, c.s);
        EXPECT_EQ(o.forwardAzimuthDeg, c.forward);
        EXPECT_EQ(o.backAzimuthDeg, c.back);
        EXPECT_EQ(o.passes, c.passes);
    }
}

TEST(GetLength2, CoincidentStationsWriteNoLine)
{
    struct Case { double lat, lon1, lon2, h1, h2, expected; };
    const Case cases[] = {
        {12.5, 40, 40, 10, 25, 15},
        {-3, -180, 180, 0, 0, 0},   // the same meridian, written twice
        {60, 180, -180, 7, 2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon1);
        const GetLength2Result o = Compute(c.lat, c.lon1, c.lat, c.lon2, c.h1, c.h2);
        EXPECT_EQ(o.distanceM, c.expected);
        EXPECT_EQ(o.forwardAzimuthDeg, 0.0);
        EXPECT_EQ(o.backAzimuthDeg, 180.0);
        EXPECT_TRUE(o.coincident);
        EXPECT_EQ(o.passes, 0);
    }
}

TEST(GetLength2, EquatorAndMeridian)
{
    struct Case { double lat1, lon1, lat2, lon2, s, forward, back; };
    const Case cases[] = {
        {0, 0, 0, 10, 6378137 * (10 * 3.141592653589793 / 180), 90, 270},
        {0, 10, 0, 0, 6378137 * (10 * 3.141592653589793 / 180), 270, 90},
        {0, 0, 90, 0, 10001965.729, 0, 180},
        {-90, 25, 0, 25, 10001965.729, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat1);
        const GetLength2Result o = Compute(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(o.distanceM, c.s, 5e-4);
        EXPECT_EQ(o.forwardAzimuthDeg, c.forward);
        EXPECT_EQ(o.backAzimuthDeg, c.back);
        EXPECT_FALSE(o.coincident);
    }
}

TEST(GetLength2, HeightsRaiseTheEllipsoidOrAddByPythagoras)
{
    const GetLength2Result ground = Compute(35, 139, 36, 140);
    const GetLength2Result raised = Compute(35, 139, 36, 140, 1000, 1000);
    // Both axes raised by 1000 m: about (a + 1000)/a longer, no height term.
    EXPECT_NEAR(raised.distanceM / ground.distanceM, (6378137.0 + 1000) / 6378137.0, 2e-6);
    EXPECT_GT(raised.distanceM, ground.distanceM);

    // Different heights: the raised arc at the mean height, then Pythagoras.
    const GetLength2Result mixed = Compute(35, 139, 36, 140, 0, 2000);
    const double dh = 2000;
    EXPECT_NEAR(mixed.distanceM, std::sqrt(raised.distanceM * raised.distanceM + dh * dh), 1e-6);
}

TEST(GetLength2, LinesThatDoNotSettle)
{
    // Nearly antipodal on the equator: never settles, NaN after 201 passes;
    // the azimuths of the last pass stay.
    const GetLength2Result never = Compute(0, 0, 0, 179.5);
    EXPECT_TRUE(std::isnan(never.distanceM));
    EXPECT_EQ(never.passes, 201);
    EXPECT_GE(never.forwardAzimuthDeg, 0.0);
    EXPECT_LT(never.forwardAzimuthDeg, 360.0);

    // Slowly: settles after well over a hundred passes.
    const GetLength2Result slow = Compute(0, 0, 0.5, 179.5);
    EXPECT_NEAR(slow.distanceM, 19936288.579, 5e-4);
    EXPECT_EQ(slow.passes, 188);

    // Settling on the 200th pass is rejected all the same; on the 199th it is not.
    const GetLength2Result pass200 = Compute(0, 0, 0.4946, 179.5);
    EXPECT_EQ(pass200.passes, 200);
    EXPECT_TRUE(std::isnan(pass200.distanceM));
    const GetLength2Result pass199 = Compute(0, 0, 0.4947, 179.5);
    EXPECT_EQ(pass199.passes, 199);
    EXPECT_NEAR(pass199.distanceM, 19936816.490, 1e-3);
}

TEST(GetLength2, FailuresBeforeTheIterationEnds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char* name; double lat1, lon1, lat2, lon2, h1, h2; };
    const Case cases[] = {
        {"NaN first latitude", nan, 1, 2, 3, 0, 0},
        {"NaN first longitude", 1, nan, 2, 3, 0, 0},
        {"NaN second latitude", 1, 1, nan, 3, 0, 0},
        {"NaN second longitude", 1, 1, 2, nan, 0, 0},
        {"NaN longitude, equal latitudes", 1, nan, 1, 3, 0, 0},
        {"NaN height", 1, 1, 2, 3, nan, 0},
        {"latitude 1e308: its radians overflow", 1e308, 1, 2, 3, 0, 0},
        {"longitude -1e308", 1, 1, 2, -1e308, 0, 0},
        {"raised semi-major axis zero", 1, 1, 2, 3, -6378137, -6378137},
        // At the Earth's centre and below it the raised semi-minor axis is
        // not positive: no ellipsoid, no distance.
        {"raised semi-minor axis zero", 1, 1, 2, 3, -6356752.314140348, -6356752.314140348},
        {"mean height 7,000 km down", 35, 139, 36, 140, -7e6, -7e6},
        {"mean height overflows", 1, 1, 2, 3, 1e308, 1e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GetLength2Result r = GetLength2(c.lat1, c.lon1, c.lat2, c.lon2, c.h1, c.h2);
        EXPECT_EQ(r.reached, Reached::Nothing);
        EXPECT_EQ(r.passes, 0);
    }
}

TEST(GetLength2, FailuresAfterTheIteration)
{
    struct Case { const char* name; double h1, h2; };
    const Case cases[] = {
        // The height difference squared overflows in the final Pythagoras.
        {"huge height difference", 1e200, -1e200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GetLength2Result r = GetLength2(1, 1, 2, 3, c.h1, c.h2);
        EXPECT_EQ(r.reached, Reached::Settled);
        EXPECT_GT(r.passes, 0);  // the report line is written
        EXPECT_GT(r.forwardAzimuthDeg, 0);  // known before the distance
    }
}

}  // namespace
}  // namespace vorkelan
