// Texts of the main window's menu bar, of its About box and of the two
// forward windows, in the two caption languages. No Qt: the windows copy
// these into their widgets.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "text/ui_language.h"
#include "text/units.h"

namespace vorkelan {

// The menu bar: each menu's title, then its entries. "&" marks the letter
// that opens the entry with Alt; "…" ends an entry that opens a window.
struct MenuCaptions {
    std::string_view File, CalculateCsvFile, Exit;
    std::string_view View, Report;
    std::string_view Calculation, ForwardOnEllipsoid, ForwardInSpace;
    std::string_view Help, About;
};
const MenuCaptions& MenuCaptionsFor(TUiLanguage language);

// The About box: its title, the heading (program and version) and the lines
// beneath it, which end by naming the licence. The box shows the licence's
// own text below them, as it stands in LICENSE.
struct AboutTexts {
    std::string Title, Heading, Body;
};
// versionText as the caption shows it, "Ver 1.00".
AboutTexts AboutTextsFor(TUiLanguage language, std::string_view versionText);

// The two forward calculations, each in a window of its own.
enum class ForwardMode { OnEllipsoid, InSpace };

// A forward window's boxes stand in a grid of three rows (origin, line,
// destination) and three columns, as the main window's station boxes do.
inline constexpr std::size_t kForwardRows = 3;
inline constexpr std::size_t kForwardColumns = 3;
inline constexpr std::size_t kForwardCells = kForwardRows * kForwardColumns;

// The captions of a forward window for a mode, a unit and a language: its
// title, the row captions and the caption over each box, row by row.
//  - Along the ellipsoid: origin latitude, longitude, altitude; forward
//    azimuth, ellipsoidal distance S, back azimuth; destination latitude,
//    longitude, altitude.
//  - In space: origin latitude, longitude, altitude; azimuth, zenith
//    distance, sight (slope) distance D; destination latitude, longitude,
//    altitude.
// The altitude captions name the unit heights are typed in, the distance
// captions the unit in force, as the main window's captions do.
struct ForwardCaptions {
    std::string Title;
    std::array<std::string, kForwardRows> Rows;
    std::array<std::string, kForwardCells> Cells;
    std::string LabelDegForm, LabelDistUnit;  // over the two lists
};
ForwardCaptions ForwardCaptionsFor(ForwardMode mode, const TUnitState& units, TUiLanguage language);

}  // namespace vorkelan
