// One calculation: the six input texts and the two list texts in, the nine
// result texts and the report out. The window copies these texts into its
// boxes; the command line writes them as CSV.
#pragma once

#include <string>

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

struct CalcOutput {
    UnitSettlement Settled;  // settled list texts, unit state, unit captions
    // Result boxes: ellipsoidal column, mark-to-mark column, differences.
    std::string EditDistb, EditDir12b, EditDir21b;
    std::string EditDist, EditDir12, EditDir21;
    std::string EditDistd, EditDir12d, EditDir21d;
    // The same results as numbers (metres, degrees); NaN where the box is
    // empty or shows " Out of range".
    double Distb, Dir12b, Dir21b, Dist, Dir12, Dir21, Distd, Dir12d, Dir21d;
};

// Runs the calculation. state.Report is emptied and refilled;
// state.LastForwardAzimuth / LastBackAzimuth are updated as the two
// computations leave them. Never throws a ComputationFailure: a failed block
// empties all nine boxes.
CalcOutput ButtonCalcClick(const CalcInput& input, TCalcState& state);

}  // namespace vorkelan
