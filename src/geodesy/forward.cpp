// Notation: φ latitude, λ longitude, ψ = π/2 − φ colatitude, α azimuth
// clockwise from north, z zenith distance from the ellipsoid normal, h
// ellipsoidal height, S the inverse's distance sqrt(s′² + (h2 − h1)²), s′ the
// geodesic on the raised ellipsoid, D the straight (slope) distance; dN, dE,
// dU local north/east/up, dX, dY, dZ Earth-centred. Degrees at the interface,
// radians inside, lengths in metres.
#include "geodesy/forward.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <cmath>

#include "geodesy/computation_failure.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/get_length2.h"
#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

void RequireFinite(double v)
{
    if (!std::isfinite(v)) throw ComputationFailure("forward problem: no finite result");
}

}  // namespace

ForwardOnEllipsoidResult ForwardOnEllipsoid(double lat1Deg, double lon1Deg, double h1In, double azimuthDeg,
                                            double distanceIn, double h2In)
{
    const TrapDouble h1 = h1In, h2 = h2In, bigS = distanceIn;

    // The ellipsoid the inverse works on, to the last bit.
    const RaisedEllipsoid raised = RaisedEllipsoidFor(h1In, h2In);

    // The inverse returns S = √(s′² + (h1 − h2)²), so s′ = √(S² − (h2 − h1)²),
    // taken as √((S − |dh|)·(S + |dh|)): S − |dh| is exact when S is close to
    // |dh| (Sterbenz), so nearly vertical lines keep their short s′, and S²
    // cannot overflow. S < |dh| fails in the root.
    const TrapDouble dh = abs(h2 - h1);
    const TrapDouble sPrime = sqrt((bigS - dh) * (bigS + dh));

    double lat2 = 0, lon2 = 0, azi2 = 0;
    try {
        // Karney's solution of the direct problem (J. Geodesy 87, 2013),
        // accurate to nanometres at any distance.
        const GeographicLib::Geodesic geodesic(raised.a, raised.f);
        geodesic.Direct(lat1Deg, lon1Deg, azimuthDeg, sPrime.value(), lat2, lon2, azi2);
    } catch (const GeographicLib::GeographicErr&) {
        // A mean height at or below −b leaves a semi-axis that is not positive.
        throw ComputationFailure("forward problem: the raised ellipsoid has a semi-axis that is not positive");
    }
    // azi2 is the direction of travel at the destination, in [−180°, 180°];
    // the back azimuth points the other way, in [0°, 360°] as the inverse
    // reports it.
    const double backAzimuth = azi2 + 180;
    RequireFinite(lat2);
    RequireFinite(lon2);
    RequireFinite(backAzimuth);
    return ForwardOnEllipsoidResult{lat2, lon2, backAzimuth};
}

ForwardInSpaceResult ForwardInSpace(double latDeg, double lonDeg, double hIn, double azimuthDeg, double zenithDeg,
                                    double slopeDistanceM)
{
    const TEllipsoid& ellipsoid = kGrs80;

    const TrapDouble phi = RadiansFromDegrees(latDeg);
    const TrapDouble lambda = RadiansFromDegrees(lonDeg);
    const TrapDouble alpha = RadiansFromDegrees(azimuthDeg);
    const TrapDouble zenith = RadiansFromDegrees(zenithDeg);
    const TrapDouble d = slopeDistanceM;

    // The line in the origin's local frame: its horizontal part D·sin z in
    // azimuth α, its vertical part D·cos z along the normal.
    const TrapDouble horizontal = d * sin(zenith);
    const TrapDouble dn = horizontal * cos(alpha);
    const TrapDouble de = horizontal * sin(alpha);
    const TrapDouble du = d * cos(zenith);

    // Back to Earth-centred axes with the transpose of CartesianToLocal's
    // rotation, taking the same cos ψ and sin ψ of the colatitude:
    //   P = dU·sin ψ − dN·cos ψ,  dZ = dU·cos ψ + dN·sin ψ,
    //   dX = P·cos λ − dE·sin λ,  dY = P·sin λ + dE·cos λ.
    const TrapDouble psi = kHalfPi - phi;
    const TrapDouble p = du * sin(psi) - dn * cos(psi);
    const TrapDouble dz = du * cos(psi) + dn * sin(psi);
    const TrapDouble dx = p * cos(lambda) - de * sin(lambda);
    const TrapDouble dy = p * sin(lambda) + de * cos(lambda);

    const Cartesian origin = GeodeticToCartesian(ellipsoid.e2, phi.value(), lambda.value(), hIn);
    const TrapDouble x2 = TrapDouble(origin.X) + dx;
    const TrapDouble y2 = TrapDouble(origin.Y) + dy;
    const TrapDouble z2 = TrapDouble(origin.Z) + dz;

    // Earth-centred to geodetic in closed form: Vermeille's method (J. Geodesy
    // 76, 2002) as GeographicLib implements it, within 7 nm for points less
    // than 5000 km from the surface, the poles and the axis included.
    static const GeographicLib::Geocentric grs80(ellipsoid.a, ellipsoid.f);
    double lat = 0, lon = 0, h = 0;
    grs80.Reverse(x2.value(), y2.value(), z2.value(), lat, lon, h);
    RequireFinite(lat);
    RequireFinite(lon);
    RequireFinite(h);
    return ForwardInSpaceResult{lat, lon, h};
}

}  // namespace vorkelan
