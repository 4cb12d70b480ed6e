// The batch mode of the calculator's own calculation: each CSV record holds
// the six station texts lat1,lon1,h1,lat2,lon2,h2 as they would be typed into
// the window, and becomes the nine results the window shows (as texts or as
// numbers) or the report text.
#pragma once

#include "batch/batch.h"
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

}  // namespace vorkelan::batch
