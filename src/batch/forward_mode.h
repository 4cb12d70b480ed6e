// The batch modes of the two forward calculations: from an origin, an
// azimuth and a distance to the other point.
//
//  - Along the ellipsoid: records lat1,lon1,h1,azimuth,distance,h2 (the
//    distance in the sense of the window's ellipsoidal column); the output
//    adds lat2,lon2,back_azimuth.
//  - In space: records lat1,lon1,h1,azimuth,zenith,distance (zenith distance
//    from the origin's ellipsoid normal, slope distance); the output adds
//    lat2,lon2,h2.
//
// Each output line repeats the six input fields. A record that cannot be
// computed gets empty results and a message naming the column, its text and
// the reason. A first record whose first field is "lat1" (blanks and letter
// case aside) is a header and is skipped.
#pragma once

#include "batch/batch.h"
#include "batch/station_setup.h"
#include "calc/calculation_kind.h"
#include "text/units.h"

namespace vorkelan::batch {

// kind: ForwardOnEllipsoid or ForwardInSpace. raw: the results as shortest
// round-trip numbers (degrees, metres) in place of the texts in the angle
// format and unit in force. With setup.geoid the heights are above that
// geoid (h2 in space too), and the output adds geoid_model, the model's
// file name; a station without a geoid height leaves its record's results
// empty with a message naming the point.
BatchMode ForwardBatchMode(CalculationKind kind, const UnitState& units, bool raw, const StationSetup& setup = {});

}  // namespace vorkelan::batch
