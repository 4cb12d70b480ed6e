// One calculation: the six station texts and the unit choice in, the nine
// results (texts and values) and, for a caller that reads it, the report out.
// The window copies the texts into its boxes; the command line writes them,
// or the values, as CSV.
//
// Two computations run one after the other, each guarded on its own:
//  - the three-dimensional inverse fills the mark-to-mark column (straight
//    line between the marks, azimuths of the ellipsoidal line);
//  - the iterative ellipsoidal inverse on the height-raised ellipsoid fills
//    the ellipsoidal column and the differences against the first column.
// A computation that fails empties all nine boxes and the next one still runs.
#pragma once

#include <string>

#include "calc/report.h"
#include "calc/results.h"
#include "text/station_texts.h"
#include "text/units.h"

namespace vorkelan {

// What the window keeps between calculations: the report text of the latest
// one, whose line strings are reused by the next.
struct CalcState {
    ReportText report;
};

// Everything the window hands over for one press of Calc.
struct CalcInput {
    StationTexts stations;
    std::string ComboBoxDegText{kDefaultAngleFormatText};
    std::string ComboBoxUnitText{kDefaultLengthUnitText};
};

struct CalcOutput : CalcResults {
    UnitSettlement settled;  // the settled list texts and the unit state
};

// The window's calculation: settles the two list texts, then calculates with
// the report. state.report is emptied and refilled.
CalcOutput Calculate(const CalcInput& input, CalcState& state);

// What a calculation writes besides the nine values.
struct CalcWanted {
    bool texts = true;              // the nine texts (else they stay empty)
    ReportText* report = nullptr;  // emptied and refilled when given
};

// The two stations as numbers: latitudes and longitudes in degrees,
// ellipsoidal heights in metres.
struct StationValues {
    double lat1, lon1, h1;
    double lat2, lon2, h2;
};

// The calculation from stations already read or converted: the nine results
// are those of texts that read as these values, bit for bit. A latitude or
// longitude that is not a number leaves nine empty boxes, as an unreadable
// text does.
void Calculate(const StationValues& stations, const UnitState& units, CalcResults& results,
               const CalcWanted& wanted = {});

// The calculation with the unit already settled, for callers that run many
// pairs with one format and unit (the command line). Heights are read in
// metres when units.heightsInMetres, else in the unit in force. Writes into
// results, whose strings keep their buffers from one call to the next.
void Calculate(const StationTexts& stations, const UnitState& units, CalcResults& results,
               const CalcWanted& wanted = {});

}  // namespace vorkelan
