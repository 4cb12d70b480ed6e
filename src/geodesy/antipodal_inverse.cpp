#include "geodesy/antipodal_inverse.h"

#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

// The fixed point has settled when α moves less than this (radians); after
// kMaxPasses passes it stops regardless.
constexpr double kSettledRad = 5e-13;
constexpr int kMaxPasses = 7;

// Coefficients of K(cos²α) = P0/f, the longitude lag over f·π:
// K = 1 − (f/4)(1 + f + f²)cos²α + (3/16)f²(1 + 9f/4)cos⁴α − (25/128)f³cos⁶α.
constexpr double kMinusOneQuarter = -1.0 / 4;          // −0.25
constexpr double kThreeSixteenths = 3.0 / 16;          // 0.1875
constexpr double kNineQuarters = 9.0 / 4;              // 2.25
constexpr double kMinus25Over128 = -25.0 / 128;        // −0.1953125

// Helmert's distance series in u², the factor of b·σ:
// 1 + u²/4 − 3u⁴/64 + 5u⁶/256 − 175u⁸/16384.
constexpr double kOneQuarter = 1.0 / 4;                // 0.25
constexpr double kThreeOver64 = 3.0 / 64;              // 0.046875
constexpr double kFiveOver256 = 5.0 / 256;             // 0.01953125
constexpr double k175Over16384 = 175.0 / 16384;        // 0.01068115234375

}  // namespace

AntipodalResult AntipodalInverse(const TEllipsoid& ellipsoid, double dIn)
{
    const TrapDouble a = ellipsoid.a, f = ellipsoid.f, ep2 = ellipsoid.ep2, d = dIn;

    // To first order in f the geodesic between equatorial points λ apart
    // (λ near π) leaves the equator at sin α = (π − |λ|)/(f·π).
    const TrapDouble sinAlpha0 = (kPi - abs(d)) / (f * kPi);
    TrapDouble alpha = ArcSin(sinAlpha0);

    const TrapDouble k1 = f * kMinusOneQuarter * (f + 1 + f * f);
    const TrapDouble k2 = f * kThreeSixteenths * f * (kNineQuarters * f + 1);
    const TrapDouble k3 = f * kMinus25Over128 * f * f;

    // Fixed point of sin α = sinAlpha0 / K(cos²α). The K kept is that of the
    // last pass, computed from α before its final update.
    TrapDouble k = 1;
    for (int n = 1;; ++n) {
        const TrapDouble cosAlpha = cos(alpha);
        const TrapDouble cosSqAlpha = cosAlpha * cosAlpha;
        const TrapDouble cosPow4Alpha = cosSqAlpha * cosSqAlpha;
        const TrapDouble cosPow6Alpha = cosPow4Alpha * cosSqAlpha;
        k = 1 + k1 * cosSqAlpha + k2 * cosPow4Alpha + k3 * cosPow6Alpha;
        const TrapDouble alphaNew = ArcSin(sinAlpha0 / k);
        const bool settled = abs(alphaNew - alpha) < kSettledRad || n >= kMaxPasses;
        alpha = alphaNew;
        if (settled) break;
    }

    const TrapDouble alpha1 = d >= 0 ? alpha : kTwoPi - alpha;
    const TrapDouble alpha2 = kTwoPi - alpha1;

    const TrapDouble cosAlpha1 = cos(alpha1);
    const TrapDouble uSq = ep2 * (cosAlpha1 * cosAlpha1);
    const TrapDouble uPow4 = uSq * uSq;
    const TrapDouble uPow6 = uPow4 * uSq;
    const TrapDouble uPow8 = uPow6 * uSq;
    const TrapDouble g = 1 + kOneQuarter * uSq - kThreeOver64 * uPow4 + kFiveOver256 * uPow6 - k175Over16384 * uPow8;

    // The geodesic spans σ = π on the auxiliary sphere, length b·π·G, while its
    // longitude falls short of π by f·π·|sin α|·K; so with |d| = π − f·π·|sin α|·K
    // the shortfall a·|d| − b·π·G is a·π·(1 − f·|sin α|·K − G·(1 − f)).
    const TrapDouble delta = a * kPi * (1 - f * abs(sin(alpha1)) * k - g * (1 - f));
    return AntipodalResult{alpha1.value(), alpha2.value(), delta.value()};
}

}  // namespace vorkelan
