// Captions of the main window that depend on the caption language and on the
// length unit, and the settling of the two list texts. No Qt: the window and
// the command line both use this.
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

// The two list texts after settling, and the format and unit they name.
struct UnitSettlement {
    std::string ComboBoxDegText;
    std::string ComboBoxUnitText;
    TUnitState Units;
};

// Looks each list text up among its entries (whole text, letter case ignored);
// a text matching none becomes the first entry.
UnitSettlement SettleUnits(std::string_view comboBoxDegText, std::string_view comboBoxUnitText);

// The captions that carry the length unit. The height caption names the unit
// heights are typed in: "(m)" whenever units.HeightsInMetres.
struct UnitCaptions {
    std::string LabelAlt, LabelElliDist, LabelM2MDist, LabelDiff;
    std::optional<std::string> LabelLen;  // rewritten in Japanese only
};
UnitCaptions UnitCaptionsFor(const TUnitState& units, TUiLanguage language);

}  // namespace vorkelan
