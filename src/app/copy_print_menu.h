// What the items of the main window's copy/print menu act on: the result
// summary built from the window as the user sees it, and the window's
// printer, dialog and hint switch for printing and capture.
#pragma once

#include <QString>

#include <functional>

#include "app/print_sub.h"
#include "window_text/result_text.h"
#include "platform/locale_id.h"

class QWidget;

namespace vorkelan {

class TFormMain;

// The captions and box texts the summary repeats, as they stand now.
ResultTextSource ResultTextSourceOf(const TFormMain& form);

// The 21-line summary (CR LF after every line), its azimuth block in the
// language of localeId.
QString ResultTextOf(const TFormMain& form, LCID localeId);

// The main window as printing and capture see it.
PrintHost PrintHostOf(TFormMain& form);

// Runs a print or capture command; a printer that fails is reported in an
// error box over window, after the command has put back what it changed.
void RunPrintCommand(QWidget* window, const std::function<void()>& command);

}  // namespace vorkelan
