// The small pieces of the geodetic core: trapping arithmetic, the ellipsoid
// and its conversions, the meridian arc and the antipodal solution.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "geodesy/antipodal_inverse.h"
#include "geodesy/computation_failure.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/meridian_arc.h"
#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- trapping

struct TrapCase {
    const char* name;
    std::function<TrapDouble()> op;
};

TEST(TrapDouble, FaultsWhereTrappingHardwareWould)
{
    const TrapDouble zero = 0, one = 1, big = DBL_MAX, nan = kNaN, inf = kInf;
    const TrapCase faults[] = {
        {"0/0 invalid", [&] { return zero / zero; }},
        {"1/0 division by zero", [&] { return one / zero; }},
        {"1/-0 division by zero", [&] { return one / -zero; }},
        {"max*2 overflow", [&] { return big * 2; }},
        {"max+max overflow", [&] { return big + big; }},
        {"-max-max overflow", [&] { return -big - big; }},
        {"1/1e-310 overflow", [&] { return one / 1e-310; }},
        {"inf-inf invalid", [&] { return inf - inf; }},
        {"0*inf invalid", [&] { return zero * inf; }},
        {"inf/inf invalid", [&] { return inf / inf; }},
        {"sqrt(-1) invalid", [&] { return sqrt(TrapDouble(-1)); }},
        {"sqrt(-inf) invalid", [&] { return sqrt(-inf); }},
        {"sin(NaN)", [&] { return sin(nan); }},
        {"cos(inf)", [&] { return cos(inf); }},
        {"tan(NaN)", [&] { return tan(nan); }},
        {"NaN < 1", [&] { return TrapDouble(nan < one); }},
        {"1 >= NaN", [&] { return TrapDouble(one >= nan); }},
        {"arcsin just above 1", [&] { return ArcSin(1.0000000000000002); }},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.op(), ComputationFailure);
    }
}

TEST(TrapDouble, QuietOperandsAndUnderflowPassSilently)
{
    const TrapDouble one = 1, nan = kNaN, inf = kInf;
    EXPECT_TRUE(std::isnan((nan + one).value()));
    EXPECT_TRUE(std::isnan((nan / 0.0).value()));
    EXPECT_TRUE(std::isnan(sqrt(nan).value()));
    EXPECT_EQ((inf + one).value(), kInf);
    EXPECT_EQ((one / inf).value(), 0.0);
    EXPECT_EQ((TrapDouble(1e-300) * 1e-300).value(), 0.0);  // underflow
    EXPECT_EQ(sqrt(TrapDouble(-0.0)).value(), 0.0);
    EXPECT_FALSE(nan == one);
    EXPECT_TRUE(nan != one);
    EXPECT_EQ(ArcSin(1).value(), kHalfPi);
    EXPECT_EQ(ArcSin(0.5).value(), std::atan2(0.5, std::sqrt(1.5 * 0.5)));
}

// --------------------------------------------------------------- ellipsoid

// The derived constants are the doubles the routines used to form on each
// call: b is the semi-minor axis written into the raised-ellipsoid iteration,
// e′² the one both ellipsoidal solutions formed from e².
TEST(Ellipsoid, Grs80WithTheLiteralFlattening)
{
    const TEllipsoid& e = kGrs80;
    EXPECT_EQ(e.a, 6378137.0);
    EXPECT_EQ(e.f, 0.0033528106811836675);
    EXPECT_NE(e.f, 1 / 298.257222101);
    EXPECT_EQ(e.e2, 0.006694380022903476);
    EXPECT_EQ(e.b, 6356752.314140348);
    volatile double e2 = e.e2;  // formed at run time, as the routines did
    EXPECT_EQ(e.ep2, e2 / (1 - e2));
    EXPECT_EQ(e.b, 6378137 * std::sqrt(1 - e2));
}

TEST(Ellipsoid, DegreesAndRadians)
{
    EXPECT_EQ(RadiansFromDegrees(180), kPi);
    EXPECT_EQ(DegreesFromRadians(kPi), 180.0);
    EXPECT_EQ(RadiansFromDegrees(35.5), 35.5 * kPi / 180);
    EXPECT_TRUE(std::isnan(RadiansFromDegrees(kNaN)));
    EXPECT_THROW(RadiansFromDegrees(1e308), ComputationFailure);
    EXPECT_THROW(DegreesFromRadians(1e307), ComputationFailure);
}

