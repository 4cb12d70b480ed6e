// Inverse problem for two stations close to the equator and nearly antipodal,
// where the geodesic leaves the equator. Both stations are treated as lying on
// the equator: a short fixed-point iteration finds the azimuth at which the
// geodesic crosses the equator, and a closed series gives how much shorter it
// is than the equatorial arc a·|d|.
#pragma once

namespace vorkelan {

struct TAntipodalResult {
    double forwardAzimuth;  // radians, in [0, 2π]
    double backAzimuth;     // radians, in [0, 2π]
    double shortfallM;      // δ: the distance is a·|d| − δ
};

// a: semi-major axis (m); f, e2 of the ellipsoid; d: signed longitude
// difference λ2 − λ1 in radians, within [−π, π] and with |d| ≥ (1 − f)·π.
// Fails when |d| is so close to (1 − f)·π that the sine of the crossing
// azimuth exceeds 1 in the last bits.
TAntipodalResult AntipodalInverse(double a, double f, double e2, double d);

}  // namespace vorkelan
