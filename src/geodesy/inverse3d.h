// Three-dimensional inverse: the straight mark-to-mark line between two
// stations, the ellipsoidal line between their footpoints, and the report.
#pragma once

#include "geodesy/calc_state.h"
#include "text/units.h"

namespace vorkelan {

// Latitudes and longitudes in degrees, heights in metres. Returns the
// mark-to-mark distance in metres; leaves the azimuths of gpnhri (degrees) in
// state.LastForwardAzimuth / LastBackAzimuth and appends the report lines,
// angles written in angleFormat. Throws ComputationFailure where trapping
// arithmetic would fault; lines appended before that point stay.
double Inverse3D(double lat1, double lon1, double lat2, double lon2, double h1, double h2,
                 TAngleFormat angleFormat, TCalcState& state);

// The same on radians: Inverse3D converts its four angles as (x·π)/180 and
// hands everything on to this.
double Inverse3DCore(double phi1, double lambda1, double phi2, double lambda2, double h1, double h2,
                     TAngleFormat angleFormat, TCalcState& state);

}  // namespace vorkelan
