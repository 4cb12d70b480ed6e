#include "geodesy/meridian_arc.h"

#include "geodesy/trapping_double.h"

namespace vorkelan {
namespace {

// An arc that starts within this of the equator and ends within this of a
// pole spans whole periods of every sine term (radians).
constexpr double kEquatorToPoleTolerance = 5e-15;
constexpr double kNearPoleLow = 1.5707963267948915;   // π/2 − 5e-15
constexpr double kNearPoleHigh = 1.5707963267949017;  // π/2 + 5e-15

// Binomial coefficients of (1 − e² sin²φ)^(−3/2), each exact in binary.
constexpr double kBinomial1 = 3.0 / 4;           // 0.75
constexpr double kBinomial2 = 15.0 / 64;         // 0.234375
constexpr double kBinomial3 = 35.0 / 512;        // 0.068359375
constexpr double kBinomial4 = 315.0 / 16384;     // 0.01922607421875
constexpr double kBinomial5 = 693.0 / 131072;    // 0.00528717041015625

}  // namespace

double MeridianArc(const TEllipsoid& ellipsoid, double phi1In, double phi2In)
{
    const TrapDouble a = ellipsoid.a, e2 = ellipsoid.e2, phi1 = phi1In, phi2 = phi2In;

    // An arc from the equator to a pole spans whole periods of every sine term,
    // so the periodic part vanishes; it is skipped rather than summed to a few
    // units of rounding. Only equator-to-pole qualifies, not pole-to-equator.
    const TrapDouble absPhi2 = abs(phi2);
    const bool equatorToPole =
        absPhi2 > kNearPoleLow && absPhi2 < kNearPoleHigh && abs(phi1) <= kEquatorToPoleTolerance;

    // The binomial coefficients times the powers of e².
    const TrapDouble c1 = kBinomial1 * e2;
    const TrapDouble c2 = kBinomial2 * (e2 * e2);
    const TrapDouble c3 = kBinomial3 * (e2 * e2 * e2);
    const TrapDouble c4 = kBinomial4 * (e2 * e2 * e2 * e2);
    const TrapDouble c5 = kBinomial5 * (e2 * e2 * e2 * e2 * e2);

    // Integrating term by term: bigA is the secular term, bigB … bigF the
    // amplitudes of sin 2φ … sin 10φ.
    const TrapDouble bigA = c1 + 1 + 3 * c2 + 10 * c3 + 35 * c4 + 126 * c5;

    TrapDouble periodic = 0;
    if (!equatorToPole) {
        const TrapDouble bigB = c1 + 4 * c2 + 15 * c3 + 56 * c4 + 210 * c5;
        const TrapDouble bigC = c2 + 6 * c3 + 28 * c4 + 120 * c5;
        const TrapDouble bigD = c3 + 8 * c4 + 45 * c5;
        const TrapDouble bigE = c4 + 10 * c5;
        const TrapDouble bigF = c5;
        periodic = -(sin(2 * phi2) - sin(2 * phi1)) * bigB / 2 + (sin(4 * phi2) - sin(4 * phi1)) * bigC / 4 -
                   (sin(6 * phi2) - sin(6 * phi1)) * bigD / 6 + (sin(8 * phi2) - sin(8 * phi1)) * bigE / 8 -
                   (sin(10 * phi2) - sin(10 * phi1)) * bigF / 10;
    }
    const TrapDouble s = (1 - e2) * a * ((phi2 - phi1) * bigA + periodic);
    return s.value();
}

}  // namespace vorkelan
