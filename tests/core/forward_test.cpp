// The two forward calculations as the window and the command line run them,
// texts in and texts out. Their promise is the round trip: the destination
// fed back into the main calculation gives back what was typed (the distance
// and azimuths of the ellipsoidal column, or the local north/east/up
// components and mark-to-mark distance of the report's straight line).
#include "calc/forward.h"

#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <random>
#include <string>

#include "calc/calculation.h"
#include "geodesy/ellipsoid.h"

namespace vorkelan {
namespace {

// Number of random lines in each randomised test. The ellipsoid round trip requires at least 9/10
// of them, 4000 * 9 / 10 = 3600, to survive the nearly-antipodal filter.
constexpr int kLines = 4000;
// Scales azimuth differences in degrees to arc-seconds, the unit of the 0.03 tolerances below.
constexpr double kArcSecondsPerDegree = 3600;

// Uniform in [0, 1) from the top 53 bits: the same sequence on every platform.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }

double radians(double deg) { return deg * kPi / 180; }

// The shortest text that reads back as the same double, as a raw output
// gives it.
std::string text(double v)
{
    // The shortest form of any double, e.g. -2.2250738585072014e-308 at 24 characters, fits in 32
    // bytes. With no format argument, to_chars writes the shortest text that reads back exactly,
    // and ptr points one past its last character.
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// |a − b| for azimuths in degrees, across the 0/360 seam.
double azimuthDifference(double a, double b)
{
    // fmod keeps the sign of a − b, so d lies in (−360, 360) and the two folds bring it into
    // [−180, 180]. Example: a = 359, b = 1 gives 358, folded to −2, so the difference is 2; a = 1,
    // b = 359 gives −358, folded to 2.
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

// SettleUnits takes the format first and the unit second, the reverse of this helper's parameters.
// Only the settled units are kept. The defaults read lengths in metres and write angles as
// degrees, minutes and seconds.
UnitState settle(const char* unit = "meter", const char* format = "dd mm ss.ssss")
{
    return SettleUnits(format, unit).units;
}

// ---- Along the ellipsoid ---------------------------------------------------

// Degrees and metres.
struct EllipsoidLine {
    // distance is the mark-to-mark length typed into the forward calculation, not the length on
    // the ellipsoid. roundTrip recovers that length as sqrt(distance² − (h2 − h1)²).
    double lat1, lon1, h1, azimuth, distance, h2;
};

ForwardOnEllipsoidOutput runForwardOnEllipsoid(const EllipsoidLine& l)
{
    // Each number goes in as its shortest round-trip text, so the calculation parses exactly the
    // double the test holds, with no rounding from a fixed number of decimals.
    const std::string t[] = {text(l.lat1), text(l.lon1), text(l.h1), text(l.azimuth), text(l.distance), text(l.h2)};
    ForwardOnEllipsoidOutput out;
    CalculateForwardOnEllipsoid({t[0], t[1], t[2], t[3], t[4], t[5]}, settle(), out);
    return out;
}

// Collects the largest errors over every line passed to roundTrip. A fresh object per case makes
// expectWithinTolerance judge that case alone.
struct WorstOnEllipsoid {
    double distanceM = 0;
    double forwardArcSec = 0;  // where the line on the ellipsoid is 10 m or more
    double backArcSec = 0;
    // Counts lines that reached the comparison. A failed ASSERT in roundTrip returns before the
    // increment, so a failing line is not counted.
    int compared = 0;

    // Forward, then the main calculation from the origin to the destination.
    void roundTrip(const EllipsoidLine& l)
    {
        const ForwardOnEllipsoidOutput fwd = runForwardOnEllipsoid(l);
        // ASSERT here returns only from roundTrip, not from the test, so the loop goes on with the
        // next line. The message spells out the fault in English.
        ASSERT_FALSE(fwd.error) << ForwardErrorMessage(fwd.error, TUiLanguage::English);
        // The first character of each written coordinate must match the sign of its value: S or W
        // for negative values, N or E for zero and above.
        EXPECT_EQ(fwd.lat2.substr(0, 1), fwd.lat2Deg < 0 ? "S" : "N");
        EXPECT_EQ(fwd.lon2.substr(0, 1), fwd.lon2Deg < 0 ? "W" : "E");

        CalcInput in;
        // The main calculation's six station fields: origin latitude, longitude, height, then
        // destination latitude, longitude, height. The destination height is the typed h2, not a
        // computed one.
        in.stations = {text(l.lat1), text(l.lon1), text(l.h1), text(fwd.lat2Deg), text(fwd.lon2Deg), text(l.h2)};
        CalcState state;
        const CalcOutput back = Calculate(in, state);
        // A NaN distance is how the main calculation shows that its inverse did not converge. The
        // line is then abandoned before it is counted.
        ASSERT_FALSE(std::isnan(back[ResultBox::Distb].value)) << "the inverse did not settle";

        ++compared;
        distanceM = std::max(distanceM, std::fabs(back[ResultBox::Distb].value - l.distance));
        // Below 10 m on the ellipsoid the inverse's stopping rule, not the
        // forward calculation, decides the azimuths' last arc-seconds.
        const double dh = l.h2 - l.h1;
        // Length on the ellipsoid from the slant distance and the height difference. Example: the
        // straight-up case, with distance 25 and dh 25, gives 0, so only its distance is checked.
        if (std::sqrt(l.distance * l.distance - dh * dh) >= 10) {
            // Both azimuths come back from the main calculation. The forward one is compared with
            // the typed azimuth, the back one with the forward calculation's back azimuth, each
            // through the 0/360 seam.
            forwardArcSec = std::max(forwardArcSec, azimuthDifference(back[ResultBox::Dir12b].value, l.azimuth) * kArcSecondsPerDegree);
            backArcSec = std::max(backArcSec, azimuthDifference(back[ResultBox::Dir21b].value, fwd.backAzimuthDeg) * kArcSecondsPerDegree);
        }
    }

    void expectWithinTolerance() const
    {
        // Limits: 0.1 mm on the distance and 0.03 arc-seconds on either azimuth.
        EXPECT_LT(distanceM, 0.1e-3);
        EXPECT_LT(forwardArcSec, 0.03);
        EXPECT_LT(backArcSec, 0.03);
    }
};

TEST(ForwardOnEllipsoid, RoundTripThroughTheMainCalculation)
{
    const GeographicLib::Geodesic surface(kGrs80.a, kGrs80.f);
    std::mt19937_64 rng(0x666f727761726433ULL);
    WorstOnEllipsoid worst;
    int nearlyAntipodal = 0;
    for (int i = 0; i < kLines; ++i) {
        EllipsoidLine l;
        l.lat1 = uniform(rng) * 180 - 90;
        l.lon1 = uniform(rng) * 360 - 180;
        l.azimuth = uniform(rng) * 360;
        // A quarter each: anywhere, within 100 km, within 100 m, within 10 m.
        const double spans[] = {2e7, 1e5, 100, 10};
        l.distance = uniform(rng) * spans[i % 4];
        l.h1 = uniform(rng) * 4100 - 100;
        // Never more height difference than distance; sometimes nearly all of it.
        l.h2 = l.h1 + (uniform(rng) * 2 - 1) * std::min(l.distance, 3000.0);

        // The inverse loses accuracy, or does not settle, on nearly
        // antipodal lines.
        double lat2, lon2;
        // GeographicLib's Direct returns the arc length in degrees. Lines beyond 170° are counted
        // separately and skipped before any forward calculation runs.
        if (surface.Direct(l.lat1, l.lon1, l.azimuth, l.distance, lat2, lon2) > 170) {
            ++nearlyAntipodal;
            continue;
        }
        // Tags any failure with the line's index, so the failing line can be regenerated from the
        // fixed seed.
        SCOPED_TRACE(i);
        worst.roundTrip(l);
    }
    std::cout << "forward on the ellipsoid then the main calculation, " << worst.compared << " lines ("
              << nearlyAntipodal << " nearly antipodal left out): worst distance " << worst.distanceM * 1e3
              << " mm, worst forward azimuth " << worst.forwardArcSec << "\", worst back azimuth "
              << worst.backArcSec << "\" (lines of 10 m and more)\n";
    // Guards against the filter quietly dropping most lines: at most 400 of 4000 may be nearly
    // antipodal.
    EXPECT_GT(worst.compared, kLines * 9 / 10);
    worst.expectWithinTolerance();
}

TEST(ForwardOnEllipsoid, RoundTripWhereLinesAreDelicate)
{
    struct Case { const char* name; EllipsoidLine line; };
    const Case kCases[] = {
        {"northern hemisphere, north-east", {35.6586, 139.7454, 40, 45, 25'000, 12}},
        {"southern hemisphere, south-west", {-33.86, -70.65, 520, 225, 80'000, 3100}},
        {"across the 180° meridian eastward", {-17.5, 179.999, 0, 90, 5'000, 0}},
        {"across the 180° meridian westward", {65.2, -179.9995, 10, 280, 3'000, 15}},
        {"along the equator", {0, 0, 0, 90, 1'000'000, 0}},
        {"near the north pole", {89.9995, 12, 0, 30, 1'000, 0}},
        {"over the north pole", {89.99, 20, 100, 0, 3'000, 200}},
        {"near the south pole", {-89.9999, -45, 2800, 200, 500, 2750}},
        {"from the south pole", {-90, 0, 0, 10, 20'000, 0}},
        {"half way round", {10, 20, 0, 60, 10'000'000, 0}},
        {"zero distance", {35, 139, 25, 77, 0, 25}},
        {"straight up", {-42, 147, 0, 77, 25, 25}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WorstOnEllipsoid worst;
        worst.roundTrip(c.line);
        worst.expectWithinTolerance();
    }
}

TEST(ForwardOnEllipsoid, DestinationAcrossTheMeridianIsNormalised)
{
    // From 179.999° eastward at −17.5°, 5 km is about 0.047° of longitude. The raw result, about
    // 180.046°, must come back as about −179.954°, and be written with W.
    const ForwardOnEllipsoidOutput east = runForwardOnEllipsoid({-17.5, 179.999, 0, 90, 5'000, 0});
    EXPECT_GT(east.lon2Deg, -180);
    EXPECT_LT(east.lon2Deg, -179.9);
    EXPECT_EQ(east.lon2.substr(0, 1), "W");
    // From 89.99° the pole is about 1.1 km north, so 3 km passes over it. The line comes down the
    // opposite meridian, 20 − 180 = −160°, heading south, so the back azimuth points north, 0°.
    const ForwardOnEllipsoidOutput overPole = runForwardOnEllipsoid({89.99, 20, 0, 0, 3'000, 0});
    EXPECT_NEAR(overPole.lon2Deg, -160, 1e-9);
    EXPECT_LT(azimuthDifference(overPole.backAzimuthDeg, 0), 1e-9);
}

// Zero distance, and a line straight up: the destination is the origin and
// the back azimuth points against the azimuth.
TEST(ForwardOnEllipsoid, NoLineOnTheEllipsoidStaysAtTheOrigin)
{
    // The second line rises 25 m over a 25 m distance, so its length on the ellipsoid is zero,
    // like the first line.
    for (const EllipsoidLine& l : {EllipsoidLine{35, 139, 25, 77, 0, 25}, EllipsoidLine{-42, 147, 0, 300, 25, 25}}) {
        const ForwardOnEllipsoidOutput out = runForwardOnEllipsoid(l);
        EXPECT_NEAR(out.lat2Deg, l.lat1, 1e-13);
        EXPECT_NEAR(out.lon2Deg, l.lon1, 1e-13);
        // Expected back azimuth: 77 gives 257 and 300 gives 120.
        EXPECT_NEAR(out.backAzimuthDeg, std::fmod(l.azimuth + 180, 360), 1e-12);
    }
}

// One degree of longitude along the equator on the unraised ellipsoid.
TEST(ForwardOnEllipsoid, TextsInEachAngleFormat)
{
    struct Case { const char* format; const char* lat2; const char* lon2; const char* back; };
    const Case kCases[] = {
        {"dd mm ss.ssss", "N  0°00'00.00000\"", "E  1°00'00.00000\"", "+270°00'00.0000\""},
        {"dd.dddddddd", "N  0.000000000°", "E  1.000000000°", "+270.00000000°"},
        {"ddmm.mmmmmm", "N  0°00.0000000'", "E  1°00.0000000'", "+270°00.000000'"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.format);
        ForwardOnEllipsoidOutput out;
        // The distance is 6378137 · π / 180, one degree of the GRS80 equator, and the equator is a
        // geodesic. With both heights 0, the destination is 1°E on the equator and the back
        // azimuth is 270°.
        CalculateForwardOnEllipsoid({"0", "0", "0", "90", "111319.49079327357", "0"}, settle("meter", c.format), out);
        EXPECT_EQ(out.lat2, c.lat2);
        EXPECT_EQ(out.lon2, c.lon2);
        EXPECT_EQ(out.backAzimuth, c.back);
    }
}

// The distance is in the selected unit; heights in metres, except in feet,
// miles and nautical miles, as the main calculation reads them.
TEST(ForwardOnEllipsoid, DistanceInTheSelectedUnitHeightsAsTheMainCalculationReadsThem)
{
    // metres holds the same line converted by hand. The exact EXPECT_EQ comparisons require the
    // calculation to convert by the same multiplication, e.g. feet by 0.3048 and nautical miles by
    // 1852.
    struct Case { const char* unit; const char* distance; const char* h1; const char* h2; EllipsoidLine metres; };
    const Case kCases[] = {
        {"millimeter", "2500000", "100", "200", {35, 139, 100, 60, 2500000 * 0.001, 200}},
        {"kilometer", "2.5", "100", "200", {35, 139, 100, 60, 2.5 * 1000.0, 200}},
        {"feet", "10000", "100", "200", {35, 139, 100 * 0.3048, 60, 10000 * 0.3048, 200 * 0.3048}},
        {"nautical mile", "1.5", "0.01", "0", {35, 139, 0.01 * 1852.0, 60, 1.5 * 1852.0, 0}},
        {"meter", "2500", " ", "", {35, 139, 0, 60, 2500, 0}},  // empty heights are 0
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.unit);
        ForwardOnEllipsoidOutput typed;
        CalculateForwardOnEllipsoid({"35", "139", c.h1, "60", c.distance, c.h2}, settle(c.unit), typed);
        const ForwardOnEllipsoidOutput inMetres = runForwardOnEllipsoid(c.metres);
        EXPECT_EQ(typed.lat2Deg, inMetres.lat2Deg);
        EXPECT_EQ(typed.lon2Deg, inMetres.lon2Deg);
        EXPECT_EQ(typed.backAzimuthDeg, inMetres.backAzimuthDeg);
        // The heights written back in metres show how each unit treats heights. Millimetre and
        // kilometre heights stay in metres; feet and nautical-mile heights are converted.
        EXPECT_EQ(typed.h1M, c.metres.h1);
        EXPECT_EQ(typed.h2M, c.metres.h2);
    }
}

// ---- In space ------------------------------------------------------------------

struct SpaceLine {
    // zenith is the angle from the local up direction, 0 up and 180 down. distance is the
    // straight-line length in metres.
    double lat1, lon1, h1, azimuth, zenith, distance;
};

ForwardInSpaceOutput runForwardInSpace(const SpaceLine& l)
{
    const std::string t[] = {text(l.lat1), text(l.lon1), text(l.h1), text(l.azimuth), text(l.zenith), text(l.distance)};
    ForwardInSpaceOutput out;
    CalculateForwardInSpace({t[0], t[1], t[2], t[3], t[4], t[5]}, settle(), out);
    return out;
}

struct WorstInSpace {
    // Error of the local components: the forward destination turned back into north/east/up at the
    // origin, against the components built from the typed line.
    double localM = 0;        // largest of |ΔdN|, |ΔdE|, |ΔdU|
    double markToMarkM = 0;   // the main calculation's mark-to-mark distance
    int compared = 0;

    // Forward, then the report's straight line from the origin to the
    // destination: Earth-centred differences turned into the origin's frame.
    void roundTrip(const SpaceLine& l)
    {
        const ForwardInSpaceOutput fwd = runForwardInSpace(l);
        ASSERT_FALSE(fwd.error) << ForwardErrorMessage(fwd.error, TUiLanguage::English);

        const double e2 = kGrs80.e2;
        const double phi1 = radians(l.lat1), lambda1 = radians(l.lon1);
        // Both marks go to Earth-centred coordinates on GRS80. The difference is rotated into the
        // origin's north/east/up frame, in radians, as the report's straight line does it.
        const Cartesian p1 = GeodeticToCartesian(e2, phi1, lambda1, l.h1);
        const Cartesian p2 = GeodeticToCartesian(e2, radians(fwd.lat2Deg), radians(fwd.lon2Deg), fwd.h2M);
        const LocalVector local = CartesianToLocal(p2.X - p1.X, p2.Y - p1.Y, p2.Z - p1.Z, phi1, lambda1);
        // Expected components: horizontal = d·sin z, north = horizontal·cos az, east =
        // horizontal·sin az, up = d·cos z. Example: az 90, z 90, d 1000 gives north 0, east 1000,
        // up 0.
        const double horizontal = l.distance * std::sin(radians(l.zenith));
        ++compared;
        localM = std::max({localM, std::fabs(local.DN - horizontal * std::cos(radians(l.azimuth))),
                           std::fabs(local.DE - horizontal * std::sin(radians(l.azimuth))),
                           std::fabs(local.DU - l.distance * std::cos(radians(l.zenith)))});

        CalcInput in;
        // Here the destination height is the forward calculation's own h2M, since this line has no
        // typed destination height.
        in.stations = {text(l.lat1), text(l.lon1), text(l.h1), text(fwd.lat2Deg), text(fwd.lon2Deg), text(fwd.h2M)};
        CalcState state;
        // The main calculation's Dist box, the mark-to-mark distance, must give back the typed
        // distance.
        markToMarkM = std::max(markToMarkM, std::fabs(Calculate(in, state)[ResultBox::Dist].value - l.distance));
    }

    void expectWithinTolerance() const
    {
        // Both limits are 0.01 mm.
        EXPECT_LT(localM, 0.01e-3);
        EXPECT_LT(markToMarkM, 0.01e-3);
    }
};

TEST(ForwardInSpace, RoundTripThroughTheReportsLocalComponents)
{
    std::mt19937_64 rng(0x666f727761726434ULL);
    WorstInSpace worst;
    for (int i = 0; i < kLines; ++i) {
        SpaceLine l;
        // One in five origins within about 100 m of a pole, a few on it.
        const double pole = uniform(rng) < 0.5 ? 90 : -90;
        // The pole test runs first, so index 0 (divisible by both 97 and 5) lands exactly on a
        // pole. 90·1e-5 = 0.0009° of latitude is about 100 m.
        l.lat1 = i % 97 == 0 ? pole : i % 5 == 0 ? pole * (1 - uniform(rng) * 1e-5) : uniform(rng) * 180 - 90;
        l.lon1 = uniform(rng) * 360 - 180;
        l.h1 = uniform(rng) * 9500 - 500;
        l.azimuth = uniform(rng) * 360;
        // Exact verticals: zenith 0 when i is a multiple of 13, otherwise 180 when i is a multiple
        // of 17.
        l.zenith = i % 13 == 0 ? 0 : i % 17 == 0 ? 180 : uniform(rng) * 180;
        const double spans[] = {10, 1e4, 1e6};
        // Distances up to 10 m, 10 km or 1000 km, in turn by i % 3. No nearly-antipodal filter is
        // needed for straight lines, so every line is compared.
        l.distance = uniform(rng) * spans[i % 3];
        SCOPED_TRACE(i);
        worst.roundTrip(l);
    }
    std::cout << "forward in space then the report's local components, " << worst.compared
              << " lines: worst dN/dE/dU " << worst.localM * 1e3 << " mm, worst mark-to-mark distance "
              << worst.markToMarkM * 1e3 << " mm\n";
    worst.expectWithinTolerance();
}

TEST(ForwardInSpace, RoundTripWhereLinesAreDelicate)
{
    struct Case { const char* name; SpaceLine line; };
    const Case kCases[] = {
        {"northern hemisphere, rising", {35.6586, 139.7454, 40, 45, 88.5, 2'500}},
        {"southern hemisphere, falling", {-33.86, -70.65, 3100, 225, 95, 8'000}},
        {"across the 180° meridian", {-17.5, 179.9999, 0, 90, 90, 1'000}},
        {"at the north pole", {90, 0, 0, 135, 90, 5'000}},
        {"at the south pole", {-90, 60, 100, 0, 60, 5'000}},
        {"near the north pole, over it", {89.9999, -120, 10, 0, 90, 100}},
        {"straight up", {47, 8, 400, 10, 0, 1'200}},
        {"straight down", {-5, -35, 0, 10, 180, 1'200}},
        {"zero distance", {12, 34, 56, 78, 45, 0}},
        {"a long chord", {0, 0, 0, 90, 95, 2'000'000}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WorstInSpace worst;
        worst.roundTrip(c.line);
        worst.expectWithinTolerance();
    }
}

// The height follows the unit: typed in feet where heights are, written in
// the selected unit as the main window writes lengths.
TEST(ForwardInSpace, HeightInTheSelectedUnit)
{
    struct Case { const char* unit; const char* h1; const char* distance; const char* h2; };
    const Case kCases[] = {
        {"meter", "100", "10", "       110.0000"},
        {"feet", "100", "10", "       110.0000"},
        {"millimeter", "1", "500", "      1,500.000"},
        {"kilometer", "1000", "1", "         2.0000"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.unit);
        ForwardInSpaceOutput out;
        // Zenith 0 makes every line straight up, so the position text must come back as typed.
        // Only the height changes. Example: millimetre heights are metres, so 1 m + 500 mm = 1.5
        // m, written as 1,500.000 mm. Kilometre: 1000 m + 1 km is written as 2.0000 km.
        CalculateForwardInSpace({"35 39 31.04", "139 44 43.6", c.h1, "0", "0", c.distance}, settle(c.unit), out);
        EXPECT_EQ(out.h2, c.h2);
        // Only feet converts the typed origin height; the other units keep it in metres.
        EXPECT_EQ(out.h1M, std::string_view(c.unit) == "feet" ? 100 * 0.3048 : std::stod(c.h1));
        EXPECT_EQ(out.lat2, "N 35°39'31.04000\"");
        EXPECT_EQ(out.lon2, "E139°44'43.60000\"");
    }
}

// ---- Errors ----------------------------------------------------------------

struct EllipsoidErrorCase {
    const char* name;
    ForwardOnEllipsoidTexts texts;
    const char* unit;
    ForwardError error;
};

// Each case expects the fault of the first failing field in field order. Example: the "x", "y",
// "-5" case reports the longitude, not the azimuth or the distance. Overflow cases multiply 1e306
// by a mile or nautical-mile factor past the largest double.
const EllipsoidErrorCase kEllipsoidErrors[] = {
    {"latitude unreadable", {"abc", "139", "0", "45", "1000", "0"}, "meter",
     {ForwardFault::Unreadable, ForwardField::OriginLatitude}},
    {"latitude beyond 90", {"90 00 00.001", "139", "0", "45", "1000", "0"}, "meter",
     {ForwardFault::LatitudeOutOfRange, ForwardField::OriginLatitude}},
    {"latitude beyond -90", {"S 90.5", "139", "0", "45", "1000", "0"}, "meter",
     {ForwardFault::LatitudeOutOfRange, ForwardField::OriginLatitude}},
    {"longitude empty", {"35", "", "0", "45", "1000", "0"}, "meter",
     {ForwardFault::Unreadable, ForwardField::OriginLongitude}},
    {"azimuth unreadable", {"35", "139", "0", "north-east", "1000", "0"}, "meter",
     {ForwardFault::Unreadable, ForwardField::Azimuth}},
    {"distance unreadable", {"35", "139", "0", "45", "1,000", "0"}, "meter",
     {ForwardFault::Unreadable, ForwardField::Distance}},
    {"distance empty", {"35", "139", "0", "45", " ", "0"}, "meter",
     {ForwardFault::Unreadable, ForwardField::Distance}},
    {"distance negative", {"35", "139", "0", "45", "-0.001", "0"}, "meter",
     {ForwardFault::Negative, ForwardField::Distance}},
    {"distance overflowing in metres", {"35", "139", "0", "45", "1e306", "0"}, "mile",
     {ForwardFault::TooLarge, ForwardField::Distance}},
    {"distance shorter than the rise", {"35", "139", "0", "45", "9.999", "10"}, "meter",
     {ForwardFault::ShorterThanHeightDifference, ForwardField::Distance}},
    {"distance shorter than the fall, in feet", {"35", "139", "10", "45", "9", "0"}, "feet",
     {ForwardFault::ShorterThanHeightDifference, ForwardField::Distance}},
    {"origin height overflowing in metres", {"35", "139", "1e306", "45", "1000", "0"}, "nautical mile",
     {ForwardFault::TooLarge, ForwardField::OriginHeight}},
    {"destination height overflowing in metres", {"35", "139", "0", "45", "1000", "1e306"}, "mile",
     {ForwardFault::TooLarge, ForwardField::DestinationHeight}},
    {"raised ellipsoid through the centre", {"35", "139", "-7000000", "45", "0", "-7000000"}, "meter",
     {ForwardFault::CannotCompute, ForwardField::None}},
    {"the first field in error is named", {"35", "x", "0", "y", "-5", "0"}, "meter",
     {ForwardFault::Unreadable, ForwardField::OriginLongitude}},
    {"origin height with a unit", {"35", "139", "25 m", "45", "1000", "0"}, "meter",
     {ForwardFault::Unreadable, ForwardField::OriginHeight}},
    {"destination height with a letter O", {"35", "139", "0", "45", "1000", "1O0"}, "feet",
     {ForwardFault::Unreadable, ForwardField::DestinationHeight}},
    {"latitude marked west", {"W35", "139", "0", "45", "1000", "0"}, "meter",
     {ForwardFault::EastWestMark, ForwardField::OriginLatitude}},
    {"longitude marked 北", {"35", "北139", "0", "45", "1000", "0"}, "meter",
     {ForwardFault::NorthSouthMark, ForwardField::OriginLongitude}},
};

TEST(ForwardOnEllipsoid, ErrorsGiveNoResult)
{
    // One output reused: an error must also wipe the previous result.
    ForwardOnEllipsoidOutput out;
    for (const EllipsoidErrorCase& c : kEllipsoidErrors) {
        SCOPED_TRACE(c.name);
        // Each case first gets a valid result into the reused output, so a stale result that
        // survived the error would show.
        CalculateForwardOnEllipsoid({"35", "139", "0", "45", "1000", "0"}, settle(c.unit), out);
        ASSERT_FALSE(out.error);
        CalculateForwardOnEllipsoid(c.texts, settle(c.unit), out);
        EXPECT_EQ(out.error, c.error);
        // The concatenation is empty only if all three texts are empty.
        EXPECT_EQ(out.lat2 + out.lon2 + out.backAzimuth, "");
        EXPECT_TRUE(std::isnan(out.lat2Deg) && std::isnan(out.lon2Deg) && std::isnan(out.backAzimuthDeg));
    }
}

struct SpaceErrorCase {
    const char* name;
    ForwardInSpaceTexts texts;
    ForwardError error;
};

// All cases use metres. −0 00 01 is one arc-second below zero and fails, while plain "-0" is
// allowed. 1.7e308 up plus 1.7e308 passes the largest double, about 1.8e308, so the failure has no
// field.
const SpaceErrorCase kSpaceErrors[] = {
    {"latitude beyond 90", {"91", "139", "0", "45", "90", "100"},
     {ForwardFault::LatitudeOutOfRange, ForwardField::OriginLatitude}},
    {"longitude unreadable", {"35", "E", "0", "45", "90", "100"},
     {ForwardFault::Unreadable, ForwardField::OriginLongitude}},
    {"azimuth unreadable", {"35", "139", "0", "", "90", "100"}, {ForwardFault::Unreadable, ForwardField::Azimuth}},
    {"zenith unreadable", {"35", "139", "0", "45", "level", "100"},
     {ForwardFault::Unreadable, ForwardField::ZenithDistance}},
    {"zenith below 0", {"35", "139", "0", "45", "-0 00 01", "100"},
     {ForwardFault::ZenithOutOfRange, ForwardField::ZenithDistance}},
    {"zenith beyond 180", {"35", "139", "0", "45", "180.0000001", "100"},
     {ForwardFault::ZenithOutOfRange, ForwardField::ZenithDistance}},
    {"distance negative", {"35", "139", "0", "45", "90", "-100"}, {ForwardFault::Negative, ForwardField::Distance}},
    {"distance unreadable", {"35", "139", "0", "45", "90", "100 m"}, {ForwardFault::Unreadable, ForwardField::Distance}},
    {"destination beyond the largest double", {"0", "0", "1.7e308", "0", "0", "1.7e308"},
     {ForwardFault::CannotCompute, ForwardField::None}},
    {"origin height in full-width digits", {"35", "139", "\xEF\xBC\x92\xEF\xBC\x95", "45", "90", "100"},
     {ForwardFault::Unreadable, ForwardField::OriginHeight}},
    {"latitude of a longitude", {"139.8 E", "35.7", "0", "45", "90", "100"},
     {ForwardFault::EastWestMark, ForwardField::OriginLatitude}},
};

TEST(ForwardInSpace, ErrorsGiveNoResult)
{
    ForwardInSpaceOutput out;
    for (const SpaceErrorCase& c : kSpaceErrors) {
        SCOPED_TRACE(c.name);
        CalculateForwardInSpace({"35", "139", "0", "45", "90", "100"}, settle(), out);
        ASSERT_FALSE(out.error);
        CalculateForwardInSpace(c.texts, settle(), out);
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.lat2 + out.lon2 + out.h2, "");
        EXPECT_TRUE(std::isnan(out.lat2Deg) && std::isnan(out.lon2Deg) && std::isnan(out.h2M));
    }
}

TEST(ForwardInSpace, ZenithDistanceBoundsAreAllowed)
{
    // "-0" reads as negative zero, which is not below 0. "180 00 00" equals the upper bound
    // exactly.
    for (const char* zenith : {"0", "-0", "180", "180 00 00"}) {
        SCOPED_TRACE(zenith);
        ForwardInSpaceOutput out;
        CalculateForwardInSpace({"35", "139", "0", "45", zenith, "100"}, settle(), out);
        EXPECT_FALSE(out.error);
    }
}

// The command line prints the English text after "line N: "; the window
// shows either language.
TEST(ForwardErrors, MessagesNameTheFieldAndTheReason)
{
    struct Case { ForwardError error; const char* english; const char* japanese; };
    const Case kCases[] = {
        {{ForwardFault::None, ForwardField::None}, "", ""},
        {{ForwardFault::Unreadable, ForwardField::OriginLatitude}, "cannot read origin latitude", "出発地の緯度を読み取れません"},
        {{ForwardFault::Unreadable, ForwardField::ZenithDistance}, "cannot read zenith distance", "天頂距離を読み取れません"},
        {{ForwardFault::Negative, ForwardField::Distance}, "distance is negative", "距離が負の値です"},
        {{ForwardFault::LatitudeOutOfRange, ForwardField::OriginLatitude}, "origin latitude is outside ±90°",
         "出発地の緯度が±90°の範囲外です"},
        {{ForwardFault::ZenithOutOfRange, ForwardField::ZenithDistance}, "zenith distance is outside 0° to 180°",
         "天頂距離が0°～180°の範囲外です"},
        {{ForwardFault::ShorterThanHeightDifference, ForwardField::Distance},
         "distance is shorter than the height difference", "距離が高低差より短いです"},
        {{ForwardFault::TooLarge, ForwardField::DestinationHeight}, "destination height is too large",
         "目的地の標高が大きすぎます"},
        {{ForwardFault::TooLarge, ForwardField::OriginHeight}, "origin height is too large", "出発地の標高が大きすぎます"},
        {{ForwardFault::Unreadable, ForwardField::OriginLongitude}, "cannot read origin longitude", "出発地の経度を読み取れません"},
        {{ForwardFault::Unreadable, ForwardField::Azimuth}, "cannot read azimuth", "方位角を読み取れません"},
        {{ForwardFault::EastWestMark, ForwardField::OriginLatitude}, "origin latitude is marked east or west",
         "出発地の緯度に東西の記号があります"},
        {{ForwardFault::NorthSouthMark, ForwardField::OriginLongitude}, "origin longitude is marked north or south",
         "出発地の経度に南北の記号があります"},
        {{ForwardFault::Unreadable, ForwardField::OriginHeight}, "cannot read origin height", "出発地の標高を読み取れません"},
        {{ForwardFault::CannotCompute, ForwardField::None}, "cannot compute", "計算できません"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.english);
        // The text depends on both the fault and the field. Example: TooLarge names either the
        // origin or the destination height.
        EXPECT_EQ(ForwardErrorMessage(c.error, TUiLanguage::English), c.english);
        EXPECT_EQ(ForwardErrorMessage(c.error, TUiLanguage::Japanese), c.japanese);
    }
}

}  // namespace
}  // namespace vorkelan
