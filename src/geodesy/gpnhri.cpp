#include "geodesy/gpnhri.h"

#include "geodesy/antipodal_inverse.h"
#include "geodesy/computation_failure.h"
#include "geodesy/meridian_arc.h"
#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

// Longitudes closer than this (radians) lie on one meridian.
constexpr double kSameMeridianRad = 5e-14;

// The antipodal solution is taken within f·π of antipodal and for latitudes
// below this (radians, about 0.4°): near enough to the equator for the
// geodesic between nearly opposite points to leave it.
constexpr double kNearEquatorRad = 0.007;

// The iteration has settled when λ moves less than this (radians); after
// kMaxPasses passes it goes on with the last values.
constexpr double kSettledRad = 5e-14;
constexpr int kMaxPasses = 21;

// Below this cos²α the line runs along the equator and the midpoint term of
// cos 2σm is left out.
constexpr double kEquatorialCosSqAlpha = 5e-15;

// Both stations within this of the equator (|sin U|): the azimuths stay due
// east or due west.
constexpr double kOnEquatorSinU = 5e-15;

// The tangent of an azimuth whose division faulted (the azimuth is ±90°).
constexpr double kTangentOfRightAngle = 2e14;

// Coefficients of Helmert's distance series in u², in the nesting evaluated:
// Q0 = 1 + u²/4 − 3u⁴/64 + 5u⁶/256 − 175u⁸/16384,
// Q1 = −u²/4 + u⁴/16 − 15u⁶/512 + 35u⁸/2048,
// Q2 = −u⁴/128 + 3u⁶/512 − 35u⁸/8192,
// Q3 = −u⁶/1536 + 5u⁸/6144.
constexpr double kOneQuarter = 1.0 / 4;          // 0.25
constexpr double kThreeOver64 = 3.0 / 64;        // 0.046875
constexpr double kFiveOver256 = 5.0 / 256;       // 0.01953125
constexpr double kOneSixteenth = 1.0 / 16;       // 0.0625
constexpr double k15Over512 = 15.0 / 512;        // 0.029296875
constexpr double kOneOver128 = 1.0 / 128;        // 0.0078125
constexpr double kThreeOver512 = 3.0 / 512;      // 0.005859375
constexpr double kOneOver1536 = 1.0 / 1536;      // 0.0006510416666666666, the double nearest
static_assert(kOneOver1536 == 0.0006510416666666666);

// Tangent of an azimuth as sin/cos terms. A fault here (a zero or subnormal
// denominator: the azimuth is ±90°) is absorbed: the tangent becomes 2e14,
// which puts the azimuth within 5e-15 rad of 90° or 270°, on the side of the
// sign of the sine term that atan2 is given with it.
TrapDouble GuardedTangent(TrapDouble numerator, TrapDouble denominator)
{
    const double t = numerator.value() / denominator.value();
    if (WouldTrap(t, numerator.value(), denominator.value())) return kTangentOfRightAngle;
    return t;
}