TEST(GeodeticToCartesian, EquatorAndPole)
{
    const double e2 = kGrs80.e2;
    const Cartesian origin = GeodeticToCartesian(e2, 0, 0, 0);
    EXPECT_EQ(origin.X, 6378137.0);
    EXPECT_EQ(origin.Y, 0.0);
    EXPECT_EQ(origin.Z, 0.0);

    // cos of the double π/2 is 6.123233995736766e-17, so X is not exactly 0.
    const Cartesian pole = GeodeticToCartesian(e2, kHalfPi, 0, 0);
    EXPECT_NEAR(pole.Z, 6356752.3141, 5e-5);
    EXPECT_NEAR(pole.X, 3.9e-10, 0.05e-10);
    EXPECT_GT(pole.X, 0.0);
}

TEST(GeodeticToCartesian, NegativeHeightMovesInwardAlongTheNormal)
{
    const double e2 = kGrs80.e2, phi = 0.6, lambda = 2.4;
    const Cartesian on = GeodeticToCartesian(e2, phi, lambda, 0);
    const Cartesian below = GeodeticToCartesian(e2, phi, lambda, -100);
    const double dx = below.X - on.X, dy = below.Y - on.Y, dz = below.Z - on.Z;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 100, 1e-8);
    EXPECT_LT(std::hypot(std::hypot(below.X, below.Y), below.Z), std::hypot(std::hypot(on.X, on.Y), on.Z));
    // Along the normal (cos φ cos λ, cos φ sin λ, sin φ), pointing inward.
    EXPECT_NEAR(dx / -100, std::cos(phi) * std::cos(lambda), 1e-10);
    EXPECT_NEAR(dz / -100, std::sin(phi), 1e-10);
}

TEST(CartesianToLocal, AxesAtTheOriginAndRotationPreservesLength)
{
    // At φ = 0, λ = 0: X is up, Y east, Z north.
    const LocalVector x = CartesianToLocal(1, 0, 0, 0, 0);
    const LocalVector y = CartesianToLocal(0, 1, 0, 0, 0);
    const LocalVector z = CartesianToLocal(0, 0, 1, 0, 0);
    EXPECT_EQ(x.DU, 1.0);
    EXPECT_EQ(y.DE, 1.0);
    EXPECT_EQ(z.DN, 1.0);
    EXPECT_NEAR(x.DN, 0, 1e-16);
    EXPECT_NEAR(z.DU, 0, 1e-16);

    const LocalVector v = CartesianToLocal(3, -4, 12, 0.7, -1.9);
    EXPECT_NEAR(std::sqrt(v.DN * v.DN + v.DE * v.DE + v.DU * v.DU), 13, 1e-13);
}

TEST(CurvatureRadii, EulerFormulaLimits)
{
    const TEllipsoid& e = kGrs80;
    const CurvatureRadii north = CurvatureRadiiAt(e, 0, 0);
    EXPECT_EQ(north.N, 6378137.0);
    EXPECT_NEAR(north.M, 6335439.3271, 5e-5);
    EXPECT_DOUBLE_EQ(north.RAlpha, north.M);
    EXPECT_DOUBLE_EQ(CurvatureRadiiAt(e, 0, kHalfPi).RAlpha, north.N);

    for (const double alpha : {0.0, 0.4, 1.3, 2.9, 4.0}) {
        SCOPED_TRACE(alpha);
        const CurvatureRadii pole = CurvatureRadiiAt(e, kHalfPi, alpha);
        EXPECT_DOUBLE_EQ(pole.N, pole.M);
        EXPECT_DOUBLE_EQ(pole.RAlpha, pole.N);
    }
}

