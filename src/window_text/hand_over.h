// The line a calculation window hands to the main window, which computes it
// there: both stations as the main window reads them, with nothing lost to
// the rounding of the texts a window shows.
#pragma once

#include <string>

#include "text/station_texts.h"
#include "text/units.h"

namespace vorkelan {

// The origin's angles as texts the main window reads (as typed, where the
// window read them as the main window does), the destination and both
// heights as numbers: latitudes and longitudes in degrees, ellipsoidal
// heights in metres.
struct StationHandOver {
    std::string lat1Text, lon1Text;
    double alt1M;
    double lat2Deg, lon2Deg;
    double alt2M;
};

// The main window's six box texts for line, for a main window whose unit in
// force is units: the destination in decimal degrees and the heights in the
// unit the main window reads heights in (metres, or feet, miles or nautical
// miles when that is the unit), each number the shortest text that reads
// back as the same double.
StationTexts MainWindowTexts(const StationHandOver& line, const UnitState& units);

// The shortest decimal text that reads back as x (the round-trip form of
// std::to_chars: "35.71006123456789", "-1e-05"), for numbers a window hands
// on in full.
std::string ShortestDecimalText(double x);

}  // namespace vorkelan
