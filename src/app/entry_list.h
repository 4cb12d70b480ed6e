// The angle-format and length-unit lists of the windows: drop-down lists of
// fixed entries whose text may also be typed. They follow the user as an
// editable list with completion should: a text that names an entry (typed
// in full, completed in place from its start, or picked from the drop-down)
// takes effect at once; a partial text that names no entry yet is left alone
// while the user types, and takes effect only when editing ends (Enter or
// leaving the list), when the window settles it to the first entry.
#pragma once

#include <QRect>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "text/units.h"

class QComboBox;
class QWidget;

namespace vorkelan {

// Makes such a list on parent, showing text. Typing completes in place,
// letter case ignored; typed text never becomes an entry. changed runs
// whenever the user's text takes effect as above.
QComboBox* MakeEntryList(QWidget* parent, const char* name, const QRect& geometry,
                         std::span<const std::string_view> entries, std::string_view text,
                         std::function<void()> changed);

// The length-unit list's entries, in list order.
std::span<const std::string_view> LengthUnitEntries();

// Writes text into the list as the program does: changed does not run.
void SetEntryListText(QComboBox* list, const std::string& text);

// Shows the text a settlement gave, unless the list's text already names
// that entry (letter case ignored: "METER" stays as typed).
void ShowSettledText(QComboBox* list, const std::string& settled);

// Settles the texts of an angle-format and a length-unit list (SettleUnits)
// and shows the settlement in them: the format and unit they name.
UnitState SettleUnitLists(QComboBox* angleFormats, QComboBox* lengthUnits);

// True when text names one of the list's entries, letter case ignored.
bool NamesEntry(const QComboBox& list, const QString& text);

// From now on changed never runs: for a window that is going, whose lists
// lose the focus while their children go.
void StopEntryList(QComboBox* list);

}  // namespace vorkelan
