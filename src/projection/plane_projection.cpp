#include "projection/plane_projection.h"

#include <cmath>
#include <limits>
#include <string>

#include "geodesy/computation_failure.h"
#include "geodesy/ellipsoid.h"
#include "projection/projection_error.h"

namespace vorkelan::projection {
namespace {

// δ, the step in latitude for the central differences of FactorsAt: about
// 64 m, long enough that rounding in coordinates of up to 10,000 km stays
// below 1e-11 of it, short enough that the differences' δ² error does too.
constexpr double kMeridianStep = 1e-5;

// How far, in metres, the latitude and longitude found for plane coordinates
// may project from them before the coordinates count as outside the
// projection's domain. Within the domain the two directions agree to
// nanometres on transverse Mercator and Lambert systems and to about a
// millimetre on PROJ's equal-area ones; far outside it (a northing beyond
// the pole, millimetres typed as metres) PROJ's inverse series still give a
// latitude and longitude, but ones that project kilometres away.
constexpr double kInverseMismatchM = 0.01;

std::string PointText(double latDeg, double lonDeg)
{
    return "latitude " + detail::NumberText(latDeg) + ", longitude " + detail::NumberText(lonDeg);
}

std::string GridText(const PlaneSystem& system, const GridPoint& grid)
{
    const WrittenPair written = system.ToWritten(grid);
    const bool northFirst = system.axisOrder == AxisOrder::NorthEast;
    return std::string(northFirst ? "x " : "easting ") + detail::NumberText(written.first) +
           (northFirst ? ", y " : ", northing ") + detail::NumberText(written.second);
}

// Latitude and longitude in radians, or ComputationFailure naming the point.
void CheckPosition(double latDeg, double lonDeg)
{
    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg))
        throw ComputationFailure(PointText(latDeg, lonDeg) + " is not a position");
    if (std::fabs(latDeg) > 90) throw ComputationFailure(PointText(latDeg, lonDeg) + ": latitude beyond ±90°");
}

}  // namespace

PlaneProjection::PlaneProjection(const PlaneSystem& system)
    : system_(system), context_(detail::NewContext()), projection_(proj_create(context_.get(), system_.projection.c_str()))
{
    if (!projection_)
        throw SetupError(system_.name + ": PROJ refuses the projection \"" + system_.projection +
                         "\": " + detail::ErrorText(context_.get(), proj_context_errno(context_.get())));
}

bool PlaneProjection::Project(double phi, double lambda, PJ_XY& xy)
{
    xy = proj_trans(projection_.get(), PJ_FWD, proj_coord(lambda, phi, 0, 0)).xy;
    return std::isfinite(xy.x) && std::isfinite(xy.y);
}

void PlaneProjection::FailForward(double latDeg, double lonDeg)
{
    const int code = proj_errno(projection_.get());
    proj_errno_reset(projection_.get());
    throw ComputationFailure(PointText(latDeg, lonDeg) + " cannot be converted to " + system_.name + ": " +
                             detail::ErrorText(context_.get(), code));
}

GridPoint PlaneProjection::Forward(double latDeg, double lonDeg)
{
    CheckPosition(latDeg, lonDeg);
    PJ_XY xy;
    if (!Project(RadiansFromDegrees(latDeg), RadiansFromDegrees(lonDeg), xy)) FailForward(latDeg, lonDeg);
    return GridPoint{xy.y, xy.x};
}

ProjectedPoint PlaneProjection::ForwardWithFactors(double latDeg, double lonDeg)
{
    CheckPosition(latDeg, lonDeg);
    const double phi = RadiansFromDegrees(latDeg), lambda = RadiansFromDegrees(lonDeg);
    PJ_XY xy;
    if (!Project(phi, lambda, xy)) FailForward(latDeg, lonDeg);
    return ProjectedPoint{GridPoint{xy.y, xy.x}, FactorsAt(phi, lambda, latDeg, lonDeg)};
}

PointFactors PlaneProjection::Factors(double latDeg, double lonDeg)
{
    CheckPosition(latDeg, lonDeg);
    return FactorsAt(RadiansFromDegrees(latDeg), RadiansFromDegrees(lonDeg), latDeg, lonDeg);
}

// Notation: φ latitude, λ longitude, E and N grid easting and northing, M the
// meridian's radius of curvature, δ a step in latitude, γ the convergence, k
// the point scale factor.
//
// The image of the station's meridian leaves the station toward true north:
// its grid bearing is −γ, and on a conformal projection its grid length over
// its length on the ellipsoid is k, the same in every direction. Central
// differences over the points δ north and south of the station on its
// meridian give both:
//   ΔE = E(φ + δ) − E(φ − δ),  ΔN = N(φ + δ) − N(φ − δ)
//   γ = atan2(−ΔE, ΔN),  k = √(ΔE² + ΔN²) / (2δ·M(φ))
// with errors of order δ²; 2δ·M is the meridian arc from φ − δ to φ + δ to a
// relative 3e-13. PROJ's proj_factors differentiates numerically as well, but
// with four projections where a conformal projection needs two; against
// GeographicLib's transverse Mercator, which gives γ and k in closed form,
// both ways agree to about 1e-11. Within δ of a pole the two points move
// inside ±90°, and the differences are those about the point δ from the pole.
PointFactors PlaneProjection::FactorsAt(double phi, double lambda, double latDeg, double lonDeg)
{
    const double phiNorth = std::fmin(phi + kMeridianStep, kHalfPi);
    const double phiSouth = std::fmax(phiNorth - 2 * kMeridianStep, -kHalfPi);
    PJ_XY north, south;
    if (!Project(phiSouth + 2 * kMeridianStep, lambda, north) || !Project(phiSouth, lambda, south))
        FailForward(latDeg, lonDeg);
    const double dE = north.x - south.x;
    const double dN = north.y - south.y;
    const double gamma = std::atan2(-dE, dN);
    if (!system_.conformal) return PointFactors{DegreesFromRadians(gamma), std::numeric_limits<double>::quiet_NaN()};
    const double m = CurvatureRadiiAt(kGrs80, phiSouth + kMeridianStep, 0).M;
    return PointFactors{DegreesFromRadians(gamma), std::hypot(dE, dN) / ((2 * kMeridianStep) * m)};
}

GeographicPoint PlaneProjection::Inverse(const GridPoint& grid)
{
    if (!std::isfinite(grid.northingM) || !std::isfinite(grid.eastingM))
        throw ComputationFailure(GridText(system_, grid) + " is not a position");
    const auto failure = [&] {
        return GridText(system_, grid) + " in " + system_.name + " cannot be converted to latitude and longitude: ";
    };
    const PJ_COORD out = proj_trans(projection_.get(), PJ_INV, proj_coord(grid.eastingM, grid.northingM, 0, 0));
    if (!std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi)) {
        const int code = proj_errno(projection_.get());
        proj_errno_reset(projection_.get());
        throw ComputationFailure(failure() + detail::ErrorText(context_.get(), code));
    }
    PJ_XY back;
    if (!Project(out.lp.phi, out.lp.lam, back) ||
        !(std::hypot(back.x - grid.eastingM, back.y - grid.northingM) <= kInverseMismatchM)) {
        proj_errno_reset(projection_.get());
        throw ComputationFailure(failure() + "outside the projection's domain");
    }
    return GeographicPoint{DegreesFromRadians(out.lp.phi), DegreesFromRadians(out.lp.lam)};
}

}  // namespace vorkelan::projection
