// Inverse problem on the reference ellipsoid after Helmert and Rainsford:
// the longitude on the auxiliary sphere is iterated with a series in the
// flattening, the distance is a series in u² = e′²cos²α, both to the fourth
// power. Stations on one meridian take the meridian arc; stations near the
// equator and nearly antipodal take the closed antipodal solution.
#pragma once

#include "geodesy/calc_state.h"
#include "geodesy/ellipsoid.h"

namespace vorkelan {

struct TGpnhriResult {
    double forwardAzimuth;  // α1 at the first station, radians in [0, 2π]
    double backAzimuth;     // at the second station toward the first, radians in [0, 2π]
    double distanceM;       // ellipsoidal distance, metres, never negative
};

// Latitudes and longitudes in radians; both longitudes in [0, 2π). Appends
// "gpnhri Count=<passes>" (general case) or the shortcut line (nearly
// antipodal case) to report; nothing on one meridian. A line that does not
// settle yields the values of the 21st pass. Throws ComputationFailure where
// trapping arithmetic would fault (sin σ = 0, for one), except in the two
// tangent divisions of the azimuths, whose fault gives the tangent 2e14.
TGpnhriResult gpnhri(const TEllipsoid& ellipsoid, double phi1, double lambda1, double phi2, double lambda2,
                     TReportText& report);

}  // namespace vorkelan
