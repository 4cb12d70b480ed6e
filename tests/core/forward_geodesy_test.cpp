// The two forward problems against computations that share none of their
// code: GeographicLib's local Cartesian frame for the line in space, and
// GeographicLib's inverse (a different algorithm from its direct solution) on
// the raised ellipsoid for the line along it. Seeded random lines, with
// origins crowded near the poles, where the rotations and the conversion back
// to latitude are most delicate.
#include <gtest/gtest.h>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/LocalCartesian.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <random>

#include "geodesy/computation_failure.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/forward.h"

namespace vorkelan {
namespace {

constexpr int kLines = 4000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Uniform in [0, 1) from the top 53 bits: the same sequence on every platform.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }

double radians(double deg) { return deg * kPi / 180; }

// |a − b| for azimuths in degrees, across the 0/360 seam.
double azimuthDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

// A latitude anywhere, or within about 100 m of a pole, or on a pole.
double randomLatitude(std::mt19937_64& rng, int i)
{
    const double pole = uniform(rng) < 0.5 ? 90 : -90;
    if (i % 50 == 0) return pole;
    if (i % 4 == 0) return pole * (1 - uniform(rng) * 1e-5);
    return uniform(rng) * 180 - 90;
}

const GeographicLib::Geocentric& grs80()
{
    static const GeographicLib::Geocentric earth(kGrs80.a, kGrs80.f);
    return earth;
}

double cartesianDistance(double lat1, double lon1, double h1, double lat2, double lon2, double h2)
{
    double x1, y1, z1, x2, y2, z2;
    grs80().Forward(lat1, lon1, h1, x1, y1, z1);
    grs80().Forward(lat2, lon2, h2, x2, y2, z2);
    return std::hypot(x2 - x1, y2 - y1, z2 - z1);
}

TEST(ForwardInSpace, AgreesWithGeographicLibLocalFrame)
{
    std::mt19937_64 rng(0x666f727761726431ULL);
    double worstM = 0;
    for (int i = 0; i < kLines; ++i) {
        const double lat = randomLatitude(rng, i);
        const double lon = uniform(rng) * 360 - 180;
        const double h = uniform(rng) * 9500 - 500;
        const double azimuth = uniform(rng) * 360;
        const double zenith = uniform(rng) * 180;
        const double d = std::pow(10.0, uniform(rng) * 9 - 3);  // 1 mm to 1000 km

        const ForwardInSpaceResult r = ForwardInSpace(lat, lon, h, azimuth, zenith, d);

        // x east, y north, z up.
        const double horizontal = d * std::sin(radians(zenith));
        const GeographicLib::LocalCartesian frame(lat, lon, h, grs80());
        double refLat, refLon, refH;
        frame.Reverse(horizontal * std::sin(radians(azimuth)), horizontal * std::cos(radians(azimuth)),
                      d * std::cos(radians(zenith)), refLat, refLon, refH);
        worstM = std::max(worstM, cartesianDistance(r.latDeg, r.lonDeg, r.hM, refLat, refLon, refH));
        EXPECT_LE(std::fabs(r.lonDeg), 180);
    }
    std::cout << "forward in space vs GeographicLib LocalCartesian: worst " << worstM * 1e3 << " mm\n";
    EXPECT_LT(worstM, 1e-8);
}

// Straight up or down: the destination is the origin's own normal, the poles
// included.
TEST(ForwardInSpace, VerticalLinesStayOnTheNormal)
{
    struct Case { const char* name; double lat, lon, h, azimuth, zenith, d, h2; };
    const Case kCases[] = {
        {"up, mid-latitude", 35.5, 139.7, 100, 0, 0, 50, 150},
        {"down through the ellipsoid", -60, -170, 10, 123, 180, 30, -20},
        {"up at the north pole", 90, 0, 0, 45, 0, 1000, 1000},
        {"down at the south pole", -90, 10, 5, 0, 180, 5, 0},
        {"nowhere", 12, 34, 56, 78, 90, 0, 56},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ForwardInSpaceResult r = ForwardInSpace(c.lat, c.lon, c.h, c.azimuth, c.zenith, c.d);
        EXPECT_LT(cartesianDistance(r.latDeg, r.lonDeg, r.hM, c.lat, c.lon, c.h2), 1e-8);
        EXPECT_NEAR(r.hM, c.h2, 1e-8);
    }
}

TEST(ForwardOnEllipsoid, AgreesWithGeographicLibInverseOnTheRaisedEllipsoid)
{
    const GeographicLib::Geodesic surface(kGrs80.a, kGrs80.f);
    std::mt19937_64 rng(0x666f727761726432ULL);
    double worstDistanceM = 0, worstSidewaysM = 0;
    int compared = 0;
    for (int i = 0; i < kLines; ++i) {
        const double lat1 = randomLatitude(rng, i);
        const double lon1 = uniform(rng) * 360 - 180;
        const double azimuth = uniform(rng) * 360;
        const double sPrime = i % 2 == 0 ? uniform(rng) * 2e7 : uniform(rng) * 1e5;
        const double h1 = uniform(rng) * 5000 - 100;
        const double h2 = uniform(rng) * 5000 - 100;
        const double dh = h2 - h1;
        const double bigS = std::sqrt(sPrime * sPrime + dh * dh);

        // Nearly antipodal lines: the inverse's azimuths turn with the last
        // bit of the positions there.
        double lat, lon;
        if (surface.Direct(lat1, lon1, azimuth, sPrime, lat, lon) > 170) continue;
        ++compared;

        const ForwardOnEllipsoidResult r = ForwardOnEllipsoid(lat1, lon1, h1, azimuth, bigS, h2);
        EXPECT_LE(std::fabs(r.lonDeg), 180);
        EXPECT_GE(r.backAzimuthDeg, 0);
        EXPECT_LE(r.backAzimuthDeg, 360);

        // The raised ellipsoid by its semi-axes a + hm and b + hm.
        const double hm = (h1 + h2) / 2;
        const double a = kGrs80.a + hm;
        const GeographicLib::Geodesic raised(a, (a - (kGrs80.b + hm)) / a);
        double s12, azi1, azi2;
        raised.Inverse(lat1, lon1, r.latDeg, r.lonDeg, s12, azi1, azi2);
        worstDistanceM = std::max(worstDistanceM, std::fabs(s12 - sPrime));
        const double worstTurnDeg =
            std::max(azimuthDifference(azi1, azimuth), azimuthDifference(azi2 + 180, r.backAzimuthDeg));
        worstSidewaysM = std::max(worstSidewaysM, radians(worstTurnDeg) * s12);
    }
    std::cout << "forward on the raised ellipsoid vs GeographicLib inverse, " << compared
              << " lines: worst distance " << worstDistanceM * 1e3 << " mm, worst sideways "
              << worstSidewaysM * 1e3 << " mm\n";
    EXPECT_GT(compared, kLines * 9 / 10);
    EXPECT_LT(worstDistanceM, 1e-7);
    EXPECT_LT(worstSidewaysM, 1e-7);
}

TEST(ForwardOnEllipsoid, BothHeightsZeroIsTheDirectProblemOnGrs80)
{
    const GeographicLib::Geodesic surface(kGrs80.a, kGrs80.f);
    double lat, lon, azi2;
    surface.Direct(-33.9, 151.2, 75, 12'000'000, lat, lon, azi2);
    const ForwardOnEllipsoidResult r = ForwardOnEllipsoid(-33.9, 151.2, 0, 75, 12'000'000, 0);
    EXPECT_LT(cartesianDistance(r.latDeg, r.lonDeg, 0, lat, lon, 0), 1e-8);
    EXPECT_NEAR(r.backAzimuthDeg, azi2 + 180, 1e-12);
}

// Arguments no computation can finish on fail rather than give numbers.
TEST(ForwardProblems, FailWithoutAFiniteResult)
{
    struct Case { const char* name; double lat, lon, h1, azimuth, distance, h2; };
    const Case kOnEllipsoid[] = {
        {"NaN latitude", kNaN, 0, 0, 0, 10, 0},
        {"NaN distance", 0, 0, 0, 0, kNaN, 0},
        {"latitude beyond the pole", 91, 0, 0, 0, 10, 0},
        {"distance shorter than the height difference", 0, 0, 0, 0, 5, 10},
        {"mean height at the semi-minor axis", 0, 0, -kGrs80.b, 0, 0, -kGrs80.b},
        {"mean height below the centre", 0, 0, -7e6, 0, 0, -7e6},
        {"heights overflowing their sum", 0, 0, 1.7e308, 0, 0, 1.7e308},
    };
    for (const Case& c : kOnEllipsoid) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ForwardOnEllipsoid(c.lat, c.lon, c.h1, c.azimuth, c.distance, c.h2), ComputationFailure);
    }

    struct SpaceCase { const char* name; double lat, lon, h, azimuth, zenith, d; };
    const SpaceCase kInSpace[] = {
        {"NaN longitude", 0, kNaN, 0, 0, 90, 10},
        {"NaN zenith distance", 0, 0, 0, 0, kNaN, 10},
        {"infinite azimuth", 0, 0, 0, std::numeric_limits<double>::infinity(), 90, 10},
        {"destination beyond the largest double", 0, 0, 1.7e308, 0, 0, 1.7e308},
    };
    for (const SpaceCase& c : kInSpace) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ForwardInSpace(c.lat, c.lon, c.h, c.azimuth, c.zenith, c.d), ComputationFailure);
    }
}

}  // namespace
}  // namespace vorkelan
