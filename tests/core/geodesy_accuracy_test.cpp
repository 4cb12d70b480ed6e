// Both ellipsoidal solutions against GeographicLib's geodesic inverse
// (Karney's algorithm, accurate to a few nanometres) on seeded random pairs.
//
// The tolerances sit just above the worst differences measured on these
// pairs, tight enough that a wrong coefficient among the larger terms of
// either series shows. The smallest terms (f⁴ in the longitude series, the
// last terms of the distance series) move results by less than the methods'
// own truncation error; the exact-value tests pin those. Lines whose arc on the
// auxiliary sphere exceeds 170° are left out: there both classic methods lose
// accuracy or do not settle. Lines on which an iteration does not settle are
// counted, not compared.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include "geodesy/ellipsoid.h"
#include "geodesy/get_length2.h"
#include "geodesy/gpnhri.h"

namespace vorkelan {
namespace {

constexpr int kPairs = 4000;
constexpr double kArcSecondsPerDegree = 3600;

// Uniform in [0, 1) from the top 53 bits: the same sequence on every platform.
double Uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }

double Clamp90(double lat) { return std::clamp(lat, -90.0, 90.0); }

// |a − b| for azimuths in degrees, across the 0/360 seam.
double AzimuthDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

struct Pair { double lat1, lon1, lat2, lon2; };

// A quarter each: anywhere to anywhere (twice), within about 100 km, and
// within about 100 m, the short lines where azimuths are most delicate.
Pair RandomPair(std::mt19937_64& rng, int i)
{
    Pair p;
    p.lat1 = Uniform(rng) * 180 - 90;
    p.lon1 = Uniform(rng) * 360 - 180;
    switch (i % 4) {
    case 0:
    case 1:
        p.lat2 = Uniform(rng) * 180 - 90;
        p.lon2 = Uniform(rng) * 360 - 180;
        break;
    default: {
        const double span = i % 4 == 2 ? 1.0 : 0.001;
        p.lat2 = Clamp90(p.lat1 + (Uniform(rng) * 2 - 1) * span);
        p.lon2 = p.lon1 + (Uniform(rng) * 2 - 1) * span;
        break;
    }
    }
    return p;
}

struct Worst {
    double distanceM = 0;
    double azimuthArcSec = 0;          // lines of 10 m and more
    double shortLateralM = 0;          // lines under 10 m: distance × azimuth error
    int compared = 0;
    int notSettled = 0;

    void Add(double ds, double dAzArcSec, double s)
    {
        ++compared;
        distanceM = std::max(distanceM, ds);
        if (s >= 10) {
            azimuthArcSec = std::max(azimuthArcSec, dAzArcSec);
        } else {
            shortLateralM = std::max(shortLateralM, s * dAzArcSec / kArcSecondsPerDegree * kPi / 180);
        }
    }

    void Print(const char* name) const
    {
        std::cout << name << ": " << compared << " lines compared, " << notSettled
                  << " not settled; worst distance " << distanceM * 1000 << " mm, worst azimuth "
                  << azimuthArcSec << "\" (lines >= 10 m), worst lateral offset on shorter lines "
                  << shortLateralM * 1000 << " mm\n";
    }
};

TEST(Accuracy, BothSolutionsAgainstGeographicLib)
{
    const GeographicLib::Geodesic reference(6378137, 0.0033528106811836675);
    const TEllipsoid& ellipsoid = kGrs80;
    std::mt19937_64 rng(0x766f726b656c616eULL);
    Worst helmert, vincenty;
    int nearlyAntipodal = 0;

    for (int i = 0; i < kPairs; ++i) {
        const Pair p = RandomPair(rng, i);
        double s12, azi1, azi2;
        const double arc = reference.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        const double back = azi2 + 180;
        const bool compare = arc <= 170;
        if (!compare) ++nearlyAntipodal;

        // gpnhri, with the longitudes shifted into [0, 2π) as Inverse3D does.
        const auto radians = [](double deg) { return deg * kPi / 180; };
        const auto shifted = [&](double deg) { const double r = radians(deg); return r < 0 ? r + kTwoPi : r; };
        const GpnhriResult g = gpnhri(ellipsoid, radians(p.lat1), shifted(p.lon1), radians(p.lat2), shifted(p.lon2));
        if (g.branch == GpnhriBranch::Iteration && g.passes == 21) {
            ++helmert.notSettled;
        } else if (compare) {
            const double dAz = std::max(AzimuthDifference(g.forwardAzimuth * 180 / kPi, azi1),
                                        AzimuthDifference(g.backAzimuth * 180 / kPi, back));
            helmert.Add(std::fabs(g.distanceM - s12), dAz * kArcSecondsPerDegree, s12);
        }

        const GetLength2Result v = GetLength2(p.lat1, p.lon1, p.lat2, p.lon2, 0, 0);
        const double s = v.distanceM;
        if (std::isnan(s)) {
            ++vincenty.notSettled;
        } else if (compare) {
            const double dAz = std::max(AzimuthDifference(v.forwardAzimuthDeg, azi1),
                                        AzimuthDifference(v.backAzimuthDeg, back));
            vincenty.Add(std::fabs(s - s12), dAz * kArcSecondsPerDegree, s12);
        }
    }

    std::cout << nearlyAntipodal << " of " << kPairs << " lines nearly antipodal (arc > 170 deg), not compared\n";
    helmert.Print("gpnhri");
    vincenty.Print("GetLength2");

    EXPECT_GT(helmert.compared, kPairs * 9 / 10);
    EXPECT_LT(helmert.distanceM, 0.003e-3);
    EXPECT_LT(helmert.azimuthArcSec, 0.003);
    EXPECT_LT(helmert.shortLateralM, 0.00002e-3);

    EXPECT_GT(vincenty.compared, kPairs * 9 / 10);
    EXPECT_LT(vincenty.distanceM, 0.075e-3);
    EXPECT_LT(vincenty.azimuthArcSec, 0.025);
    EXPECT_LT(vincenty.shortLateralM, 0.0003e-3);
}

}  // namespace
}  // namespace vorkelan
