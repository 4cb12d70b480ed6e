// Printing and window capture for the main window's copy/print menu:
// a text printed 15 mm from the paper's left edge and 20 mm from its top
// edge, and an image of the main window put on the clipboard and, on
// request, printed at 0.24 mm per image pixel with the same margins.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <stdexcept>

#include "text/print_margins.h"

class QPainter;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace vorkelan {

// Number of 50 ms waits, each followed by processing pending events, before
// the window is captured: time for the closed pop-up menu's area to repaint.
inline constexpr int CaptureSettleCount = 8;
inline constexpr int kCaptureSettleMs = 50;

// Print-job titles as the print queue shows them.
inline constexpr const char* kTextJobTitle = "Vorkelan";
inline constexpr const char* kImageJobTitle = "Vorkelan_Image";

// What printing and capture need from the main window.
struct PrintHost {
    QWidget* Window = nullptr;  // typeface for text, parent of the dialog, window to capture
    // The window's printer selection dialog, made here on first use (a child
    // of Window, with the printer it selects).
    QPrintDialog** PrintDialog1 = nullptr;
    std::function<bool()> ShowHint;  // the window's tool-tip switch
    std::function<void(bool)> SetShowHint;
    // Asks for the printer of a job and answers whether the job goes ahead.
    // Empty: PrintDialog1 asks the user. Set, it answers in the dialog's
    // place with the printer the job would go to, which it may set up as
    // the user would in the dialog (tests print to a PDF file so).
    std::function<bool(QPrinter& printer)> confirmPrinter;
};

// The printer could not take the job (it cannot begin, or drawing failed).
// Thrown after everything changed for the job was put back.
class PrintFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints text (LF new line, CR ends a run, FF new page, tabs every eight
// average character widths, long runs wrapped) in the main window's typeface,
// once the printer was confirmed (see confirmPrinter). An empty text does
// nothing, not even ask. Throws PrintFailure.
void PrintText(const PrintHost& host, const QString& text);

// Captures the main window onto the clipboard; unless copyOnly, then asks
// for the printer and prints the image, or says "Capture error!!" when no image
// could be had. Shows the busy cursor while it waits for and takes the
// image (not while a dialog asks the user) and keeps tool-tips off until it
// ends; both are put back also on failure. Throws PrintFailure.
void CaptureForm(const PrintHost& host, bool copyOnly);

// Takes an image of window as the window itself draws it (its inside without
// the frame, also where it lies off the screen or under another window),
// puts it on the clipboard and processes pending events. Returns the image;
// null when none could be had, in which case the clipboard is left alone.
QImage PressAltPrintScreen(QWidget* window);

// Draws the whole bitmap stretched into rect on surface, pixel for pixel
// without smoothing.
void StretchDrawDIB(QPainter& surface, const PrintRect& rect, const QImage& bitmap);

// Offsets of the printer's printable area from the paper's left (x) and top
// (y) edges, in printer pixels; (0, 0) when the printer draws on the full
// page.
QPoint GetPrinterOffset(const QPrinter& printer);

// The printer behind the window's PrintDialog1, and the font of its drawing
// surface that every text job starts from (the job replaces its typeface by
// the main window's and puts it back afterwards). Both made on first use.
QPrinter& PrinterOf(const PrintHost& host);
QFont& PrinterCanvasFont(const PrintHost& host);

}  // namespace vorkelan
