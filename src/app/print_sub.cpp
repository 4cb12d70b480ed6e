#include "app/print_sub.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QWidget>

#include <string>
#include <utility>

#include "text/print_layout.h"

namespace vorkelan {
namespace {

// The printer and its surface font live exactly as long as the dialog that
// selects the printer; the holder comes first so it is built before the
// dialog that is handed its printer, and outlives it.
struct PrinterHolder {
    PrinterHolder() : heldPrinter(QPrinter::HighResolution), canvasFont(QApplication::font())
    {
        // A size in pixels would mean printer pixels: a few tenths of a mm.
        if (canvasFont.pointSizeF() <= 0) canvasFont.setPointSize(10);
    }
    QPrinter heldPrinter;
    QFont canvasFont;
};

class PrintDialog final : private PrinterHolder, public QPrintDialog {
public:
    explicit PrintDialog(QWidget* parent) : PrinterHolder(), QPrintDialog(&heldPrinter, parent)
    {
        // The jobs print everything they are given: no page ranges or selection.
        setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                   QAbstractPrintDialog::PrintCollateCopies);
    }
    QFont& CanvasFont() { return canvasFont; }
};

PrintDialog& PrintDialogOf(const PrintHost& host)
{
    if (!*host.PrintDialog1) *host.PrintDialog1 = new PrintDialog(host.Window);
    auto* dialog = dynamic_cast<PrintDialog*>(*host.PrintDialog1);
    if (!dialog) throw PrintFailure("The print dialog was made without its printer.");
    return *dialog;
}

// Shows PrintDialog1, or asks confirmPrinter in its place; true when a
// printer was confirmed.
bool ExecutePrintDialog(const PrintHost& host)
{
    PrintDialog& dialog = PrintDialogOf(host);
    if (host.confirmPrinter) return host.confirmPrinter(*dialog.QPrintDialog::printer());
    return dialog.exec() == QDialog::Accepted;
}

void BeginJob(QPainter& painter, QPrinter& printer, const char* title)
{
    printer.setDocName(QString::fromLatin1(title));
    if (!painter.begin(&printer))
        throw PrintFailure("The printer could not begin the job \"" + std::string(title) + "\".");
}

void EndJob(QPainter& painter)
{
    if (!painter.end()) throw PrintFailure("The printer could not finish the job.");
}

// Margins of the current job, from the printer's vertical resolution.
PrintMargins JobMargins(const QPrinter& printer)
{
    const QPoint offset = GetPrinterOffset(printer);
    return ComputePrintMargins(printer.logicalDpiY(), offset.x(), offset.y());
}

// Puts a value back when the scope ends, by whichever way it ends.
template <typename Restore>
class Finally {
public:
    explicit Finally(Restore restore) : restore_(std::move(restore)) {}
    ~Finally() { restore_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    Restore restore_;
};

void Settle(int waits, int ms)
{
    for (int i = 0; i < waits; ++i) {
        QThread::msleep(ms);
        QCoreApplication::processEvents();
    }
}

void PrintImage(QPrinter& printer, const QImage& bitmap)
{
    QPainter painter;
    BeginJob(painter, printer, kImageJobTitle);
    const PrintMargins margins = JobMargins(printer);
    StretchDrawDIB(painter, ImageTargetRect(margins, bitmap.width(), bitmap.height()), bitmap);
    EndJob(painter);
}

}  // namespace

QPrinter& PrinterOf(const PrintHost& host) { return *PrintDialogOf(host).QPrintDialog::printer(); }

QFont& PrinterCanvasFont(const PrintHost& host) { return PrintDialogOf(host).CanvasFont(); }

QPoint GetPrinterOffset(const QPrinter& printer)
{
    // The painter's origin is the printable area's corner, unless the
    // printer was told to draw on the full page.
    if (printer.fullPage()) return {0, 0};
    const QRectF paintable = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    return (paintable.topLeft() - paper.topLeft()).toPoint();
}

void PrintText(const PrintHost& host, const QString& text)
{
    if (text.isEmpty()) return;
    if (!ExecutePrintDialog(host)) return;

    QPrinter& printer = PrinterOf(host);
    QFont& canvasFont = PrinterCanvasFont(host);
    QPainter painter;
    BeginJob(painter, printer, kTextJobTitle);  // the painter ends the job if anything below throws

    const QFont remembered = canvasFont;
    Finally restoreFont([&] { canvasFont = remembered; });

    const PrintMargins margins = JobMargins(printer);
    canvasFont.setFamilies(host.Window->font().families());
    canvasFont.setFamily(host.Window->font().family());
    painter.setFont(canvasFont);

    // The layout measures from the margins, so everything moves by them.
    // What lies right of and below that point within the printable area is
    // what the text may use: nothing is laid out past the paper's
    // printable edge.
    painter.translate(margins.left, margins.top);
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QFontMetrics fm = painter.fontMetrics();
    const PrintFontMetrics metrics{
        fm.lineSpacing(), fm.averageCharWidth(),
        [&fm](std::string_view run) { return fm.horizontalAdvance(QString::fromUtf8(run.data(), run.size())); }};
    // The text, then one line end, as a line-oriented text device writes it.
    const std::string utf8 = (text + QStringLiteral("\r\n")).toStdString();
    const PrintLayout layout =
        LayoutPrintText(utf8, metrics, page.width() - margins.left, page.height() - margins.top);

    int page_no = 0;
    for (const PrintRun& run : layout.runs) {
        for (; page_no < run.page; ++page_no)
            if (!printer.newPage()) throw PrintFailure("The printer could not begin a new page.");
        // Runs are placed by the top of their line; text is drawn on its baseline.
        painter.drawText(QPoint(run.x, run.y + fm.ascent()), QString::fromStdString(run.text));
    }
    for (; page_no + 1 < layout.pageCount; ++page_no)
        if (!printer.newPage()) throw PrintFailure("The printer could not begin a new page.");
    EndJob(painter);
}

QImage PressAltPrintScreen(QWidget* window)
{
    // The window renders its own pixels: what lies off the screen or under
    // another window comes out as the window draws it. The frame belongs to
    // the window manager, and no platform here hands it over without reading
    // the screen (which would bring in whatever covers the window), so the
    // image is the window's inside: the menu bar and the client area.
    const QImage image = window->grab().toImage();
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
    QCoreApplication::processEvents();
    return image;
}

void StretchDrawDIB(QPainter& surface, const PrintRect& rect, const QImage& bitmap)
{
    // Nearest pixel, no blending: the window's hard edges stay hard.
    const bool smooth = surface.testRenderHint(QPainter::SmoothPixmapTransform);
    surface.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Finally restoreMode([&] { surface.setRenderHint(QPainter::SmoothPixmapTransform, smooth); });
    surface.drawImage(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), bitmap,
                      bitmap.rect());
}

void CaptureForm(const PrintHost& host, bool copyOnly)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool busy = true;
    const auto endBusy = [&busy] {
        if (busy) QApplication::restoreOverrideCursor();
        busy = false;
    };
    const bool hints = host.ShowHint();
    if (hints) host.SetShowHint(false);
    QImage bitmap;
    Finally restore([&] {
        endBusy();
        bitmap = QImage();
        host.SetShowHint(hints);
    });

    Settle(CaptureSettleCount, kCaptureSettleMs);
    bitmap = PressAltPrintScreen(host.Window);
    // The wait is over: the user answers the print dialog and any message
    // with the normal arrow.
    endBusy();
    if (copyOnly) return;  // the image stays on the clipboard for the user
    if (!ExecutePrintDialog(host)) return;

    // The image printed is the one this capture took, never an older one
    // that happens to be on the clipboard.
    if (bitmap.isNull()) {
        bitmap = PressAltPrintScreen(host.Window);
        Settle(1, 2 * kCaptureSettleMs);
    }
    if (bitmap.isNull()) {
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Capture error!!"), QMessageBox::Ok,
                        host.Window);
        box.exec();
        return;
    }
    PrintImage(PrinterOf(host), bitmap);
}

}  // namespace vorkelan
