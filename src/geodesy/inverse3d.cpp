#include "geodesy/inverse3d.h"

#include <string>

#include "geodesy/ellipsoid.h"
#include "geodesy/gpnhri.h"
#include "geodesy/trapping_double.h"
#include "text/angle_format.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

// Differences below half a micrometre are rounding noise of the X/Y/Z
// conversion and are shown as exact zeros.
constexpr double kSnapM = 5e-7;

// Zenith distances are given only for chords shorter than this.
constexpr double kZenithMaxChordM = 289682.5;

// Radians to degrees: multiply by 180 first, divide by π second.
TrapDouble toDegrees(TrapDouble radians) { return radians * 180 / kPi; }

}  // namespace

double Inverse3DCore(double phi1In, double lambda1In, double phi2In, double lambda2In, double h1In, double h2In,
                     TAngleFormat angleFormat, TCalcState& state)
{
    const TrapDouble phi1 = phi1In, lambda1 = lambda1In, phi2 = phi2In, lambda2 = lambda2In;
    const TrapDouble h1 = h1In, h2 = h2In;
    const TEllipsoid ellipsoid = MakeEllipsoid();

    const TCartesian p1 = GeodeticToCartesian(ellipsoid.e2, phi1In, lambda1In, h1In);
    const TCartesian p2 = GeodeticToCartesian(ellipsoid.e2, phi2In, lambda2In, h2In);

    // The ellipsoidal inverse expects longitudes in [0, 2π).
    const TrapDouble lambda1Shifted = lambda1 < 0 ? lambda1 + kTwoPi : lambda1;
    const TrapDouble lambda2Shifted = lambda2 < 0 ? lambda2 + kTwoPi : lambda2;
    const TGpnhriResult inverse =
        gpnhri(ellipsoid, phi1In, lambda1Shifted.value(), phi2In, lambda2Shifted.value(), state.Report);
    TrapDouble faz = inverse.forwardAzimuth;
    TrapDouble baz = inverse.backAzimuth;
    const TrapDouble s = inverse.distanceM;
    // Azimuths of a line shorter than 0.05 mm mean nothing.
    if (s < 5e-5) {
        faz = 0;
        baz = 0;
    }

    const TrapDouble dh = SnapToZero((h2 - h1).value(), kSnapM);
    const TrapDouble dx = SnapToZero((TrapDouble(p2.X) - p1.X).value(), kSnapM);
    const TrapDouble dy = SnapToZero((TrapDouble(p2.Y) - p1.Y).value(), kSnapM);
    const TrapDouble dz = SnapToZero((TrapDouble(p2.Z) - p1.Z).value(), kSnapM);
    const TrapDouble d = sqrt(dx * dx + dy * dy + dz * dz);

    const TLocal local = CartesianToLocal(dx.value(), dy.value(), dz.value(), phi1In, lambda1In);
    const double dn = SnapToZero(local.DN, kSnapM);
    const double de = SnapToZero(local.DE, kSnapM);
    const double du = SnapToZero(local.DU, kSnapM);

    // Zenith distance of the chord at the first station, from the ellipsoid
    // normal, and the apparent one: refraction with the coefficient k = 1/7
    // bends the line of sight by k·S/(2·Rα) = S/(14·Rα), Rα the radius of the
    // normal section along the line. Not for long or nearly vertical lines.
    bool haveZenith = false;
    TrapDouble zd, azd;
    if (d < kZenithMaxChordM) {
        const TrapDouble h = d == 0 ? TrapDouble(1) : abs(TrapDouble(du) / d);
        if (!(h > 0.99985)) {
            zd = kHalfPi - arcSin(du / d);
            const TrapDouble rAlpha = CurvatureRadii(ellipsoid, phi1In, faz.value()).RAlpha;
            azd = zd - s / rAlpha / 14;
            haveZenith = true;
        }
    }

    state.LastForwardAzimuth = toDegrees(faz).value();
    state.LastBackAzimuth = toDegrees(baz).value();

    TReportText& report = state.Report;
    const auto number = [](TrapDouble v, int decimals) { return FormatNumber(v.value(), decimals); };
    const auto angle = [angleFormat](TrapDouble radians, int decimals, const char* signChars) {
        return FormatAngle(toDegrees(radians).value(), decimals, signChars, angleFormat);
    };
    report.Append("");
    report.Append("  First  Station : ");
    report.Append("  X = " + number(p1.X, 4) + " m   LAT =  " + angle(phi1, 4, "NS"));
    report.Append("  Y = " + number(p1.Y, 4) + " m   LON =  " + angle(lambda1, 4, "EW"));
    report.Append("  Z = " + number(p1.Z, 4) + " m   EHT = " + number(h1, 4) + " m");
    report.Append("  ");
    report.Append("  Second Station : ");
    report.Append("  X = " + number(p2.X, 4) + " m   LAT =  " + angle(phi2, 4, "NS"));
    report.Append("  Y = " + number(p2.Y, 4) + " m   LON =  " + angle(lambda2, 4, "EW"));
    report.Append("  Z = " + number(p2.Z, 4) + " m   EHT = " + number(h2, 4) + " m");
    report.Append("  ");
    report.Append("  Forward azimuth         FAZ =  " + angle(faz, 4, "+-"));
    report.Append("  Back azimuth            BAZ =  " + angle(baz, 4, "+-"));
    report.Append("  Ellipsoidal distance      S = " + number(s, 6) + " m");
    report.Append("  Delta height             dh = " + number(dh, 6) + " m");
    report.Append("  Mark-to-mark distance     D = " + number(d, 6) + " m");
    report.Append("  ");
    report.Append("  DX = " + number(dx, 6) + " m   DN = " + number(dn, 6) + " m");
    report.Append("  DY = " + number(dy, 6) + " m   DE = " + number(de, 6) + " m");
    report.Append("  DZ = " + number(dz, 6) + " m   DU = " + number(du, 6) + " m");
    if (haveZenith) {
        report.Append("  ");
        report.Append("  Zenith (mk-to-mk)        ZD =  " + angle(zd, 5, "+-"));
        report.Append("  Apparent zenith distance    =  " + angle(azd, 5, "+-"));
    } else {
        report.Append("\r\n  Zenith = False !!");
    }
    // The ellipsoidal distance less the equatorial arc over the entered
    // longitudes (not shifted), a check on the longitude handling.
    report.Append("ConvS sl=" + number(s - abs(lambda1 - lambda2) * kSemiMajorAxisM, 4));

    return d.value();
}

double Inverse3D(double lat1, double lon1, double lat2, double lon2, double h1, double h2, TAngleFormat angleFormat,
                 TCalcState& state)
{
    // Degrees to radians: multiply by π first, divide by 180 second.
    const auto radians = [](double degrees) { return (TrapDouble(degrees) * kPi / 180).value(); };
    const double phi1 = radians(lat1);
    const double lambda1 = radians(lon1);
    const double phi2 = radians(lat2);
    const double lambda2 = radians(lon2);
    return Inverse3DCore(phi1, lambda1, phi2, lambda2, h1, h2, angleFormat, state);
}

}  // namespace vorkelan
