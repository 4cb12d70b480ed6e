// Captions of the main window that depend on the caption language and on the
// length unit, and the settling of the two list texts. No Qt: the window and
// the command line both use this.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/units.h"

namespace vorkelan {

enum class TUiLanguage { English, Japanese };

// The nine captions that depend on the language only.
struct LanguageCaptions {
    std::string_view LabelLat, LabelLon, LabelFirstSt, LabelSecondSt, LabelLen,
        LabelForwardAzi, LabelBackAzi, LabelDegForm, LabelDistUnit;
};
const LanguageCaptions& ApplyLanguageCaptions(TUiLanguage language);

// What UpdateUnitCaptions settles from the two list texts.
struct UnitSettlement {
    std::string ComboBoxDegText;   // the list text after settling
    std::string ComboBoxUnitText;
    TUnitState Units;
    std::string LabelAlt, LabelElliDist, LabelM2MDist, LabelDiff;
    std::optional<std::string> LabelLen;  // rewritten in Japanese only
};

// Looks each list text up among its entries (whole text, letter case ignored);
// a text matching none becomes the first entry. Then derives the unit state
// and the unit captions for the language.
UnitSettlement UpdateUnitCaptions(std::string_view comboBoxDegText, std::string_view comboBoxUnitText,
                                  TUiLanguage language);

}  // namespace vorkelan
