// One calculation: the six input texts and the two list texts in, the nine
// result texts and the report out. The window copies these texts into its
// boxes; the command line writes them as CSV.
//
// Two computations run one after the other, each guarded on its own:
//  - the three-dimensional inverse fills the mark-to-mark column (straight
//    line between the marks, azimuths of the ellipsoidal line);
//  - the iterative ellipsoidal inverse on the height-raised ellipsoid fills
//    the ellipsoidal column and the differences against the first column.
// A computation that fails empties all nine boxes and the next one still runs.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "calc/captions.h"
#include "geodesy/calc_state.h"

namespace vorkelan {

struct CalcInput {
    std::string EditLat1, EditLon1, EditAlt1;
    std::string EditLat2, EditLon2, EditAlt2;
    std::string ComboBoxDegText = "dd mm ss.ssss";
    std::string ComboBoxUnitText = "meter";
    TUiLanguage UiLanguage = TUiLanguage::English;
};

// The nine result boxes and their values as numbers.
struct CalcResults {
    // Result boxes: ellipsoidal column, mark-to-mark column, differences.
    std::string EditDistb, EditDir12b, EditDir21b;
    std::string EditDist, EditDir12, EditDir21;
    std::string EditDistd, EditDir12d, EditDir21d;
    // The same results as numbers (distances in metres, azimuths in degrees);
    // NaN where the box is empty or shows " Out of range". Where short lines
    // take their ellipsoidal azimuths from the mark-to-mark column, so do
    // these values, and the azimuth differences are 0.
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double Distb = kNone, Dir12b = kNone, Dir21b = kNone;
    double Dist = kNone, Dir12 = kNone, Dir21 = kNone;
    double Distd = kNone, Dir12d = kNone, Dir21d = kNone;

    // True when every one of the nine boxes is empty.
    bool AllEmpty() const;
};

struct CalcOutput : CalcResults {
    UnitSettlement Settled;  // settled list texts, unit state, unit captions
};

// Runs the calculation. state.Report is emptied and refilled;
// state.LastForwardAzimuth / LastBackAzimuth are updated as the two
// computations leave them. Never throws a ComputationFailure: a failed block
// empties all nine boxes.
CalcOutput ButtonCalcClick(const CalcInput& input, TCalcState& state);

// The six input texts of one calculation, not owned.
struct StationTexts {
    std::string_view EditLat1, EditLon1, EditAlt1;
    std::string_view EditLat2, EditLon2, EditAlt2;
};

// The same calculation with the list texts already settled, for callers that
// run many pairs with one format and unit (the command line). Writes into
// results, whose strings keep their buffers from one call to the next.
void RunCalculation(const StationTexts& texts, const UnitSettlement& settled, TCalcState& state,
                    CalcResults& results);

}  // namespace vorkelan
