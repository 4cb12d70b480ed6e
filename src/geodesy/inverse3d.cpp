#include "geodesy/inverse3d.h"

#include <string>
#include <string_view>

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

    // The report lines are written in place into the report's own strings.
    // The numbers of a line are worked out before the line is begun, so a
    // failure there leaves no part-written line behind.
    TReportText& report = state.Report;
    const auto number = [](std::string& line, TrapDouble v, int decimals) { FormatNumberTo(line, v.value(), decimals); };
    // label + N(a) + middle + N(b) + " m"
    const auto twoLengths = [&](std::string_view label, TrapDouble a, std::string_view middle, TrapDouble b,
                                int decimals) {
        std::string& line = report.AppendLine();
        line.append(label);
        number(line, a, decimals);
        line.append(middle);
        number(line, b, decimals);
        line.append(" m");
    };
    // label + N(v, 6) + " m"
    const auto length = [&](std::string_view label, TrapDouble v) {
        std::string& line = report.AppendLine();
        line.append(label);
        number(line, v, 6);
        line.append(" m");
    };
    // label + A(radians in degrees, decimals, signs)
    const auto angle = [&](std::string_view label, TrapDouble radians, int decimals, std::string_view signChars) {
        const double degrees = toDegrees(radians).value();
        std::string& line = report.AppendLine();
        line.append(label);
        FormatAngleTo(line, degrees, decimals, signChars, angleFormat);
    };
    // "  X = " + N(metres, 4) + middle + A(radians in degrees, 4, signs)
    const auto position = [&](std::string_view label, TrapDouble metres, std::string_view middle, TrapDouble radians,
                              std::string_view signChars) {
        const double degrees = toDegrees(radians).value();
        std::string& line = report.AppendLine();
        line.append(label);
        number(line, metres, 4);
        line.append(middle);
        FormatAngleTo(line, degrees, 4, signChars, angleFormat);
    };

    report.Append("");
    report.Append("  First  Station : ");
    position("  X = ", p1.X, " m   LAT =  ", phi1, "NS");
    position("  Y = ", p1.Y, " m   LON =  ", lambda1, "EW");
    twoLengths("  Z = ", p1.Z, " m   EHT = ", h1, 4);
    report.Append("  ");
    report.Append("  Second Station : ");
    position("  X = ", p2.X, " m   LAT =  ", phi2, "NS");
    position("  Y = ", p2.Y, " m   LON =  ", lambda2, "EW");
    twoLengths("  Z = ", p2.Z, " m   EHT = ", h2, 4);
    report.Append("  ");
    angle("  Forward azimuth         FAZ =  ", faz, 4, "+-");
    angle("  Back azimuth            BAZ =  ", baz, 4, "+-");
    length("  Ellipsoidal distance      S = ", s);
    length("  Delta height             dh = ", dh);
    length("  Mark-to-mark distance     D = ", d);
    report.Append("  ");
    twoLengths("  DX = ", dx, " m   DN = ", dn, 6);
    twoLengths("  DY = ", dy, " m   DE = ", de, 6);
    twoLengths("  DZ = ", dz, " m   DU = ", du, 6);
    if (haveZenith) {
        report.Append("  ");
        angle("  Zenith (mk-to-mk)        ZD =  ", zd, 5, "+-");
        angle("  Apparent zenith distance    =  ", azd, 5, "+-");
    } else {
        report.Append("\r\n  Zenith = False !!");
    }
    // The ellipsoidal distance less the equatorial arc over the entered
    // longitudes (not shifted), a check on the longitude handling.
    const TrapDouble convS = s - abs(lambda1 - lambda2) * kSemiMajorAxisM;
    std::string& line = report.AppendLine();
    line.append("ConvS sl=");
    number(line, convS, 4);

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
