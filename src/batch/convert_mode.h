// The batch modes that convert single stations between latitude and
// longitude and a plane coordinate system.
//
//  - To the plane (ConvertToPlane): records lat,lon,h; the output adds the
//    plane coordinates x,y (easting,northing for a system that writes
//    easting first), convergence and scale_factor.
//  - From the plane (ConvertFromPlane): records x,y,h (or easting,northing,h);
//    the output adds lat,lon (as positions are written, one decimal finer
//    than azimuths), convergence and scale_factor.
//
// Plane coordinates are in the system's own unit. With heights above the
// geoid (setup.geoid) the output also adds geoid_height, N at the station,
// and geoid_model, the model's file name. Each output line repeats the
// three input fields. A record that cannot be converted gets empty results
// and a message naming the column and its text, or the point. A first record
// whose first field is the first column's name (either spelling) is a
// header and is skipped.
#pragma once

#include "batch/batch.h"
#include "batch/station_setup.h"
#include "calc/calculation_kind.h"
#include "text/units.h"

namespace vorkelan::batch {

// kind: ConvertToPlane or ConvertFromPlane; setup.system must be set. raw:
// the results as shortest round-trip numbers (degrees, the system's unit,
// metres) in place of texts.
BatchMode ConvertBatchMode(CalculationKind kind, const StationSetup& setup, const UnitState& units, bool raw);

}  // namespace vorkelan::batch