void Solve(const TEllipsoid& ellipsoid, TrapDouble phi1, TrapDouble lambda1, TrapDouble phi2, TrapDouble lambda2,
           GpnhriResult& r)
{
    const TrapDouble f = ellipsoid.f;
    const TrapDouble b = ellipsoid.b;
    const TrapDouble ep2 = ellipsoid.ep2;
    const TrapDouble f2 = f * f;
    const TrapDouble f3 = f2 * f;
    const TrapDouble f4 = f3 * f;

    // Both stations on one meridian: the arc of the meridian ellipse.
    if (abs(lambda2 - lambda1) < kSameMeridianRad) {
        r.branch = GpnhriBranch::Meridian;
        const TrapDouble s = abs(TrapDouble(MeridianArc(ellipsoid, phi1.value(), phi2.value())));
        const bool northward = phi2 > phi1;
        r.forwardAzimuth = northward ? 0.0 : kPi;
        r.backAzimuth = northward ? kPi : 0.0;
        r.distanceM = s.value();
        r.reached = GpnhriResult::Reached::Done;
        return;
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
    if (dBar >= (1 - f) * kPi && abs(phi2) < kNearEquatorRad && abs(phi1) < kNearEquatorRad) {
        r.branch = GpnhriBranch::Antipodal;
        const AntipodalResult antipodal = AntipodalInverse(ellipsoid, d.value());
        const TrapDouble s = ellipsoid.a * abs(d) - antipodal.shortfallM;
        r.forwardAzimuth = antipodal.forwardAzimuth;
        r.backAzimuth = antipodal.backAzimuth;
        r.distanceM = s.value();
        // Exact only where both stations lie on the equator itself.
        r.settled = phi1.value() == 0 && phi2.value() == 0;
        r.reached = GpnhriResult::Reached::Done;
        return;
    }

    // Reduced (parametric) latitudes: tan U = (1 − f)·tan φ.
    r.branch = GpnhriBranch::Iteration;
    const TrapDouble bigL = lambda2 - lambda1;
    TrapDouble lambda = bigL;
    const TrapDouble u1 = atan((1 - f) * sin(phi1) / cos(phi1));
    const TrapDouble u2 = atan((1 - f) * sin(phi2) / cos(phi2));
    const TrapDouble sinU1 = sin(u1), cosU1 = cos(u1);
    const TrapDouble sinU2 = sin(u2), cosU2 = cos(u2);

    // 1 + 9f/4, which recurs in the longitude series.
    const TrapDouble f9 = f * 9 / 4 + 1;

    int n = 0;
    bool settled = false;
    TrapDouble sinLambda, cosLambda, sinSigma, cosSigma, sigma, sinAlpha, cosSqAlpha, cos2SigmaM;
    TrapDouble sin2Sigma, sin3Sigma, cos4SigmaM, cos6SigmaM;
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
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        const TrapDouble cosPow4Alpha = cosSqAlpha * cosSqAlpha;
        const TrapDouble cosPow6Alpha = cosSqAlpha * cosPow4Alpha;

        // Rainsford's longitude series: λ − L = sin α·(P0σ + P1 sin σ cos 2σm
        // + P2 sin 2σ cos 4σm + P3 sin 3σ cos 6σm), coefficients to f⁴.
        const TrapDouble p0 = f - f2 * (f + 1 + f2) * cosSqAlpha / 4 + 3 * f3 * f9 * cosPow4Alpha / 16 -
                              25 * f4 * cosPow6Alpha / 128;
        const TrapDouble p1 =
            f2 * (f + 1 + f2) * cosSqAlpha / 4 - f3 * f9 * cosPow4Alpha / 4 + 75 * f4 * cosPow6Alpha / 256;
        const TrapDouble p2 = f3 * f9 * cosPow4Alpha / 32 - 15 * f4 * cosPow6Alpha / 256;
        const TrapDouble p3 = 5 * f4 * cosPow6Alpha / 768;

        // cos 2σm = cos σ − 2 sin U1 sin U2 / cos²α; on an equatorial line
        // (cos²α = 0) the correction vanishes.
        TrapDouble q = 0;
        if (cosSqAlpha > kEquatorialCosSqAlpha) q = -2 * sinU1 * sinU2 / cosSqAlpha;
        cos2SigmaM = cosSigma + q;

        cos4SigmaM = 2 * (cos2SigmaM * cos2SigmaM) - 1;
        cos6SigmaM = cos2SigmaM * (4 * (cos2SigmaM * cos2SigmaM) - 3);
        sin2Sigma = 2 * sinSigma * cosSigma;
        sin3Sigma = sinSigma * (3 - 4 * (sinSigma * sinSigma));

        const TrapDouble lambdaNew = bigL + sinAlpha * (p0 * sigma + p1 * sinSigma * cos2SigmaM +
                                                        p2 * sin2Sigma * cos4SigmaM + p3 * sin3Sigma * cos6SigmaM);
        const TrapDouble change = abs(lambdaNew - lambda);
        lambda = lambdaNew;
        settled = change < kSettledRad;
        if (settled || n >= kMaxPasses) break;
    }
    // Everything below uses the quantities of the last pass, computed from
    // λ before its final update.
    r.passes = n;
    r.settled = settled;
    r.reached = GpnhriResult::Reached::Iterated;

    // Helmert's distance series:
    // s = b·(Q0σ + Q1 sin σ cos 2σm + Q2 sin 2σ cos 4σm + Q3 sin 3σ cos 6σm).
    const TrapDouble uSq = ep2 * cosSqAlpha;
    const TrapDouble q0 = uSq * (uSq * (uSq * (kFiveOver256 - 175 * uSq / 16384) - kThreeOver64) + kOneQuarter) + 1;
    const TrapDouble q1 = uSq * (uSq * (uSq * (35 * uSq / 2048 - k15Over512) + kOneSixteenth) - kOneQuarter);
    const TrapDouble q2 = (uSq * uSq) * (uSq * (kThreeOver512 - 35 * uSq / 8192) - kOneOver128);
    const TrapDouble q3 = (uSq * uSq * uSq) * (5 * uSq / 6144 - kOneOver1536);
    const TrapDouble s =
        b * (q0 * sigma + q1 * sinSigma * cos2SigmaM + q2 * sin2Sigma * cos4SigmaM + q3 * sin3Sigma * cos6SigmaM);

    // Along the equator the azimuths are due east or due west.
    TrapDouble lPrime = bigL;
    if (lPrime > kPi) lPrime = lPrime - kTwoPi;
    if (abs(lPrime) > kPi) lPrime = lPrime + kTwoPi;
    TrapDouble alpha1 = lPrime < 0 ? TrapDouble(3 * kPi / 2) : TrapDouble(kHalfPi);
    TrapDouble alpha2 = alpha1 + kPi;
    if (alpha2 > kTwoPi) alpha2 = alpha2 - kTwoPi;

    if (!(abs(sinU1) < kOnEquatorSinU && abs(sinU2) < kOnEquatorSinU)) {
        // tan α1 and tan α2 from the spherical triangle; atan2 takes the
        // quadrant from sin α / cos U, which carries the sign of sin α1.
        const TrapDouble tan1 = GuardedTangent(sinLambda * cosU2, sinU2 * cosU1 - cosLambda * sinU1 * cosU2);
        const TrapDouble tan2 = GuardedTangent(sinLambda * cosU1, sinU1 * cosU2 - cosLambda * sinU2 * cosU1);
        const TrapDouble y1 = sinAlpha / cosU1;
        alpha1 = atan2(y1, y1 / tan1);
        const TrapDouble y2 = -sinAlpha / cosU2;
        alpha2 = kPi - atan2(y2, y2 / tan2);
    }
    if (alpha1 < 0) alpha1 = alpha1 + kTwoPi;
    if (alpha2 < 0) alpha2 = alpha2 + kTwoPi;

    r.forwardAzimuth = alpha1.value();
    r.backAzimuth = alpha2.value();
    r.distanceM = s.value();
    r.reached = GpnhriResult::Reached::Done;
}

}  // namespace

GpnhriResult gpnhri(const TEllipsoid& ellipsoid, double phi1, double lambda1, double phi2, double lambda2)
{
    return StopAtFailure<GpnhriResult>([&](GpnhriResult& r) {
        Solve(ellipsoid, phi1, lambda1, phi2, lambda2, r);
    });
}

}  // namespace vorkelan
