#include "geodesy/get_length2.h"

#include <limits>

#include "geodesy/computation_failure.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

// Longitudes that differ by a whole turn to within this (radians) are one.
constexpr double kWholeTurnRad = 5e-13;

// The iteration has settled when λ moves less than this (radians); it stops
// after kMaxPasses passes, and a result that needed kUntrustedPasses or more
// is not trusted.
constexpr double kSettledRad = 5e-13;
constexpr int kMaxPasses = 201;
constexpr int kUntrustedPasses = 200;

// B = k1·(1 − 3/8·k1²).
constexpr double kThreeEighths = 3.0 / 8;  // 0.375

void Solve(double lat1In, double lon1In, double lat2In, double lon2In, double h1In, double h2In,
           GetLength2Result& r)
{
    const TrapDouble h1 = h1In, h2 = h2In;

    const RaisedEllipsoid raised = RaisedEllipsoidFor(h1In, h2In);
    const TrapDouble a = raised.a;
    const TrapDouble f = raised.f;

    const TrapDouble phi1 = RadiansFromDegrees(lat1In);
    const TrapDouble lambda1 = RadiansFromDegrees(lon1In);
    const TrapDouble phi2 = RadiansFromDegrees(lat2In);
    const TrapDouble lambda2 = RadiansFromDegrees(lon2In);

    // Coincident stations, also across the ±180° meridian.
    if (phi1 == phi2 && (lambda1 == lambda2 || abs(abs(lambda1 - lambda2) - kTwoPi) < kWholeTurnRad)) {
        r.coincident = true;
        r.forwardAzimuthDeg = 0;
        r.backAzimuthDeg = 180;
        r.distanceM = abs(h1 - h2).value();
        r.reached = GetLength2Result::Reached::Done;
        return;
    }

    // Reduced latitudes: tan U = (1 − f′)·tan φ.
    const TrapDouble tanU1 = (1 - f) * tan(phi1);
    const TrapDouble cosU1 = 1 / sqrt(tanU1 * tanU1 + 1);
    const TrapDouble sinU1 = cosU1 * tanU1;
    const TrapDouble tanU2 = (1 - f) * tan(phi2);
    const TrapDouble cosU2 = 1 / sqrt(tanU2 * tanU2 + 1);
    // sin U2 enters only through the products below.
    const TrapDouble cosU1cosU2 = cosU1 * cosU2;
    const TrapDouble cosU1sinU2 = cosU1cosU2 * tanU2;
    const TrapDouble sinU1sinU2 = cosU1sinU2 * tanU1;

    // Vincenty's iteration on the longitude λ of the auxiliary sphere.
    const TrapDouble bigL = lambda2 - lambda1;
    TrapDouble lambda = bigL;
    int n = 0;
    TrapDouble sinLambda, cosLambda, sinSigma, cosSigma, sigma, cosSqAlpha, cos2SigmaM;
    for (;;) {
        ++n;
        sinLambda = sin(lambda);
        cosLambda = cos(lambda);
        const TrapDouble t1 = cosU2 * sinLambda;
        const TrapDouble t2 = cosU1sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = sqrt(t1 * t1 + t2 * t2);
        cosSigma = cosU1cosU2 * cosLambda + sinU1sinU2;
        sigma = atan2(sinSigma, cosSigma);
        const TrapDouble sinAlpha = sinSigma == 0 ? TrapDouble(1) : cosU1cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // On an equatorial line (cos²α = 0) the midpoint term has no meaning.
        cos2SigmaM = cosSqAlpha > 0 ? cosSigma - 2 * sinU1sinU2 / cosSqAlpha : 2 * sinU1sinU2;
        const TrapDouble c = ((-3 * cosSqAlpha + 4) * f + 4) * cosSqAlpha * f / 16;
        const TrapDouble lambdaNew =
            bigL + (1 - c) * f * sinAlpha *
                       (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (2 * (cos2SigmaM * cos2SigmaM) - 1)));
        const bool settled = abs(lambda - lambdaNew) < kSettledRad || n >= kMaxPasses;
        lambda = lambdaNew;
        if (settled) break;
    }
    // Below, sin λ, cos λ and the σ, α terms are those of the last pass,
    // computed from λ before its final update.
    r.passes = n;

    // Azimuths in degrees: multiply by 180 first, divide by π second.
    TrapDouble forward = atan2(cosU2 * sinLambda, cosU1sinU2 - sinU1 * cosU2 * cosLambda) * 180 / kPi;
    if (forward < 0) forward = forward + 360;
    r.forwardAzimuthDeg = forward.value();
    const TrapDouble back = (atan2(cosU1 * sinLambda, cosU1sinU2 * cosLambda - sinU1 * cosU2) + kPi) * 180 / kPi;
    r.backAzimuthDeg = back.value();
    r.reached = GetLength2Result::Reached::Settled;

    // Distance with Helmert's expansion parameter
    // k1 = (√(1 + u²) − 1)/(√(1 + u²) + 1), u² = e′²cos²α of the raised ellipsoid.
    const TrapDouble uSq = (1 / ((1 - f) * (1 - f)) - 1) * cosSqAlpha;
    const TrapDouble w = sqrt(uSq + 1) + 1;
    const TrapDouble k1 = (w - 2) / w;
    const TrapDouble bigA = (1 + (k1 * k1) / 4) / (1 - k1);
    const TrapDouble bigB = k1 * (1 - kThreeEighths * (k1 * k1));
    const TrapDouble deltaSigma =
        bigB * sinSigma *
        (cos2SigmaM + bigB / 4 *
                          (cosSigma * (2 * (cos2SigmaM * cos2SigmaM) - 1) -
                           bigB / 6 * cos2SigmaM * (4 * (sinSigma * sinSigma) - 3) *
                               (4 * (cos2SigmaM * cos2SigmaM) - 3)));
    const TrapDouble s = a * (1 - f) * bigA * (sigma - deltaSigma);

    if (n >= kUntrustedPasses) {
        r.distanceM = std::numeric_limits<double>::quiet_NaN();
    } else {
        r.distanceM = sqrt(s * s + (h1 - h2) * (h1 - h2)).value();
    }
    r.reached = GetLength2Result::Reached::Done;
}

}  // namespace

RaisedEllipsoid RaisedEllipsoidFor(double h1, double h2)
{
    const TrapDouble hm = (TrapDouble(h1) + h2) / 2;
    const TrapDouble a = hm + kGrs80.a;
    const TrapDouble f = 1 - (hm + kGrs80.b) / a;
    // At or below the Earth's centre (hm ≤ −b) a semi-axis is no longer
    // positive: there is no ellipsoid to solve on, only numbers that look
    // like a distance.
    if (!(a > 0 && 1 - f > 0)) throw ComputationFailure("raised ellipsoid: a semi-axis is not positive");
    return {a.value(), f.value()};
}

GetLength2Result GetLength2(double lat1, double lon1, double lat2, double lon2, double h1, double h2)
{
    return StopAtFailure<GetLength2Result>([&](GetLength2Result& r) {
        Solve(lat1, lon1, lat2, lon2, h1, h2, r);
    });
}

}  // namespace vorkelan
