// Capturing the main window: onto the clipboard, and printed to a PDF file
// at 0.24 mm per image pixel, 15 mm from the left and 20 mm from the top.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <optional>

#include "app/print_sub.h"
#include "print_pdf_probe.h"

using namespace vorkelan;
using namespace vorkelan::test;

class PrintCaptureTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QWidget window_;  // stands in for the main window
    QPrintDialog* dialog_ = nullptr;
    // The host reads and writes this flag through ShowHint and SetShowHint, and init resets it to
    // true before each test row.
    bool showHint_ = true;
    PrintHost host_;

    // What the print dialog saw when it was asked.
    int asked_ = 0;
    // Stays empty until the dialog callback runs, so a test can tell "never asked" from "asked
    // with hints off".
    std::optional<bool> hintsWhileAsked_;
    // Stays empty when no override cursor was set while the dialog was asked; a test compares it
    // with an empty optional to show the busy cursor had ended.
    std::optional<Qt::CursorShape> cursorWhileAsked_;

    // Replaces the host's printer confirmation with a recorder. It counts calls, notes the hint
    // flag and any override cursor at that moment, and points the printer at a PDF file so nothing
    // reaches a real printer. The returned confirm value decides whether printing goes on.
    void answerDialog(bool confirm, const QString& pdf = {})
    {
        // Captures confirm and pdf by copy, so the lambda stays valid after answerDialog returns.
        host_.confirmPrinter = [=, this](QPrinter& printer) {
            ++asked_;
            hintsWhileAsked_ = showHint_;
            if (const QCursor* c = QApplication::overrideCursor()) cursorWhileAsked_ = c->shape();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return confirm;
        };
    }

    // Puts text on the clipboard first, so any image found there later can only have come from the
    // capture.
    static void putTextOnClipboard() { QGuiApplication::clipboard()->setText("before the capture"); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // A black window, so its image is easy to find on the printed page.
        window_.setAutoFillBackground(true);
        QPalette p = window_.palette();
        p.setColor(QPalette::Window, Qt::black);
        window_.setPalette(p);
        window_.setFixedSize(200, 100);
        window_.show();
        // Waits for exposure so that grabbing the window has real pixels to read.
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
        host_.Window = &window_;
        host_.PrintDialog1 = &dialog_;
        // The getter and setter go straight to showHint_, so tests set and check the field
        // directly.
        host_.ShowHint = [this] { return showHint_; };
        host_.SetShowHint = [this](bool on) { showHint_ = on; };
    }
    // Runs before every test and data row, so what one dialog callback recorded never carries over
    // into the next.
    void init()
    {
        asked_ = 0;
        hintsWhileAsked_.reset();
        cursorWhileAsked_.reset();
        showHint_ = true;
    }

    void copyFormPutsTheWindowOnTheClipboard()
    {
        putTextOnClipboard();
        answerDialog(true, dir_.filePath("copy.pdf"));
        // With true the copy path is taken: the dialog callback must not run and no PDF may
        // appear.
        CaptureForm(host_, true);
        QCOMPARE(asked_, 0);
        QVERIFY(!QFile::exists(dir_.filePath("copy.pdf")));
        const QImage image = QGuiApplication::clipboard()->image();
        // The size is in device pixels: at a ratio of 2, the 200x100 window gives 400x200.
        QCOMPARE(image.size(), window_.size() * window_.devicePixelRatio());
        // A black centre pixel ties the clipboard image to the black window.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(showHint_);
    }

    void hintsAndCursorDuringCapture_data()
    {
        QTest::addColumn<bool>("hintsBefore");
        QTest::newRow("hints on: off while capturing, on again") << true;
        QTest::newRow("hints off: stay off") << false;
    }
    void hintsAndCursorDuringCapture()
    {
        QFETCH(bool, hintsBefore);
        showHint_ = hintsBefore;
        putTextOnClipboard();
        answerDialog(false);  // "Print form", then the dialog is cancelled
        std::optional<Qt::CursorShape> cursorWhileWaiting;
        // The zero-delay timer fires only when an event loop runs inside CaptureForm, so it
        // records the cursor in the middle of the capture.
        QTimer::singleShot(0, [&] {
            if (const QCursor* c = QApplication::overrideCursor()) cursorWhileWaiting = c->shape();
        });
        CaptureForm(host_, false);
        // This passes only if CaptureForm processed events while the wait cursor was set;
        // otherwise the optional stays empty.
        QCOMPARE(cursorWhileWaiting, std::optional<Qt::CursorShape>(Qt::WaitCursor));
        QCOMPARE(asked_, 1);
        QCOMPARE(hintsWhileAsked_, std::optional<bool>(false));
        // The busy cursor ends with the capture: the dialog gets the arrow.
        QCOMPARE(cursorWhileAsked_, std::optional<Qt::CursorShape>());
        QCOMPARE(showHint_, hintsBefore);
        QVERIFY(!QApplication::overrideCursor());
        // Cancelling the print leaves the image on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), window_.size() * window_.devicePixelRatio());
        // Cancelling writes no PDF, and the callback gave an empty file name in any case.
        QVERIFY(QDir(dir_.path()).entryList({"*.pdf"}).isEmpty());
    }

    void printFormPrintsTheImageToScale()
    {
        const QString pdf = dir_.filePath("form.pdf");
        answerDialog(true, pdf);
        CaptureForm(host_, false);
        QCOMPARE(asked_, 1);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(runTool("pdfinfo", {pdf}).contains(QRegularExpression("Title:\\s+Vorkelan_Image\\n")));
        // At 10 pixels per millimetre: 15 mm and 20 mm from the paper's
        // edges, 0.24 mm per window pixel.
        const QRect dark = darkAreaAt10PxPerMm(pdf, dir_.filePath("form"));
        const QSize image = window_.size() * window_.devicePixelRatio();
        const int tolerance = 2;  // 0.2 mm
        QVERIFY2(std::abs(dark.left() - 150) <= tolerance, qPrintable(QString::number(dark.left())));
        QVERIFY2(std::abs(dark.top() - 200) <= tolerance, qPrintable(QString::number(dark.top())));
        QVERIFY2(std::abs(dark.width() - image.width() * 2.4) <= tolerance, qPrintable(QString::number(dark.width())));
        QVERIFY2(std::abs(dark.height() - image.height() * 2.4) <= tolerance,
                 qPrintable(QString::number(dark.height())));
        QCOMPARE(showHint_, true);
        QVERIFY(!QApplication::overrideCursor());
    }

    void noImageSaysCaptureError()
    {
        // A window without area gives no image.
        QWidget empty;
        empty.resize(0, 0);
        bool hints = true;
        // Works on a copy so the fixture's window and hint field stay untouched; the local hints
        // flag shows whether the capture restored the hints.
        PrintHost host = host_;
        host.Window = &empty;
        host.ShowHint = [&] { return hints; };
        host.SetShowHint = [&](bool on) { hints = on; };

        const QString pdf = dir_.filePath("none.pdf");
        answerDialog(true, pdf);
        QString shown;
        bool busyWhileShown = true;
        // The message box runs its own modal loop. This timer repeats every 20 ms to find and
        // accept the box; without it CaptureForm would block.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                QCOMPARE(box->icon(), QMessageBox::NoIcon);
                // Records whether the busy cursor was still set while the error box was shown.
                busyWhileShown = QApplication::overrideCursor() != nullptr;
                box->accept();
            }
        });
        closer.start(20);
        CaptureForm(host, false);
        QCOMPARE(shown, QString("Capture error!!"));
        QVERIFY(!busyWhileShown);
        QCOMPARE(asked_, 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(hints);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(PrintCaptureTest)
#include "print_capture_test.moc"
