#include "geodesy/antipodal_inverse.h"

#include "geodesy/ellipsoid.h"
#include "geodesy/trapping_double.h"

namespace vorkelan {

TAntipodalResult AntipodalInverse(double aIn, double fIn, double e2In, double dIn)
{
    const TrapDouble a = aIn, f = fIn, e2 = e2In, d = dIn;

    // To first order in f the geodesic between equatorial points λ apart
    // (λ near π) leaves the equator at sin α = (π − |λ|)/(f·π).
    const TrapDouble c = (kPi - abs(d)) / (f * kPi);
    TrapDouble alpha = arcSin(c);

    // K(cos²α) = P0/f, the ratio of the longitude lag to f·π:
    // 1 − (f/4)(1 + f + f²)cos²α + (3/16)f²(1 + 9f/4)cos⁴α − (25/128)f³cos⁶α.
    const TrapDouble k1 = f * (-0.25) * (f + 1 + f * f);
    const TrapDouble k2 = f * 0.1875 * f * (2.25 * f + 1);
    const TrapDouble k3 = f * (-0.1953125) * f * f;

    // Fixed point of sin α = c / K(cos²α). The K kept is that of the last
    // pass, computed from α before its final update.
    TrapDouble k = 1;
    for (int n = 1;; ++n) {
        const TrapDouble cosAlpha = cos(alpha);
        const TrapDouble cos2 = cosAlpha * cosAlpha;
        const TrapDouble cos4 = cos2 * cos2;
        const TrapDouble cos6 = cos4 * cos2;
        k = 1 + k1 * cos2 + k2 * cos4 + k3 * cos6;
        const TrapDouble alphaNew = arcSin(c / k);
        const bool settled = abs(alphaNew - alpha) < 5e-13 || n > 6;
        alpha = alphaNew;
        if (settled) break;
    }

    const TrapDouble alpha1 = d >= 0 ? alpha : kTwoPi - alpha;
    const TrapDouble alpha2 = kTwoPi - alpha1;

    // Distance series in u² = e′²cos²α (Helmert): the factor of b·σ,
    // 1 + u²/4 − 3u⁴/64 + 5u⁶/256 − 175u⁸/16384.
    const TrapDouble ep2 = e2 / (1 - e2);
    const TrapDouble cosAlpha1 = cos(alpha1);
    const TrapDouble u2 = ep2 * (cosAlpha1 * cosAlpha1);
    const TrapDouble u4 = u2 * u2;
    const TrapDouble u6 = u4 * u2;
    const TrapDouble u8 = u6 * u2;
    const TrapDouble g = 1 + 0.25 * u2 - 0.046875 * u4 + 0.01953125 * u6 - 0.01068115234375 * u8;

    // The geodesic spans σ = π on the auxiliary sphere, length b·π·G, while its
    // longitude falls short of π by f·π·|sin α|·K; so with |d| = π − f·π·|sin α|·K
    // the shortfall a·|d| − b·π·G is a·π·(1 − f·|sin α|·K − G·(1 − f)).
    const TrapDouble delta = a * kPi * (1 - f * abs(sin(alpha1)) * k - g * (1 - f));
    return TAntipodalResult{alpha1.value(), alpha2.value(), delta.value()};
}

}  // namespace vorkelan
