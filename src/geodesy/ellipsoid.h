// The reference ellipsoid (GRS80) and the small coordinate routines the
// three-dimensional inverse is built from: geodetic position to Earth-centred
// X/Y/Z, rotation of an Earth-centred difference into a station's local
// north/east/up frame, the radii of curvature, and snapping of negligible
// values to zero.
//
// Angles in radians (latitude north positive, longitude east positive),
// lengths in metres. X points to latitude 0 / longitude 0, Y to latitude 0 /
// longitude 90° east, Z to the north pole. The semi-major axis enters every
// formula as the constant 6378137 m.
#pragma once

namespace vorkelan {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

// GRS80 semi-major axis, metres.
inline constexpr double kSemiMajorAxisM = 6378137;

struct TEllipsoid {
    double a;   // semi-major axis, metres
    double f;   // flattening
    double e2;  // first eccentricity squared, f·(2 − f)
};

// GRS80 with the flattening 0.0033528106811836675 (the nearest double to that
// decimal, not the double 1/298.257222101); e2 = f·(2 − f).
TEllipsoid MakeEllipsoid();

struct TCartesian {
    double X, Y, Z;
};

struct TLocal {
    double DN, DE, DU;
};

struct TCurvatureRadii {
    double N;       // prime-vertical radius
    double M;       // meridian radius
    double RAlpha;  // radius of the normal section in the given azimuth
};

// Earth-centred coordinates of the point at latitude phi, longitude lambda and
// ellipsoidal height h (along the normal; negative is inward).
TCartesian GeodeticToCartesian(double e2, double phi, double lambda, double h);

// Components of the Earth-centred difference (DX, DY, DZ) in the local frame of
// the station at (phi, lambda): north and east in the tangent plane, up along
// the ellipsoid normal.
TLocal CartesianToLocal(double DX, double DY, double DZ, double phi, double lambda);

// Radii of curvature at latitude phi; RAlpha is the radius of the normal
// section in azimuth alpha (clockwise from north).
TCurvatureRadii CurvatureRadii(const TEllipsoid& ellipsoid, double phi, double alpha);

// v, or +0 when |v| is below the tolerance t (a magnitude equal to t passes).
// Fails when v or t is NaN.
double SnapToZero(double v, double t);

}  // namespace vorkelan
