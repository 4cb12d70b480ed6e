// Iterative ellipsoidal inverse on an ellipsoid raised by the stations' mean
// height (Vincenty's iteration on the auxiliary sphere, distance written with
// Helmert's expansion parameter k1).
#pragma once

#include "geodesy/calc_state.h"

namespace vorkelan {

// Latitudes and longitudes in degrees (north and east positive), heights in
// metres. Returns sqrt(s² + (h1 − h2)²) with s the geodesic distance on the
// raised ellipsoid, or NaN when the iteration does not settle. Sets
// state.LastForwardAzimuth / LastBackAzimuth (degrees) and appends its
// "GetLength2 iter=" line to state.Report (not for coincident stations).
// Throws ComputationFailure where trapping arithmetic would fault (a NaN
// coordinate, an overflowing conversion), before it writes anything.
double GetLength2(double lat1, double lon1, double lat2, double lon2, double h1, double h2,
                  TCalcState& state);

}  // namespace vorkelan
