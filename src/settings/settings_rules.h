// Small rules of loading the settings that need no window: the caption
// language, the upgrade of files from old versions, and the scaling of the
// report window's font size to the screen's pixel density.
#pragma once

#include <string_view>

#include "platform/locale_id.h"
#include "text/ui_language.h"

namespace vorkelan {

// Japanese captions exactly for locale 1041 (Japanese, Japan).
TUiLanguage UiLanguageFromLcid(LCID lcid);

// number * numerator / denominator with a 64-bit intermediate, rounded to
// the nearest integer, halves away from zero (for positive results: half
// upward, 9.6 -> 10, 2.5 -> 3; -2.5 -> -3). -1 when denominator is 0 or the
// result lies outside -2147483647 .. 2147483647, as the system's MulDiv.
int MulDiv(int number, int numerator, int denominator);

// Points of the report window's font for a font of fontSizePt points on a
// screen of logicalDpiX pixels per inch: MulDiv(fontSizePt, 96, dpi)
// (9 at 96 -> 9, 12 at 120 -> 10, 9 at 144 -> 6).
int ReportFontSize(int fontSizePt, int logicalDpiX);

// Ordinal order of two texts as UTF-16 code units: no locale rules, no case
// folding, a proper prefix sorts first ("Ver 10.00" < "Ver 2.00" because
// "1" < "2"). For the ASCII version texts this is plain byte order; other
// texts are compared exactly as their UTF-16 forms would be.
bool VersionTextLess(std::string_view a, std::string_view b);

// The upgrade step: key Deg_Char is deleted when the stored version is less
// than both the running one and "Ver 2.00". An empty stored version is less
// than both; a missing key reads as the running version and deletes nothing.
bool ShouldDeleteDegChar(std::string_view storedVersion, std::string_view versionText);

}  // namespace vorkelan
