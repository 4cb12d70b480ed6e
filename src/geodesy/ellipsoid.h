// The reference ellipsoid (GRS80) and the small coordinate routines the
// three-dimensional inverse is built from: geodetic position to Earth-centred
// X/Y/Z, rotation of an Earth-centred difference into a station's local
// north/east/up frame, the radii of curvature, and snapping of negligible
// values to zero.
//
// Notation, the same in every geodetic routine:
//   a, b      semi-major and semi-minor axis; f flattening, b = (1 − f)·a
//   e2, ep2   first and second eccentricity squared, e² = f·(2 − f) and
//             e′² = e²/(1 − e²)
//   lat, lon  geodetic latitude and longitude in degrees, north and east
//             positive: what the entry points take (GetLength2, Inverse3D,
//             the forward problems) and give back
//   phi φ     geodetic latitude in radians, north positive; lambda λ
//             longitude in radians, east positive: what the routines inside
//             work with (in the two inverse solutions λ is the longitude on
//             the auxiliary sphere and bigL = L the longitude difference)
//   h         ellipsoidal height, along the normal
//   U         reduced latitude, tan U = (1 − f)·tan φ; sinU1 = sin U1 and so on
//   sigma σ   arc on the auxiliary sphere between the stations; cos2SigmaM =
//             cos 2σm, σm the arc from the equator crossing to the midpoint
//   alpha α   azimuth clockwise from north: alpha1 α1 at the first station
//             toward the second, alpha2 the back azimuth at the second station
//             toward the first; sinAlpha and cosSqAlpha = sin α and cos²α of the
//             azimuth where the geodesic crosses the equator
//   uSq       u² = e′²·cos²α, the parameter of the distance series
//   s         distance along the ellipsoid; D the chord between the marks
//   X, Y, Z   Earth-centred coordinates: X toward latitude 0 / longitude 0, Y
//             toward latitude 0 / longitude 90° east, Z toward the north pole
//   DN DE DU  a vector in a station's local frame: north and east in the plane
//             tangent to the ellipsoid, up along its normal
//   N, M, Rα  radii of curvature: prime vertical, meridian, normal section
// Angles in radians and lengths in metres, except lat and lon (degrees) and
// names that end in Deg (degrees) or M (metres) to say so.
#pragma once

namespace vorkelan {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

struct TEllipsoid {
    double a;    // semi-major axis, metres
    double f;    // flattening
    double b;    // semi-minor axis, (1 − f)·a
    double e2;   // first eccentricity squared, f·(2 − f)
    double ep2;  // second eccentricity squared, e2/(1 − e2)
};

// GRS80 with the flattening 0.0033528106811836675 (the nearest double to that
// decimal, not the double 1/298.257222101). Every derived value is computed
// once, here, with the same operations each routine used to repeat, so the
// doubles are the same: b = (1 − f)·a is 6356752.314140348 to the last bit.
inline constexpr TEllipsoid kGrs80 = [] {
    constexpr double a = 6378137;
    constexpr double f = 0.0033528106811836675;
    constexpr double e2 = f * (2 - f);
    return TEllipsoid{a, f, (1 - f) * a, e2, e2 / (1 - e2)};
}();

struct Cartesian {
    double X, Y, Z;
};

struct LocalVector {
    double DN, DE, DU;
};

struct CurvatureRadii {
    double N;       // prime-vertical radius
    double M;       // meridian radius
    double RAlpha;  // radius of the normal section in the given azimuth
};

// Earth-centred coordinates of the point at latitude phi, longitude lambda and
// ellipsoidal height h (along the normal; negative is inward), on the
// ellipsoid with semi-major axis kGrs80.a and eccentricity e2.
Cartesian GeodeticToCartesian(double e2, double phi, double lambda, double h);

// Components of the Earth-centred difference (DX, DY, DZ) in the local frame of
// the station at (phi, lambda): north and east in the tangent plane, up along
// the ellipsoid normal.
LocalVector CartesianToLocal(double DX, double DY, double DZ, double phi, double lambda);

// Radii of curvature at latitude phi; RAlpha is the radius of the normal
// section in azimuth alpha (clockwise from north).
CurvatureRadii CurvatureRadiiAt(const TEllipsoid& ellipsoid, double phi, double alpha);

// v, or +0 when |v| is below the tolerance t (a magnitude equal to t passes).
// Fails when v or t is NaN.
double SnapToZero(double v, double t);

// Degrees to radians as (x·π)/180 and back as (x·180)/π: multiply first,
// divide second. Fail where the product overflows; NaN passes through.
double RadiansFromDegrees(double degrees);
double DegreesFromRadians(double radians);

}  // namespace vorkelan
