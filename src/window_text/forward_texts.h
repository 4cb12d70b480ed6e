// Texts of the two forward windows: their captions in the two caption
// languages and the summary their Copy text command puts on the clipboard;
// the line they give the main window to compute is in hand_over.h. No Qt:
// the windows copy these into their widgets.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/calculation_kind.h"
#include "text/ui_language.h"
#include "text/units.h"
#include "window_text/hand_over.h"

namespace vorkelan {

// A forward window's boxes stand in a grid of three rows (origin, line,
// destination) and three columns, as the main window's station boxes do.
inline constexpr std::size_t kForwardRows = 3;
inline constexpr std::size_t kForwardColumns = 3;
inline constexpr std::size_t kForwardCells = kForwardRows * kForwardColumns;

// The captions of a forward window for its calculation (ForwardOnEllipsoid
// or ForwardInSpace), a unit and a language: its title, the row captions and
// the caption over each box, row by row.
//  - Along the ellipsoid: origin latitude, longitude, altitude; forward
//    azimuth, ellipsoidal distance S, back azimuth; destination latitude,
//    longitude, altitude.
//  - In space: origin latitude, longitude, altitude; azimuth, zenith
//    distance, sight (slope) distance D; destination latitude, longitude,
//    altitude.
// The altitude captions name the unit heights are typed in, the distance
// captions the unit in force, as the main window's captions do.
struct ForwardCaptions {
    std::string title;
    std::array<std::string, kForwardRows> rows;
    std::array<std::string, kForwardCells> cells;
    std::string LabelDegForm, LabelDistUnit;  // over the two lists
};
ForwardCaptions ForwardCaptionsFor(CalculationKind kind, const UnitState& units, TUiLanguage language);

// One row of a forward window as its summary repeats it: the row caption,
// then the caption and text of each of its boxes, as shown.
struct ForwardSummaryRow {
    std::string caption;
    std::array<std::string, kForwardColumns> boxCaptions, boxTexts;
};

// The summary of window_text/box_summary.h.
std::string BuildForwardSummary(std::string_view title, const std::array<ForwardSummaryRow, kForwardRows>& rows);

}  // namespace vorkelan
