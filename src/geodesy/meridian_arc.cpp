#include "geodesy/meridian_arc.h"

#include "geodesy/trapping_double.h"

namespace vorkelan {

double MeridianArc(const TEllipsoid& ellipsoid, double phi1In, double phi2In)
{
    const TrapDouble e2 = ellipsoid.e2, phi1 = phi1In, phi2 = phi2In;

    // An arc from the equator to a pole spans whole periods of every sine term,
    // so the periodic part vanishes; it is skipped rather than summed to a few
    // units of rounding. Only equator-to-pole qualifies, not pole-to-equator.
    const TrapDouble absPhi2 = abs(phi2);
    const bool equatorToPole =
        absPhi2 > 1.5707963267948915 && absPhi2 < 1.5707963267949017 && abs(phi1) <= 5e-15;

    // Binomial coefficients of (1 − e² sin²φ)^(−3/2): 3/4, 15/64, 35/512,
    // 315/16384, 693/131072 times the powers of e².
    const TrapDouble c1 = 0.75 * e2;
    const TrapDouble c2 = 0.234375 * (e2 * e2);
    const TrapDouble c3 = 0.068359375 * (e2 * e2 * e2);
    const TrapDouble c4 = 0.01922607421875 * (e2 * e2 * e2 * e2);
    const TrapDouble c5 = 0.00528717041015625 * (e2 * e2 * e2 * e2 * e2);

    // Integrating term by term: A is the secular term, B…F the amplitudes of
    // sin 2φ … sin 10φ.
    const TrapDouble a = c1 + 1 + 3 * c2 + 10 * c3 + 35 * c4 + 126 * c5;

    TrapDouble periodic = 0;
    if (!equatorToPole) {
        const TrapDouble b = c1 + 4 * c2 + 15 * c3 + 56 * c4 + 210 * c5;
        const TrapDouble c = c2 + 6 * c3 + 28 * c4 + 120 * c5;
        const TrapDouble d = c3 + 8 * c4 + 45 * c5;
        const TrapDouble e = c4 + 10 * c5;
        const TrapDouble f = c5;
        periodic = -(sin(2 * phi2) - sin(2 * phi1)) * b / 2 + (sin(4 * phi2) - sin(4 * phi1)) * c / 4 -
                   (sin(6 * phi2) - sin(6 * phi1)) * d / 6 + (sin(8 * phi2) - sin(8 * phi1)) * e / 8 -
                   (sin(10 * phi2) - sin(10 * phi1)) * f / 10;
    }
    const TrapDouble s = (1 - e2) * kSemiMajorAxisM * ((phi2 - phi1) * a + periodic);
    return s.value();
}

}  // namespace vorkelan
