// The batch mode of the calculator's own calculation: each CSV record holds
// the six station texts lat1,lon1,h1,lat2,lon2,h2 as they would be typed into
// the window, and becomes the nine results the window shows (as texts or as
// numbers) or the report text.
#pragma once

#include "batch/batch.h"
#include "batch/station_setup.h"
#include "calc/calculation_kind.h"
#include "text/units.h"

namespace vorkelan::batch {

enum class OutputMode {
    Texts,   // CSV with the result texts as the window shows them
    Raw,     // CSV with the results as shortest round-trip numbers
    Report,  // the report text of every calculation
};

// Texts and Raw write a header line and, per record, the six input fields
// followed by the nine results; Report writes "# line N" and the report's
// lines. A first record whose first field is "lat1" (blanks and letter case
// aside) is a header and is skipped.
BatchMode InverseBatchMode(const UnitState& units, OutputMode output);

// The same between stations as surveyors hold them. kind: Inverse (records
// as above, heights above setup.geoid) or InverseFromPlane (records
// x1,y1,h1,x2,y2,h2, or easting1,northing1,h1,easting2,northing2,h2 for a
// system that writes easting first, in setup.system). The nine results are
// followed, for InverseFromPlane, by grid_distance, grid_bearing and
// line_scale_factor, and where heights are above the geoid by geoid_model,
// the geoid model's file name. A first record whose first field is the first
// column's name in either spelling is a header. A station that cannot be
// converted, or has no geoid height, leaves its record's results empty with
// a message naming the column or the point. Report adds the geoid's and
// the grid line's lines to each report.
BatchMode InverseBatchMode(CalculationKind kind, const StationSetup& setup, const UnitState& units, OutputMode output);

}  // namespace vorkelan::batch
