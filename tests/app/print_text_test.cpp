// Printing a text: confirmed to a PDF file and read back with poppler.
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "app/print_sub.h"
#include "print_pdf_probe.h"

using namespace vorkelan;
using namespace vorkelan::test;

namespace {

// Positions may miss the expected margin by half a millimetre: a left edge at 42.52 pt is 42.52 /
// 2.835 = 15.0 mm, so anything from 14.5 to 15.5 mm passes.
constexpr double kToleranceMm = 0.5;

}  // namespace

// Each test runs PrintText through one PrintHost whose confirmPrinter callback stands in for the
// print dialog, then reads the PDF back with the poppler tools.
class PrintTextTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QWidget window_;  // stands in for the main window: its typeface is used
    QPrintDialog* dialog_ = nullptr;
    // One host serves the whole run, so any change a test makes to its printer or canvas font is
    // still there in the tests after it.
    PrintHost host_;
    // Counts calls to confirmPrinter; init() resets it before every test, so a test can tell
    // whether the dialog was asked at all.
    int asked_ = 0;

    QString pdfPath(const char* name) const { return dir_.filePath(QString::fromLatin1(name) + ".pdf"); }

    // PrintDialog1 answers as the user would: confirmed, sending the job to
    // a PDF file, or cancelled.
    void confirmTo(const QString& pdf)
    {
        // The path is captured by value because the callback is kept in host_ and only runs later,
        // inside PrintText.
        host_.confirmPrinter = [this, pdf](QPrinter& printer) {
            ++asked_;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
    }
    void cancel()
    {
        // Answering false makes PrintText give up before anything is written, as
        // cancelledDialogPrintsNothing checks.
        host_.confirmPrinter = [this](QPrinter&) {
            ++asked_;
            return false;
        };
    }

    // When pdftotext fails or no file was written, readPdfText returns no pages and no words, so
    // the size checks fail.
    PdfText printed(const char* name, const QString& text)
    {
        const QString pdf = pdfPath(name);
        confirmTo(pdf);
        PrintText(host_, text);
        return readPdfText(pdf);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Printing takes its typeface from this window, so tests expect DejaVu Sans unless they
        // switch it themselves.
        window_.setFont(QFont("DejaVu Sans", 9));
        host_.Window = &window_;
        host_.PrintDialog1 = &dialog_;
        host_.ShowHint = [] { return true; };
        host_.SetShowHint = [](bool) {};
    }
    void init() { asked_ = 0; }

    void linesStandAtTheMargins()
    {
        const QStringList lines = {"Origin:", "Latitude= 35 39 31.04", "Longitude= 139 44 43.6", "Altitude(m)= 0",
                                   "Destination:", "Distance :"};
        const PdfText pdf = printed("margins", lines.join("\r\n") + "\r\n");
        QCOMPARE(asked_, 1);
        // The PDF's Title metadata is read with pdfinfo; only its first line is matched.
        QVERIFY(runTool("pdfinfo", {pdfPath("margins")}).contains(QRegularExpression("Title:\\s+Vorkelan\\n")));
        QCOMPARE(pdf.pages.size(), 1);
        const QList<PdfLine> got = pdf.lines();
        QCOMPARE(got.size(), lines.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].text, lines[i]);
            // Every line must start at the 15 mm left margin.
            QVERIFY2(std::abs(got[i].xMin / kPtPerMm - 15) <= kToleranceMm,
                     qPrintable(QString("line %1 at %2 mm from the left").arg(i).arg(got[i].xMin / kPtPerMm)));
        }
        QVERIFY2(std::abs(got[0].yMin / kPtPerMm - 20) <= kToleranceMm,
                 qPrintable(QString("first line at %1 mm from the top").arg(got[0].yMin / kPtPerMm)));
        // Evenly spaced lines, one per text line.
        const double spacing = got[1].yMin - got[0].yMin;
        QVERIFY(spacing > 0);
        // Each gap must match the first within half a point.
        for (int i = 2; i < got.size(); ++i) QVERIFY(std::abs(got[i].yMin - got[i - 1].yMin - spacing) < 0.5);
    }

    void japanesePrintsAsItself()
    {
        window_.setFont(QFont("Noto Sans CJK JP", 9));
        // The leading spaces of the second line do not show up in the expected text, because
        // lines() rebuilds each line from words joined by single spaces.
        const PdfText pdf = printed("japanese", QString::fromUtf8("出発地:\r\n  緯 度= 35 39 31.04\r\n往路方位:"));
        // The typeface goes back to DejaVu Sans so the later tests see the same width as before.
        window_.setFont(QFont("DejaVu Sans", 9));
        // The CJK font draws 方 and the radical ⽅ with one glyph, so the PDF
        // may name either: compare compatibility-normalised text.
        QList<PdfLine> got = pdf.lines();
        for (PdfLine& line : got) line.text = line.text.normalized(QString::NormalizationForm_KC);
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0].text, QString::fromUtf8("出発地:"));
        QCOMPARE(got[1].text, QString::fromUtf8("緯 度= 35 39 31.04"));
        QCOMPARE(got[2].text, QString::fromUtf8("往路方位:"));
    }

    void formFeedStartsANewPage()
    {
        // The form feed opens the second line, so "second page" must land on page index 1 at the
        // same top and left margins as a first page.
        const PdfText pdf = printed("formfeed", "first page\r\n\fsecond page");
        QCOMPARE(pdf.pages.size(), 2);
        const QList<PdfLine> got = pdf.lines();
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[1].page, 1);
        QCOMPARE(got[1].text, QString("second page"));
        QVERIFY(std::abs(got[1].yMin / kPtPerMm - 20) <= kToleranceMm);
        QVERIFY(std::abs(got[1].xMin / kPtPerMm - 15) <= kToleranceMm);
    }

    void longLineWrapsInsideThePaper()
    {
        QStringList words;
        // Names w000 to w079 take four characters each, 399 with the spaces, far wider than one 9
        // pt line.
        for (int i = 0; i < 80; ++i) words << QString("w%1").arg(i, 3, 10, QChar('0'));
        const PdfText pdf = printed("wrap", words.join(' '));
        const QList<PdfLine> got = pdf.lines();
        QVERIFY2(got.size() >= 2, "a line wider than the paper must continue below");
        for (const PdfLine& line : got) QVERIFY(std::abs(line.xMin / kPtPerMm - 15) <= kToleranceMm);
        for (const PdfWord& w : pdf.words) QVERIFY(w.xMax <= pdf.pages[0].width());
        // Nothing lost or doubled across the breaks (a break may fall inside a word).
        QString all;
        for (const PdfLine& line : got) all += line.text;
        // Spaces are removed on both sides, so a word split across two lines still matches its
        // whole.
        QCOMPARE(all.remove(' '), words.join(QString()));
    }

    void manyLinesContinueOnTheNextPage()
    {
        QStringList lines;
        for (int i = 0; i < 150; ++i) lines << QString("line %1").arg(i);
        const PdfText pdf = printed("pages", lines.join("\r\n"));
        QVERIFY(pdf.pages.size() >= 2);
        const QList<PdfLine> got = pdf.lines();
        QCOMPARE(got.size(), lines.size());
        // No word may reach below the bottom edge of its own page.
        for (const PdfWord& w : pdf.words) QVERIFY(w.yMax < pdf.pages[w.page].height());
        const auto firstOnPage2 = std::find_if(got.begin(), got.end(), [](const PdfLine& l) { return l.page == 1; });
        QVERIFY(firstOnPage2 != got.end());
        QVERIFY(std::abs(firstOnPage2->yMin / kPtPerMm - 20) <= kToleranceMm);
    }

    void emptyTextAsksNothing()
    {
        const QString pdf = pdfPath("empty");
        confirmTo(pdf);
        PrintText(host_, QString());
        QCOMPARE(asked_, 0);
        QVERIFY(!QFile::exists(pdf));
    }

    void cancelledDialogPrintsNothing()
    {
        cancel();
        PrintText(host_, "text");
        QCOMPARE(asked_, 1);
        QVERIFY(QDir(dir_.path()).entryList({"*.pdf"}).filter("cancel").isEmpty());
        // The printer keeps no file name from the cancelled job.
        QVERIFY(!PrinterOf(host_).outputFileName().contains("cancel"));
    }

    void printerFontKeepsItsTypeface()
    {
        // A reference, so setting the family here changes the host's printer font directly.
        QFont& canvas = PrinterCanvasFont(host_);
        canvas.setFamily("DejaVu Serif");
        printed("font", "typeface");
        QCOMPARE(canvas.family(), QString("DejaVu Serif"));

        // A job that cannot begin (no folder to write to) reports it and
        // leaves the printer as it was.
        confirmTo(dir_.filePath("missing/folder/out.pdf"));
        // The folder does not exist, so the job cannot start and PrintText must throw
        // PrintFailure.
        QVERIFY_THROWS_EXCEPTION(PrintFailure, PrintText(host_, "text"));
        QCOMPARE(canvas.family(), QString("DejaVu Serif"));
    }

    void printerOffsetFollowsThePageLayout()
    {
        QPrinter& printer = PrinterOf(host_);
        printer.setResolution(600);
        // Margins are left, top, right, bottom: at 600 dpi, 36 pt (half an inch) is 300 pixels and
        // 18 pt (a quarter inch) is 150.
        printer.setPageMargins(QMarginsF(36, 18, 36, 36), QPageLayout::Point);  // half and quarter inch
        QCOMPARE(GetPrinterOffset(printer), QPoint(300, 150));
        // With the full page the margins are ignored, so the offset drops to zero.
        printer.setFullPage(true);
        QCOMPARE(GetPrinterOffset(printer), QPoint(0, 0));
        printer.setFullPage(false);
        printer.setResolution(1200);
    }
};

QTEST_MAIN(PrintTextTest)
#include "print_text_test.moc"
