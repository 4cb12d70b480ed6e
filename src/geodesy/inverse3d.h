// Three-dimensional inverse: the straight mark-to-mark line between two
// stations (the chord, heights included), the ellipsoidal line between their
// footpoints, the differences in the Earth-centred and the local frame, and
// the zenith distances of the chord. Notation as in geodesy/ellipsoid.h.
#pragma once

#include <cstdint>

#include "geodesy/ellipsoid.h"
#include "geodesy/gpnhri.h"

namespace vorkelan {

struct Inverse3DResult {
    // How far the computation got, in the order of its steps. A computation
    // that meets an arithmetic fault stops there; what it had found by then
    // stays in the result. The stations' coordinates are turned back into
    // degrees one by one after everything else, since that can overflow for
    // an enormous radian value; the check value comes last.
    enum class Reached : std::uint8_t {
        Nothing,          // faulted before the chord was known (see ellipsoidal.reached)
        Chord,            // the chord, the differences, azimuths and zenith
        FirstLatitude,    // lat1Deg
        FirstLongitude,   // lon1Deg
        SecondLatitude,   // lat2Deg
        SecondLongitude,  // lon2Deg
        Done,             // distanceLessArcM
    };
    Reached reached = Reached::Nothing;

    GpnhriResult ellipsoidal;  // the line on the ellipsoid between the footpoints
    Cartesian first{}, second{};  // X/Y/Z of the marks
    double h1 = 0, h2 = 0;         // the heights as given

    // Azimuths of the ellipsoidal line in degrees, [0, 360]; both 0 for a line
    // shorter than 0.05 mm, whose direction means nothing.
    double forwardAzimuthDeg = 0, backAzimuthDeg = 0;
    double distanceM = 0;          // S, along the ellipsoid (from gpnhri)
    double heightDifferenceM = 0;  // dh = h2 − h1, snapped to zero below 0.5 µm
    double chordM = 0;             // D, mark to mark
    double dx = 0, dy = 0, dz = 0; // Earth-centred difference, snapped like dh
    double dn = 0, de = 0, du = 0; // the same in the first station's local frame, snapped

    // Zenith distances of the chord at the first station, from the ellipsoid
    // normal: only for chords below 289,682.5 m that are not nearly vertical.
    bool hasZenith = false;
    double zenithDeg = 0;          // ZD, straight line
    double apparentZenithDeg = 0;  // ZD less refraction with k = 1/7

    // The entered coordinates, back in degrees from their radians.
    double lat1Deg = 0, lon1Deg = 0, lat2Deg = 0, lon2Deg = 0;

    // S less the arc of the equator spanning the entered (unshifted)
    // longitudes: a check on the longitude handling.
    double distanceLessArcM = 0;
};

// Latitudes and longitudes in degrees, heights in metres; the angles become
// radians as (x·π)/180. Never throws: an arithmetic fault (a NaN coordinate,
// for one) ends the computation where trapping arithmetic would.
Inverse3DResult Inverse3D(double lat1, double lon1, double lat2, double lon2, double h1, double h2);

}  // namespace vorkelan
