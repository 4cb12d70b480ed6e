// Helmert–Rainsford inverse: its three branches, azimuth conventions, pass
// count and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geodesy/ellipsoid.h"
#include "geodesy/gpnhri.h"

namespace vorkelan {
namespace {

double Rad(double degrees) { return degrees * kPi / 180; }
double Deg(double radians) { return radians * 180 / kPi; }

// Longitudes shifted into [0, 2π) as the three-dimensional inverse hands them on.
double Shifted(double degrees)
{
    const double r = Rad(degrees);
    return r < 0 ? r + kTwoPi : r;
}

// The branch a line took and the passes of its iteration: what the report
// line of the solution shows.
struct Branch {
    GpnhriBranch branch;
    int passes;
    bool operator==(const Branch&) const = default;
};

struct Solved {
    GpnhriResult r;
    Branch lines;
};

Solved Solve(double lat1, double lon1, double lat2, double lon2)
{
    const GpnhriResult r = gpnhri(kGrs80, Rad(lat1), Shifted(lon1), Rad(lat2), Shifted(lon2));
    EXPECT_EQ(r.reached, GpnhriResult::Reached::Done);
    return Solved{r, Branch{r.branch, r.passes}};
}

const Branch kNoLine{GpnhriBranch::Meridian, 0};
const Branch kShortcut{GpnhriBranch::Antipodal, 0};
Branch Count(int n) { return {GpnhriBranch::Iteration, n}; }

TEST(Gpnhri, DefaultStations)
{
    const double lat1 = (31.04 / 60 + 39) / 60 + 35, lon1 = (43.6 / 60 + 44) / 60 + 139;
    const Solved run = Solve(lat1, lon1, 35.71006, 139.810697);
    EXPECT_NEAR(run.r.distanceM, 8213.516, 5e-4);
    EXPECT_NEAR(Deg(run.r.forwardAzimuth), 45.9655, 5e-5);
    EXPECT_NEAR(Deg(run.r.backAzimuth), 226.0036, 5e-5);
    EXPECT_EQ(run.lines, Count(4));
    // The order of the operations is fixed: these are the exact doubles.
    EXPECT_EQ(run.r.distanceM, 8213.5160922227333);
    EXPECT_EQ(run.r.forwardAzimuth, 0.80224920421692414);
    EXPECT_EQ(run.r.backAzimuth, 3.944506183844664);
}

// Exact doubles of the general iteration on long and awkward lines, where the
// fourth-order terms of both series reach the last bits (GeographicLib agrees
// to the micrometre).
TEST(Gpnhri, GeneralIterationExactResults)
{
    struct Case { double lat1, lon1, lat2, lon2, distanceM, forward, back; int passes; };
    const Case cases[] = {
        {10, 20, -40, 150, 14085863.705199352, 2.3216849829904636, 4.3603048048985187, 4},
        {-60, -170, 70, 100, 16041074.790704414, 5.6528038664256606, 2.1036974447486063, 5},
        {89.9, 0, -30, 45, 13314178.39461107, 2.3568970783226373, 6.2817576591551223, 3},
        {0.1, 10, -0.2, 100, 10018792.38603106, 1.5742661333292074, 4.714110087797275, 6},
        {35, 139, 36, 140, 143321.57818071474, 0.68042264510943717, 3.8321510356124922, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat1);
        const Solved run = Solve(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_EQ(run.r.distanceM, c.distanceM);
        EXPECT_EQ(run.r.forwardAzimuth, c.forward);
        EXPECT_EQ(run.r.backAzimuth, c.back);
        EXPECT_EQ(run.lines, Count(c.passes));
    }
}

TEST(Gpnhri, MeridianBranch)
{
    struct Case { double lat1, lon1, lat2, lon2, distanceM, forward, back; };
    const Case cases[] = {
        {0, 0, 90, 0, 10001965.729, 0, kPi},      // northward
        {90, 0, 0, 0, 10001965.729, kPi, 0},      // southward
        {12, -30, 12, -30, 0, kPi, 0},            // identical: "otherwise" branch
        {-10, 100, 20, 100, 3318221.087, 0, kPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat1);
        const Solved run = Solve(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(run.r.distanceM, c.distanceM, 5e-4);
        EXPECT_EQ(run.r.forwardAzimuth, c.forward);
        EXPECT_EQ(run.r.backAzimuth, c.back);
        EXPECT_EQ(run.lines, kNoLine);
    }
    EXPECT_EQ(Solve(12, -30, 12, -30).r.distanceM, 0.0);
}

TEST(Gpnhri, AlongTheEquatorTheAzimuthsAreExactlyEastAndWest)
{
    const Solved east = Solve(0, 0, 0, 10);
    EXPECT_NEAR(east.r.distanceM, 1113194.908, 5e-4);
    EXPECT_EQ(east.r.forwardAzimuth, kHalfPi);
    EXPECT_EQ(east.r.backAzimuth, 3 * kPi / 2);
    EXPECT_EQ(east.r.branch, GpnhriBranch::Iteration);

    const Solved west = Solve(0, 10, 0, 0);
    EXPECT_EQ(west.r.forwardAzimuth, 3 * kPi / 2);
    EXPECT_EQ(west.r.backAzimuth, kHalfPi);
    EXPECT_EQ(west.r.distanceM, east.r.distanceM);

    // Across the shifted zero meridian: 359° E to 1° E runs east.
    const Solved wrap = Solve(0, -1, 0, 1);
    EXPECT_EQ(wrap.r.forwardAzimuth, kHalfPi);
    EXPECT_NEAR(wrap.r.distanceM, 6378137 * Rad(2), 1e-6);
}

TEST(Gpnhri, ShortcutBranchNearlyAntipodalOnTheEquator)
{
    // +π becomes −π: the azimuth at the first station is 2π, not 0.
    const Solved there = Solve(0, 0, 0, 180);
    EXPECT_EQ(there.r.forwardAzimuth, kTwoPi);
    EXPECT_EQ(there.r.backAzimuth, 0.0);
    EXPECT_NEAR(there.r.distanceM, 20003931.458, 5e-4);
    EXPECT_EQ(there.lines, kShortcut);

    const Solved back = Solve(0, 180, 0, 0);
    EXPECT_EQ(back.r.forwardAzimuth, 0.0);
    EXPECT_EQ(back.r.backAzimuth, kTwoPi);
    EXPECT_EQ(back.r.distanceM, there.r.distanceM);
    EXPECT_EQ(back.lines, kShortcut);

    // 0.3° < 0.007 rad and 179.5° > (1 − f)·180°: the latitude does not enter.
    const Solved offEquator = Solve(0, 0, 0.3, 179.5);
    const Solved onEquator = Solve(0, 0, 0, 179.5);
    EXPECT_EQ(offEquator.lines, kShortcut);
    EXPECT_NEAR(onEquator.r.distanceM, 19980861.909, 5e-4);
    EXPECT_NEAR(onEquator.r.forwardAzimuth, 0.976800, 5e-7);
    EXPECT_EQ(offEquator.r.distanceM, onEquator.r.distanceM);
    EXPECT_EQ(offEquator.r.forwardAzimuth, onEquator.r.forwardAzimuth);
    EXPECT_EQ(offEquator.r.backAzimuth, kTwoPi - onEquator.r.forwardAzimuth);
    // Which is why only the line on the equator counts as settled.
    EXPECT_TRUE(onEquator.r.settled);
    EXPECT_FALSE(offEquator.r.settled);
    EXPECT_FALSE(Solve(-1e-9, 0, 0, 179.5).r.settled);

    // Westward, and with the stations the other way round.
    EXPECT_EQ(Solve(0, 179.5, 0, 0).r.forwardAzimuth, kTwoPi - onEquator.r.forwardAzimuth);
    // 0.5° is beyond 0.007 rad: the general iteration takes it.
    EXPECT_EQ(Solve(0, 0, 0.5, 179.5).lines, Count(21));
}

TEST(Gpnhri, NonSettlingLineReturnsTheTwentyFirstPass)
{
    const Solved run = Solve(30, 0, -30, 180);
    EXPECT_EQ(run.lines, Count(21));
    EXPECT_FALSE(run.r.settled);
    EXPECT_TRUE(std::isfinite(run.r.distanceM));
    EXPECT_GE(run.r.forwardAzimuth, 0.0);
    EXPECT_LE(run.r.forwardAzimuth, kTwoPi);
    // Every other branch and line settles.
    for (const Solved& settled : {Solve(35, 139, 35.1, 139.2), Solve(0, 0, 0, 179.5), Solve(10, 20, 30, 20)})
        EXPECT_TRUE(settled.r.settled);
}

TEST(Gpnhri, ShortcutBoundaryToTheLastBitFailsWithoutALine)
{
    // The branch admits |d| = (1 − f)·π, where the antipodal solution's
    // arc sine sees 1 + 1.3e-14.
    const GpnhriResult r = gpnhri(kGrs80, 0, 0, 0, (1 - kGrs80.f) * kPi);
    EXPECT_EQ(r.branch, GpnhriBranch::Antipodal);
    EXPECT_EQ(r.reached, GpnhriResult::Reached::Nothing);
}

TEST(Gpnhri, FaultingTangentDivisionGivesTwoTimesTenToTheFourteen)
{
    // Both stations at the north pole, 1e-13 rad apart in longitude: cos λ
    // rounds to 1 and both tangent denominators are exactly zero. The guard
    // puts the azimuths 1/2e14 rad off 90° and 270°, instead of exactly on them.
    const GpnhriResult r = gpnhri(kGrs80, kHalfPi, 0, kHalfPi, 1e-13);
    EXPECT_EQ(r.reached, GpnhriResult::Reached::Done);
    EXPECT_NEAR(r.forwardAzimuth, kHalfPi - 1 / 2e14, 5e-16);
    EXPECT_NE(r.forwardAzimuth, kHalfPi);
    EXPECT_NEAR(r.backAzimuth, 3 * kPi / 2 + 1 / 2e14, 1e-15);
    EXPECT_NE(r.backAzimuth, 3 * kPi / 2);
    EXPECT_LT(r.distanceM, 1e-20);
    EXPECT_EQ(r.branch, GpnhriBranch::Iteration);
    EXPECT_EQ(r.passes, 1);
}

TEST(Gpnhri, NotANumberFailsBeforeTheIterationEnds)
{
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double phi1, lambda1, phi2, lambda2;
        GpnhriResult::Reached reached;
    };
    const Case cases[] = {
        {"NaN latitude", nan, 0, 0.5, 0.5, GpnhriResult::Reached::Nothing},
        {"NaN longitude", 0.1, 0, 0.5, nan, GpnhriResult::Reached::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GpnhriResult r = gpnhri(kGrs80, c.phi1, c.lambda1, c.phi2, c.lambda2);
        EXPECT_EQ(r.reached, c.reached);
    }
}

}  // namespace
}  // namespace vorkelan
