// Inverse problem on the reference ellipsoid after Helmert and Rainsford:
// the longitude on the auxiliary sphere is iterated with a series in the
// flattening, the distance is a series in u² = e′²cos²α, both to the fourth
// power. Stations on one meridian take the meridian arc; stations near the
// equator and nearly antipodal take the closed antipodal solution.
// Notation as in geodesy/ellipsoid.h.
#pragma once

#include <cstdint>

#include "geodesy/ellipsoid.h"

namespace vorkelan {

// Which of the three solutions a line took.
enum class GpnhriBranch : std::uint8_t {
    Meridian,   // both stations on one meridian: the meridian arc
    Antipodal,  // near the equator and nearly antipodal: the closed solution
    Iteration,  // every other line: the Helmert–Rainsford iteration
};

struct GpnhriResult {
    // How far the solution got. A computation that meets an arithmetic fault
    // stops there; what it had found by then stays in the result.
    enum class Reached : std::uint8_t {
        Nothing,   // faulted before its branch was known to settle
        Iterated,  // the iteration ended (passes known), then faulted
        Done,      // every value below is set
    };
    Reached reached = Reached::Nothing;
    GpnhriBranch branch = GpnhriBranch::Meridian;
    int passes = 0;               // passes of the iteration (1 to 21)
    // False when the azimuths cannot be trusted: the iteration stopped at
    // its pass limit before λ settled (nearly antipodal lines off the
    // equator), so they are those of the last pass; or the closed antipodal
    // solution, which places both stations on the equator, was taken for a
    // station off it, where the geodesic's direction depends strongly on
    // the latitudes it leaves out (tens of degrees 0.3° off the equator).
    // The meridian arc always holds.
    bool settled = true;
    double forwardAzimuth = 0;    // α1 at the first station, radians in [0, 2π]
    double backAzimuth = 0;       // α2 at the second station toward the first, radians in [0, 2π]
    double distanceM = 0;         // ellipsoidal distance, never negative
};

// Latitudes and longitudes in radians; both longitudes in [0, 2π). A line that
// does not settle yields the values of the 21st pass. Never throws: an
// arithmetic fault (sin σ = 0, for one) ends the computation where trapping
// arithmetic would, except in the two tangent divisions of the azimuths,
// whose fault gives the tangent 2e14.
GpnhriResult gpnhri(const TEllipsoid& ellipsoid, double phi1, double lambda1, double phi2, double lambda2);

}  // namespace vorkelan
