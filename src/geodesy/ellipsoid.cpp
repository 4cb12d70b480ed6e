#include "geodesy/ellipsoid.h"

#include "geodesy/trapping_double.h"

namespace vorkelan {

Cartesian GeodeticToCartesian(double e2In, double phiIn, double lambdaIn, double hIn)
{
    const TrapDouble e2 = e2In, phi = phiIn, lambda = lambdaIn, h = hIn;
    const TrapDouble sinPhi = sin(phi);
    const TrapDouble cosPhi = cos(phi);
    // N: radius of curvature in the prime vertical, a / sqrt(1 − e² sin²φ).
    const TrapDouble w = sqrt(1 - (e2 * sinPhi) * sinPhi);
    const TrapDouble n = kGrs80.a / w;
    const TrapDouble x = ((n + h) * cosPhi) * cos(lambda);
    const TrapDouble y = ((n + h) * cosPhi) * sin(lambda);
    // The polar coordinate uses N·(1 − e²), the normal's length to the axis of
    // rotation shortened to where it meets the equatorial plane.
    const TrapDouble z = (n * (1 - e2) + h) * sinPhi;
    return Cartesian{x.value(), y.value(), z.value()};
}

LocalVector CartesianToLocal(double dxIn, double dyIn, double dzIn, double phiIn, double lambdaIn)
{
    const TrapDouble dx = dxIn, dy = dyIn, dz = dzIn, phi = phiIn, lambda = lambdaIn;
    // Rotate about Z by the longitude, then about the new east axis by the
    // colatitude ψ = π/2 − φ. The rotation takes cos ψ and sin ψ, which differ
    // from sin φ and cos φ in the last bits.
    const TrapDouble p = dx * cos(lambda) + dy * sin(lambda);
    const TrapDouble de = dy * cos(lambda) - dx * sin(lambda);
    const TrapDouble psi = kHalfPi - phi;
    const TrapDouble du = dz * cos(psi) + p * sin(psi);
    const TrapDouble dn = -(p * cos(psi) - dz * sin(psi));
    return LocalVector{dn.value(), de.value(), du.value()};
}

CurvatureRadii CurvatureRadiiAt(const TEllipsoid& ellipsoid, double phiIn, double alphaIn)
{
    const TrapDouble a = ellipsoid.a, e2 = ellipsoid.e2, phi = phiIn, alpha = alphaIn;
    const TrapDouble sinPhi = sin(phi);
    const TrapDouble w = sqrt(1 - (e2 * sinPhi) * sinPhi);
    const TrapDouble n = a / w;
    const TrapDouble m = ((1 - e2) * a) / ((w * w) * w);
    // Euler's theorem: 1/Rα = cos²α / M + sin²α / N.
    const TrapDouble rAlpha = (n * m) / ((n * cos(alpha)) * cos(alpha) + (m * sin(alpha)) * sin(alpha));
    return CurvatureRadii{n.value(), m.value(), rAlpha.value()};
}

double SnapToZero(double v, double t)
{
    if (TrapDouble(t) > abs(TrapDouble(v))) return 0.0;
    return v;
}

double RadiansFromDegrees(double degrees) { return (TrapDouble(degrees) * kPi / 180).value(); }

double DegreesFromRadians(double radians) { return (TrapDouble(radians) * 180 / kPi).value(); }

}  // namespace vorkelan
