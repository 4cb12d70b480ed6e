// Forward problems: from a station, an azimuth and a distance to the other
// point. Each is the exact counterpart of one of the two inverse computations,
// so feeding its result back into the inverse returns what was given:
//  - along the ellipsoid: the counterpart of the iterative inverse on the
//    height-raised ellipsoid (GetLength2), distance sqrt(s′² + (h2 − h1)²);
//  - in space: the counterpart of the straight mark-to-mark line and its
//    local north/east/up components (Inverse3D's report).
//
// Angles in degrees at the interface (latitude north positive, longitude east
// positive, azimuths clockwise from north), lengths in metres. Both throw
// ComputationFailure when no finite result can be had (a NaN argument, an
// overflowing intermediate, a raised ellipsoid that is no ellipsoid).
#pragma once

namespace vorkelan {

struct ForwardOnEllipsoidResult {
    double latDeg;          // destination latitude
    double lonDeg;          // destination longitude, in [−180°, 180°]
    double backAzimuthDeg;  // at the destination toward the origin, in [0°, 360°]
};

// From the origin (lat1Deg, lon1Deg, h1M) in azimuth azimuthDeg to the
// destination of height h2M whose distance, in the sense of GetLength2, is
// distanceM: the geodesic s′ = √(S² − (h2 − h1)²) on the ellipsoid whose
// semi-axes are both raised by the mean height (h1 + h2)/2. Needs |lat1Deg| ≤
// 90 and distanceM ≥ |h2M − h1M|.
ForwardOnEllipsoidResult ForwardOnEllipsoid(double lat1Deg, double lon1Deg, double h1M, double azimuthDeg,
                                            double distanceM, double h2M);

struct ForwardInSpaceResult {
    double latDeg;  // destination latitude
    double lonDeg;  // destination longitude, in [−180°, 180°]
    double hM;      // destination ellipsoidal height
};

// From the origin (latDeg, lonDeg, hM) along the straight line of length
// slopeDistanceM whose direction is azimuthDeg in the origin's local horizon
// and zenithDeg from its ellipsoid normal (0° up, 90° level, 180° down), on
// GRS80. Needs |latDeg| ≤ 90.
ForwardInSpaceResult ForwardInSpace(double latDeg, double lonDeg, double hM, double azimuthDeg, double zenithDeg,
                                    double slopeDistanceM);

}  // namespace vorkelan
