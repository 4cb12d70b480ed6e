// A line between two stations given in one plane coordinate system: its
// grid distance and grid bearing, from the plane coordinates alone, and its
// line scale factor, grid distance over ellipsoidal distance.
#pragma once

#include "projection/plane_projection.h"

namespace vorkelan::projection {

struct PlaneLine {
    double gridDistanceM;    // straight on the plane
    double gridBearingDeg;   // clockwise from grid north, in [0°, 360°); 0 for coincident stations
    double lineScaleFactor;  // not-a-number where the system is not conformal
};

// The line from one station to the other. Throws ComputationFailure when
// either station or the line's midpoint cannot be converted.
PlaneLine SolvePlaneLine(PlaneProjection& projection, const GridPoint& from, const GridPoint& to);

// The same where the point scale factors at the two stations, kFrom and kTo,
// are known already (Factors at each station's Inverse): only the midpoint
// is converted.
PlaneLine SolvePlaneLine(PlaneProjection& projection, const GridPoint& from, double kFrom, const GridPoint& to,
                         double kTo);

// Simpson's rule for the mean of the point scale factor along a line, from
// its values at the two ends and at the midpoint: (k1 + 4 km + k2) / 6.
double LineScaleFactor(double kFrom, double kMid, double kTo);

}  // namespace vorkelan::projection
