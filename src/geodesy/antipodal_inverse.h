// Inverse problem for two stations close to the equator and nearly antipodal,
// where the geodesic leaves the equator. Both stations are treated as lying on
// the equator: a short fixed-point iteration finds the azimuth at which the
// geodesic crosses the equator, and a closed series gives how much shorter it
// is than the equatorial arc a·|d|. Notation as in geodesy/ellipsoid.h.
#pragma once

#include "geodesy/ellipsoid.h"

namespace vorkelan {

struct AntipodalResult {
    double forwardAzimuth;  // α1, radians, in [0, 2π]
    double backAzimuth;     // α2, radians, in [0, 2π]
    double shortfallM;      // δ: the distance is a·|d| − δ
};

// d: signed longitude difference λ2 − λ1 in radians, within [−π, π] and with
// |d| ≥ (1 − f)·π. Reads a, f and e′² of the ellipsoid. Throws
// ComputationFailure when |d| is so close to (1 − f)·π that the sine of the
// crossing azimuth exceeds 1 in the last bits.
AntipodalResult AntipodalInverse(const TEllipsoid& ellipsoid, double d);

}  // namespace vorkelan
