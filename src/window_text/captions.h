// Texts of the main window in the two caption languages: the captions that
// depend on the language and on the length unit, its menu bar and its About
// box. No Qt: the window copies these into its widgets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/ui_language.h"
#include "text/units.h"

namespace vorkelan {

// The nine captions that depend on the language only.
struct LanguageCaptions {
    std::string_view LabelLat, LabelLon, LabelFirstSt, LabelSecondSt, LabelLen,
        LabelForwardAzi, LabelBackAzi, LabelDegForm, LabelDistUnit;
};
const LanguageCaptions& LanguageCaptionsFor(TUiLanguage language);

// The captions that carry the length unit. The height caption names the unit
// heights are typed in: "(m)" whenever units.heightsInMetres.
struct UnitCaptions {
    std::string LabelAlt, LabelElliDist, LabelM2MDist, LabelDiff;
    std::optional<std::string> LabelLen;  // rewritten in Japanese only
};
UnitCaptions UnitCaptionsFor(const UnitState& units, TUiLanguage language);

// The two halves of LabelAlt: the word ("Altitude", "標 高") and the unit
// heights are typed in ("(m)" wherever heights are in metres).
std::string_view AltitudeStem(TUiLanguage language);
std::string_view HeightUnitSuffix(const UnitState& units);

// The menu bar: each menu's title, then its entries. "&" marks the letter
// that opens the entry with Alt; "…" ends an entry that opens a window.
struct MenuCaptions {
    std::string_view file, calculateCsvFile, exit;
    std::string_view view, report;
    std::string_view calculation, forwardOnEllipsoid, forwardInSpace, planeCoordinates;
    std::string_view help, about;
};
const MenuCaptions& MenuCaptionsFor(TUiLanguage language);

// The About box: its title, the heading (program and version) and the lines
// beneath it, which end by naming the licence. The box shows the licence's
// own text below them, as it stands in LICENSE.
struct AboutTexts {
    std::string title, heading, body;
};
// versionText as the caption shows it, "Ver 1.00".
AboutTexts AboutTextsFor(TUiLanguage language, std::string_view versionText);

}  // namespace vorkelan
