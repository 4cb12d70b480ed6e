#include "geodesy/gpnhri.h"

#include <charconv>
#include <string>

#include "geodesy/antipodal_inverse.h"
#include "geodesy/meridian_arc.h"
#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

// Tangent of an azimuth as sin/cos terms. A fault here (a zero or subnormal
// denominator: the azimuth is ±90°) is absorbed: the tangent becomes 2e14,
// which puts the azimuth within 5e-15 rad of 90° or 270°, on the side of the
// sign of the sine term that atan2 is given with it.
TrapDouble guardedTangent(TrapDouble numerator, TrapDouble denominator)
{
    const double t = numerator.value() / denominator.value();
    if (wouldTrap(t, numerator.value(), denominator.value())) return 2e14;
    return t;
}

}  // namespace

TGpnhriResult gpnhri(const TEllipsoid& ellipsoid, double phi1In, double lambda1In, double phi2In,
                     double lambda2In, TReportText& report)
{
    const TrapDouble phi1 = phi1In, lambda1 = lambda1In, phi2 = phi2In, lambda2 = lambda2In;
    const TrapDouble a = kSemiMajorAxisM;
    const TrapDouble f = ellipsoid.f;
    const TrapDouble e2 = ellipsoid.e2;
    const TrapDouble b = (1 - f) * a;
    const TrapDouble ep2 = e2 / (1 - e2);
    const TrapDouble f2 = f * f;
    const TrapDouble f3 = f2 * f;
    const TrapDouble f4 = f3 * f;

    // Both stations on one meridian: the arc of the meridian ellipse.
    if (abs(lambda2 - lambda1) < 5e-14) {
        const TrapDouble s = abs(TrapDouble(MeridianArc(ellipsoid, phi1.value(), phi2.value())));
        if (phi2 > phi1) return TGpnhriResult{0.0, kPi, s.value()};
        return TGpnhriResult{kPi, 0.0, s.value()};
    }

    // Longitude difference into [−π, π]; exactly +π becomes −π and −π becomes +π.
    TrapDouble d = lambda2 - lambda1;
    if (d >= 0) {
        if (kPi <= d && d < kTwoPi) d = d - kTwoPi;
    } else if (kPi <= abs(d) && abs(d) < kTwoPi) {
        d = d + kTwoPi;
    }
    TrapDouble dBar = abs(d);
    if (dBar > kPi) dBar = kTwoPi - dBar;

    // Near the equator and within f·π of antipodal the iteration below cannot
    // find the geodesic, which leaves the equator: use the closed solution.
    if (dBar >= (1 - f) * kPi && abs(phi2) < 0.007 && abs(phi1) < 0.007) {
        const TAntipodalResult r = AntipodalInverse(kSemiMajorAxisM, f.value(), e2.value(), d.value());
        const TrapDouble s = kSemiMajorAxisM * abs(d) - r.shortfallM;
        report.Append("************ gpnhri: Shortcut ********");
        return TGpnhriResult{r.forwardAzimuth, r.backAzimuth, s.value()};
    }

    // Reduced (parametric) latitudes: tan U = (1 − f)·tan φ.
    const TrapDouble bigL = lambda2 - lambda1;
    TrapDouble lambda = bigL;
    const TrapDouble u1 = atan((1 - f) * sin(phi1) / cos(phi1));
    const TrapDouble u2 = atan((1 - f) * sin(phi2) / cos(phi2));
    const TrapDouble sinU1 = sin(u1), cosU1 = cos(u1);
    const TrapDouble sinU2 = sin(u2), cosU2 = cos(u2);

    // 1 + 9f/4, which recurs in the longitude series.
    const TrapDouble f9 = f * 9 / 4 + 1;

    int n = 0;
    TrapDouble sinLambda, cosLambda, sinSigma, cosSigma, sigma, sinAlpha, c2, x;
    TrapDouble sin2Sigma, sin3Sigma, cos4Sigma, cos6Sigma;
    for (;;) {
        ++n;
        cosLambda = cos(lambda);
        sinLambda = sin(lambda);
        // Spherical triangle pole–P1–P2 on the auxiliary sphere.
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        const TrapDouble t1 = sinLambda * cosU2;
        const TrapDouble t2 = sinU2 * cosU1 - sinU1 * cosU2 * cosLambda;
        sinSigma = sqrt(t1 * t1 + t2 * t2);
        sigma = atan2(sinSigma, cosSigma);
        // Azimuth at the equator crossing (Clairaut).
        sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        c2 = 1 - sinAlpha * sinAlpha;
        const TrapDouble c4 = c2 * c2;
        const TrapDouble c6 = c2 * c4;

        // Rainsford's longitude series: λ − L = sin α·(P0σ + P1 sin σ cos 2σm
        // + P2 sin 2σ cos 4σm + P3 sin 3σ cos 6σm), coefficients to f⁴.
        const TrapDouble p0 = f - f2 * (f + 1 + f2) * c2 / 4 + 3 * f3 * f9 * c4 / 16 - 25 * f4 * c6 / 128;
        const TrapDouble p1 = f2 * (f + 1 + f2) * c2 / 4 - f3 * f9 * c4 / 4 + 75 * f4 * c6 / 256;
        const TrapDouble p2 = f3 * f9 * c4 / 32 - 15 * f4 * c6 / 256;
        const TrapDouble p3 = 5 * f4 * c6 / 768;

        // cos 2σm; on an equatorial line (cos²α = 0) the correction vanishes.
        TrapDouble q = 0;
        if (c2 > 5e-15) q = -2 * sinU1 * sinU2 / c2;
        x = cosSigma + q;

        cos4Sigma = 2 * (x * x) - 1;
        cos6Sigma = x * (4 * (x * x) - 3);
        sin2Sigma = 2 * sinSigma * cosSigma;
        sin3Sigma = sinSigma * (3 - 4 * (sinSigma * sinSigma));

        const TrapDouble lambdaNew =
            bigL + sinAlpha * (p0 * sigma + p1 * sinSigma * x + p2 * sin2Sigma * cos4Sigma + p3 * sin3Sigma * cos6Sigma);
        const TrapDouble change = abs(lambdaNew - lambda);
        lambda = lambdaNew;
        if (change < 5e-14 || n > 20) break;
    }
    // Everything below uses the quantities of the last pass, computed from
    // λ before its final update.
    {
        std::string& line = report.AppendLine();
        line.assign("gpnhri Count=");
        char digits[16];
        line.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    }

    // Helmert's distance series in w = u² = e′²cos²α:
    // s = b·(Q0σ + Q1 sin σ cos 2σm + Q2 sin 2σ cos 4σm + Q3 sin 3σ cos 6σm).
    const TrapDouble w = ep2 * c2;
    const TrapDouble q0 = w * (w * (w * (0.01953125 - 175 * w / 16384) - 0.046875) + 0.25) + 1;
    const TrapDouble q1 = w * (w * (w * (35 * w / 2048 - 0.029296875) + 0.0625) - 0.25);
    const TrapDouble q2 = (w * w) * (w * (0.005859375 - 35 * w / 8192) - 0.0078125);
    const TrapDouble q3 = (w * w * w) * (5 * w / 6144 - 0.0006510416666666666);
    const TrapDouble s = b * (q0 * sigma + q1 * sinSigma * x + q2 * sin2Sigma * cos4Sigma + q3 * sin3Sigma * cos6Sigma);

    // Along the equator the azimuths are due east or due west.
    TrapDouble lPrime = bigL;
    if (lPrime > kPi) lPrime = lPrime - kTwoPi;
    if (abs(lPrime) > kPi) lPrime = lPrime + kTwoPi;
    TrapDouble alpha1 = lPrime < 0 ? TrapDouble(3 * kPi / 2) : TrapDouble(kHalfPi);
    TrapDouble alpha2 = alpha1 + kPi;
    if (alpha2 > kTwoPi) alpha2 = alpha2 - kTwoPi;

    if (!(abs(sinU1) < 5e-15 && abs(sinU2) < 5e-15)) {
        // tan α1 and tan α2 from the spherical triangle; atan2 takes the
        // quadrant from sin α / cos U, which carries the sign of sin α1.
        const TrapDouble tan1 = guardedTangent(sinLambda * cosU2, sinU2 * cosU1 - cosLambda * sinU1 * cosU2);
        const TrapDouble tan2 = guardedTangent(sinLambda * cosU1, sinU1 * cosU2 - cosLambda * sinU2 * cosU1);
        const TrapDouble y1 = sinAlpha / cosU1;
        alpha1 = atan2(y1, y1 / tan1);
        const TrapDouble y2 = -sinAlpha / cosU2;
        alpha2 = kPi - atan2(y2, y2 / tan2);
    }
    if (alpha1 < 0) alpha1 = alpha1 + kTwoPi;
    if (alpha2 < 0) alpha2 = alpha2 + kTwoPi;

    return TGpnhriResult{alpha1.value(), alpha2.value(), s.value()};
}

}  // namespace vorkelan
