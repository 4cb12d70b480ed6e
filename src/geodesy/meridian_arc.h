// Length of a meridian arc between two geodetic latitudes on the reference
// ellipsoid: the binomial series in the first eccentricity squared carried to
// e2⁵ (e¹⁰), with sine terms up to 10φ. Notation as in geodesy/ellipsoid.h.
#pragma once

#include "geodesy/ellipsoid.h"

namespace vorkelan {

// Latitudes in radians. Signed arc length in metres: positive when phi2 > phi1.
// Reads ellipsoid.a and ellipsoid.e2. Throws ComputationFailure where
// trapping arithmetic would fault.
double MeridianArc(const TEllipsoid& ellipsoid, double phi1, double phi2);

}  // namespace vorkelan
