// What a forward window hands on: the summary its Copy text command puts on
// the clipboard, and the line it gives the main window to compute. No Qt.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/window_captions.h"
#include "text/station_texts.h"
#include "text/units.h"

namespace vorkelan {

// One row of a forward window as its summary repeats it: the row caption,
// then the caption and text of each of its boxes, as shown.
struct ForwardSummaryRow {
    std::string Caption;
    std::array<std::string, kForwardColumns> BoxCaptions, BoxTexts;
};

// In the style of the main window's result summary: the window's title, then
// for each row a line "caption:" and one line "  box caption= text" per box;
// every line ends in CR LF. Texts are taken as given except that blanks at
// their ends are dropped (result boxes right-align their lengths).
std::string BuildForwardSummary(std::string_view title, const std::array<ForwardSummaryRow, kForwardRows>& rows);

// A line from a forward window to the main window: the origin's angles as
// typed (the main window reads them as the forward calculation did), the
// destination and both heights as numbers, so that nothing is lost to the
// rounding of the result texts.
struct StationHandOver {
    std::string Lat1, Lon1;
    double Alt1M;
    double Lat2Deg, Lon2Deg;
    double Alt2M;
};

// The main window's six box texts for line, for a main window whose unit in
// force is units: the destination in decimal degrees and the heights in the
// unit the main window reads heights in (metres, or feet, miles or nautical
// miles when that is the unit), each number the shortest text that reads
// back as the same double.
StationTexts MainWindowTexts(const StationHandOver& line, const TUnitState& units);

}  // namespace vorkelan