TEST(SnapToZero, BelowTheToleranceOnly)
{
    struct Case { double v, t, expected; };
    const Case cases[] = {
        {5e-7, 5e-7, 5e-7},    // equal to the tolerance: kept
        {-5e-7, 5e-7, -5e-7},
        {-4.9e-7, 5e-7, 0.0},
        {4.9e-7, 5e-7, 0.0},
        {1234.5, 5e-7, 1234.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        const double r = SnapToZero(c.v, c.t);
        EXPECT_EQ(r, c.expected);
        if (c.expected == 0) {
            EXPECT_FALSE(std::signbit(r));  // positive zero
        }
    }
    EXPECT_THROW(SnapToZero(kNaN, 5e-7), ComputationFailure);
}

// ------------------------------------------------------------ meridian arc

TEST(MeridianArc, QuarterMeridianAndSigns)
{
    const TEllipsoid& e = kGrs80;
    const double quarter = MeridianArc(e, 0, kHalfPi);  // equator to pole: no sine terms
    EXPECT_NEAR(quarter, 10001965.729, 5e-4);
    // Pole to equator evaluates the sine terms; they vanish to rounding.
    EXPECT_NEAR(MeridianArc(e, kHalfPi, 0), -quarter, 1e-8);
    EXPECT_EQ(MeridianArc(e, 0, -kHalfPi), -quarter);
    EXPECT_EQ(MeridianArc(e, 0.61, 0.61), 0.0);
    // An arc is the difference of two arcs from the equator.
    EXPECT_NEAR(MeridianArc(e, 0.2, 0.9), MeridianArc(e, 0, 0.9) - MeridianArc(e, 0, 0.2), 1e-8);
    // One degree centred on 45°, where M″ vanishes: M(45°)·π/180 to the
    // next term of the midpoint rule, a few tenths of a millimetre.
    const double m45 = CurvatureRadiiAt(e, kPi / 4, 0).M;
    EXPECT_NEAR(MeridianArc(e, 44.5 * kPi / 180, 45.5 * kPi / 180), m45 * kPi / 180, 1e-3);
}

// --------------------------------------------------------- antipodal solution

TEST(AntipodalInverse, ExactlyAntipodalOnTheEquator)
{
    const TEllipsoid& e = kGrs80;
    const AntipodalResult west = AntipodalInverse(e, -kPi);
    EXPECT_EQ(west.forwardAzimuth, kTwoPi);
    EXPECT_EQ(west.backAzimuth, 0.0);
    EXPECT_NEAR(west.shortfallM, 33576.884, 5e-4);
    EXPECT_NEAR(6378137 * kPi - west.shortfallM, 20003931.458, 5e-4);  // half the meridian ellipse

    const AntipodalResult east = AntipodalInverse(e, kPi);
    EXPECT_EQ(east.forwardAzimuth, 0.0);
    EXPECT_EQ(east.backAzimuth, kTwoPi);
    EXPECT_EQ(east.shortfallM, west.shortfallM);
}

TEST(AntipodalInverse, NearlyAntipodal)
{
    const TEllipsoid& e = kGrs80;
    const double d = 179.5 * kPi / 180;
    const AntipodalResult r = AntipodalInverse(e, d);
    EXPECT_NEAR(r.forwardAzimuth, 0.976800, 5e-7);
    EXPECT_EQ(r.backAzimuth, kTwoPi - r.forwardAzimuth);
    EXPECT_NEAR(r.shortfallM, 986.689, 5e-4);
    EXPECT_NEAR(6378137 * d - r.shortfallM, 19980861.909, 5e-4);

    const AntipodalResult west = AntipodalInverse(e, -d);
    EXPECT_EQ(west.forwardAzimuth, kTwoPi - r.forwardAzimuth);

    // Just inside the branch the geodesic nearly follows the equator.
    const double edge = std::nextafter((1 - e.f) * kPi, kPi) + 1e-12;
    const AntipodalResult r2 = AntipodalInverse(e, edge);
    EXPECT_NEAR(r2.forwardAzimuth, kHalfPi, 2e-5);
    EXPECT_NEAR(r2.shortfallM, 0, 1e-3);
}

TEST(AntipodalInverse, BoundaryOfTheBranchFailsInTheArcSine)
{
    // |d| = (1 − f)·π to the last bit: the sine of the crossing azimuth is
    // 1 + 1.3e-14 and its arc sine takes the root of a negative number.
    const TEllipsoid& e = kGrs80;
    EXPECT_THROW(AntipodalInverse(e, (1 - e.f) * kPi), ComputationFailure);
    EXPECT_THROW(AntipodalInverse(e, -(1 - e.f) * kPi), ComputationFailure);
}

}  // namespace
}  // namespace vorkelan
