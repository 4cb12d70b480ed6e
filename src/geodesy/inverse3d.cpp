#include "geodesy/inverse3d.h"

#include "geodesy/computation_failure.h"
#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

// Differences below half a micrometre are rounding noise of the X/Y/Z
// conversion and are taken as exact zeros.
constexpr double kSnapM = 5e-7;

// Azimuths of an ellipsoidal line shorter than this (0.05 mm) mean nothing.
constexpr double kNoDirectionM = 5e-5;

// Zenith distances are given only for chords shorter than this (metres)...
constexpr double kZenithMaxChordM = 289682.5;
// ...and not for nearly vertical ones: |sin| of the elevation above this,
// about 1° from the vertical.
constexpr double kNearlyVertical = 0.99985;

// Refraction with the coefficient k = 1/7 bends the line of sight by
// k·S/(2·Rα) = S/(14·Rα): 14 is 2/k.
constexpr double kTwoOverRefractionCoefficient = 14;

void Solve(TrapDouble phi1, TrapDouble lambda1, TrapDouble phi2, TrapDouble lambda2, TrapDouble h1, TrapDouble h2,
           Inverse3DResult& r)
{
    using Reached = Inverse3DResult::Reached;
    const TEllipsoid& ellipsoid = kGrs80;

    r.h1 = h1.value();
    r.h2 = h2.value();
    r.first = GeodeticToCartesian(ellipsoid.e2, phi1.value(), lambda1.value(), h1.value());
    r.second = GeodeticToCartesian(ellipsoid.e2, phi2.value(), lambda2.value(), h2.value());

    // The ellipsoidal inverse expects longitudes in [0, 2π).
    const TrapDouble lambda1Shifted = lambda1 < 0 ? lambda1 + kTwoPi : lambda1;
    const TrapDouble lambda2Shifted = lambda2 < 0 ? lambda2 + kTwoPi : lambda2;
    r.ellipsoidal = gpnhri(ellipsoid, phi1.value(), lambda1Shifted.value(), phi2.value(), lambda2Shifted.value());
    if (r.ellipsoidal.reached != GpnhriResult::Reached::Done) return;
    TrapDouble faz = r.ellipsoidal.forwardAzimuth;
    TrapDouble baz = r.ellipsoidal.backAzimuth;
    const TrapDouble s = r.ellipsoidal.distanceM;
    if (s < kNoDirectionM) {
        faz = 0;
        baz = 0;
    }

    const TrapDouble dh = SnapToZero((h2 - h1).value(), kSnapM);
    const TrapDouble dx = SnapToZero((TrapDouble(r.second.X) - r.first.X).value(), kSnapM);
    const TrapDouble dy = SnapToZero((TrapDouble(r.second.Y) - r.first.Y).value(), kSnapM);
    const TrapDouble dz = SnapToZero((TrapDouble(r.second.Z) - r.first.Z).value(), kSnapM);
    const TrapDouble d = sqrt(dx * dx + dy * dy + dz * dz);

    const LocalVector local = CartesianToLocal(dx.value(), dy.value(), dz.value(), phi1.value(), lambda1.value());
    const double dn = SnapToZero(local.DN, kSnapM);
    const double de = SnapToZero(local.DE, kSnapM);
    const double du = SnapToZero(local.DU, kSnapM);

    // Zenith distance of the chord at the first station, from the ellipsoid
    // normal, and the apparent one, Rα the radius of the normal section along
    // the line. Not for long or nearly vertical lines.
    bool hasZenith = false;
    TrapDouble zd, azd;
    if (d < kZenithMaxChordM) {
        const TrapDouble sinElevation = d == 0 ? TrapDouble(1) : abs(TrapDouble(du) / d);
        if (!(sinElevation > kNearlyVertical)) {
            zd = kHalfPi - ArcSin(du / d);
            const TrapDouble rAlpha = CurvatureRadiiAt(ellipsoid, phi1.value(), faz.value()).RAlpha;
            azd = zd - s / rAlpha / kTwoOverRefractionCoefficient;
            hasZenith = true;
        }
    }

    r.forwardAzimuthDeg = DegreesFromRadians(faz.value());
    r.backAzimuthDeg = DegreesFromRadians(baz.value());
    r.distanceM = s.value();
    r.heightDifferenceM = dh.value();
    r.chordM = d.value();
    r.dx = dx.value();
    r.dy = dy.value();
    r.dz = dz.value();
    r.dn = dn;
    r.de = de;
    r.du = du;
    r.hasZenith = hasZenith;
    if (hasZenith) {
        r.zenithDeg = DegreesFromRadians(zd.value());
        r.apparentZenithDeg = DegreesFromRadians(azd.value());
    }
    r.reached = Reached::Chord;

    r.lat1Deg = DegreesFromRadians(phi1.value());
    r.reached = Reached::FirstLatitude;
    r.lon1Deg = DegreesFromRadians(lambda1.value());
    r.reached = Reached::FirstLongitude;
    r.lat2Deg = DegreesFromRadians(phi2.value());
    r.reached = Reached::SecondLatitude;
    r.lon2Deg = DegreesFromRadians(lambda2.value());
    r.reached = Reached::SecondLongitude;

    // The ellipsoidal distance less the equatorial arc over the entered
    // longitudes (not shifted), a check on the longitude handling.
    r.distanceLessArcM = (s - abs(lambda1 - lambda2) * ellipsoid.a).value();
    r.reached = Reached::Done;
}

}  // namespace

// Inverse3D on radians. No header declares it: only the tests call it,
// since they reach the conversions back to degrees, which can overflow only
// for radian values that no degree input becomes.
Inverse3DResult Inverse3DOnRadians(double phi1, double lambda1, double phi2, double lambda2, double h1, double h2)
{
    return StopAtFailure<Inverse3DResult>([&](Inverse3DResult& r) {
        Solve(phi1, lambda1, phi2, lambda2, h1, h2, r);
    });
}

Inverse3DResult Inverse3D(double lat1, double lon1, double lat2, double lon2, double h1, double h2)
{
    return StopAtFailure<Inverse3DResult>([&](Inverse3DResult& r) {
        Solve(RadiansFromDegrees(lat1), RadiansFromDegrees(lon1), RadiansFromDegrees(lat2), RadiansFromDegrees(lon2),
              h1, h2, r);
    });
}

}  // namespace vorkelan
