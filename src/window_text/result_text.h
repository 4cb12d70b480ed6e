// The result summary that the copy/print menu puts on the clipboard or on
// paper: the inputs and the nine results of the main window, 21 lines, each
// ending in CR LF. Built from the captions and box texts as they stand, so it
// shows what the user sees, also when an input was edited after the last
// calculation.
#pragma once

#include <array>
#include <string>

#include "calc/results.h"
#include "text/station_texts.h"
#include "text/ui_language.h"

namespace vorkelan {

// Captions of the main window's labels and texts of its edit boxes, UTF-8,
// exactly as shown.
struct ResultTextSource {
    std::string LabelFirstSt, LabelSecondSt, LabelLat, LabelLon, LabelAlt;
    std::string LabelLen, LabelElliDist, LabelM2MDist, LabelDiff;
    std::string LabelForwardAzi, LabelBackAzi;
    StationTexts stations;
    std::array<std::string, kResultCount> results;  // the nine boxes in column order

    const std::string& Result(ResultBox box) const { return results[static_cast<std::size_t>(box)]; }
};

// Only the three distances are trimmed (their boxes right-align them). The
// azimuth block is in azimuthLanguage, the language of the user's locale
// (Japanese exactly for the locale identifier 1041), whatever language the
// captions are in; the caller asks the locale afresh for every summary.
std::string BuildResultText(const ResultTextSource& w, TUiLanguage azimuthLanguage);

}  // namespace vorkelan
