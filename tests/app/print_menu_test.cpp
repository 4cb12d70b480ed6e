// The copy/print menu on the real main window: the summary on the clipboard
// and on paper, the window image on the clipboard, the hint switch.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPrinter>
#include <QtTest>

#include "app/print_sub.h"
#include "app_fixture.h"
#include "print_pdf_probe.h"

using namespace vorkelan;
using namespace vorkelan::test;

namespace {

// Sets the locale the summary asks for, for one scope.
class LocaleScope {
public:
    // Saves both whether LC_ALL was set and its value before overriding it, so the destructor can
    // put back exactly what was there.
    explicit LocaleScope(const char* lcAll) : saved_(qgetenv("LC_ALL")), had_(qEnvironmentVariableIsSet("LC_ALL"))
    {
        qputenv("LC_ALL", lcAll);
    }
    ~LocaleScope()
    {
        // Unsetting instead of writing back an empty value keeps LC_ALL undefined when it was
        // undefined before.
        if (had_) qputenv("LC_ALL", saved_);
        else qunsetenv("LC_ALL");
    }

private:
    QByteArray saved_;
    bool had_;
};

}  // namespace

// A fresh main window is built in init for each test and released in cleanup, so every menu action
// acts on a window in its start-up state.
class PrintMenuTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Owns the forms; f_ points into them and dangles once cleanup resets forms_.
    Forms forms_;
    TFormMain* f_ = nullptr;

    // The window after start-up, with captions of one language and the
    // results of its initial inputs.
    void calculatedIn(TUiLanguage language)
    {
        // Sets the language in the state as well as in the captions, then clicks calculate so the
        // result fields hold values.
        f_->State().UiLanguage = language;
        f_->ApplyLanguageCaptions(language);
        f_->ButtonCalc->click();
    }

private slots:
    void init()
    {
        forms_ = CreateForms(startupIn(dir_));
        f_ = forms_.FormMain.get();
        f_->FormActivate();
        f_->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_));
    }
    // Assigning an empty Forms releases the windows, so the next init starts clean.
    void cleanup() { forms_ = {}; }

    void copyText_data()
    {
        QTest::addColumn<TUiLanguage>("captions");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QStringList>("head");  // lines 1-10
        QTest::addColumn<QString>("line11Start");
        QTest::addColumn<QStringList>("azimuthHeads");  // lines 14 and 18
        QTest::addColumn<QString>("line15Start");
        const QStringList english = {"Origin:", "  Latitude= 35 39 31.04", "  Longitude= 139 44 43.6",
                                     "  Altitude(m)= 0", "Destination:", "  Latitude= 35.71006 N",
                                     "  Longitude= 139.810697 E", "  Altitude(m)= 0", "", "Distance :"};
        const QStringList japanese = {"出発地:", "  緯 度= 35 39 31.04", "  経 度= 139 44 43.6", "  標 高(m)= 0",
                                      "目的地:", "  緯 度= 35.71006 N", "  経 度= 139.810697 E", "  標 高(m)= 0",
                                      "", "距 離:"};
        QTest::newRow("English captions, English locale")
            << TUiLanguage::English << QByteArray("en_US.UTF-8") << english << "  Ellipsoidal dis.(m)= "
            << QStringList{"Forward azimuth:", "Back azimuth:"} << "  Ellipsoidal= ";
        QTest::newRow("Japanese captions, Japanese locale")
            << TUiLanguage::Japanese << QByteArray("ja_JP.UTF-8") << japanese << "  地表沿面距離(m)= "
            << QStringList{"往路方位:", "復路方位:"} << "  沿面= ";
        // The locale is asked again for every summary: it decides the
        // azimuth block even when the captions are in the other language.
        QTest::newRow("Japanese captions, locale changed to English")
            << TUiLanguage::Japanese << QByteArray("C.UTF-8") << japanese << "  地表沿面距離(m)= "
            << QStringList{"Forward azimuth:", "Back azimuth:"} << "  Ellipsoidal= ";
        QTest::newRow("English captions, locale changed to Japanese")
            << TUiLanguage::English << QByteArray("ja_JP.UTF-8") << english << "  Ellipsoidal dis.(m)= "
            << QStringList{"Forward az.:", "Back az.:"} << "  沿面= ";
    }
    void copyText()
    {
        QFETCH(TUiLanguage, captions);
        QFETCH(QByteArray, locale);
        QFETCH(QStringList, head);
        QFETCH(QString, line11Start);
        QFETCH(QStringList, azimuthHeads);
        QFETCH(QString, line15Start);
        calculatedIn(captions);
        // The locale is set after calculating, so only the summary built by Copytext1 sees it; it
        // is restored when copyText returns.
        const LocaleScope scope(locale.constData());

        QGuiApplication::clipboard()->setText("before");
        f_->Copytext1->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        // Every line ends in CR LF, the last one included.
        QVERIFY(text.endsWith("\r\n"));
        const QStringList lines = crLfLines(text);
        // There are 21 lines: the ten head lines, the distance line at index 10, and azimuth
        // blocks starting at indices 13 and 17.
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.mid(0, 10), head);
        // The distance field is appended trimmed, and the next check rules out an empty value
        // matching a bare prefix.
        QCOMPARE(lines[10], line11Start + f_->EditDistb->text().trimmed());
        QVERIFY(!f_->EditDistb->text().trimmed().isEmpty());
        QCOMPARE(lines[13], azimuthHeads[0]);
        // The azimuth field is appended untrimmed, unlike the distance.
        QCOMPARE(lines[14], line15Start + f_->EditDir12b->text());
        QCOMPARE(lines[17], azimuthHeads[1]);
    }

    void summaryShowsTheWindowAsItStands()
    {
        calculatedIn(TUiLanguage::English);
        // The field changes without a recalculation, so the summary must read the fields at copy
        // time to show this text.
        f_->EditLat1->setText("12 34 56");  // typed after the calculation
        f_->Copytext1->trigger();
        QCOMPARE(crLfLines(QGuiApplication::clipboard()->text())[1], QString("  Latitude= 12 34 56"));
    }

    void cancelDoesNothing()
    {
        calculatedIn(TUiLanguage::English);
        QGuiApplication::clipboard()->setText("untouched");
        f_->Cancel1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
    }

    void printTextPrintsTheSummary()
    {
        calculatedIn(TUiLanguage::English);
        const LocaleScope scope("C.UTF-8");
        const QString pdf = dir_.filePath("summary.pdf");
        int asked = 0;
        // Sends the printer to a PDF and counts confirmations, so the printed page can be read
        // back.
        f_->confirmPrinter = [&](QPrinter& printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        f_->Printtext1->trigger();
        QCOMPARE(asked, 1);
        const QList<PdfLine> lines = readPdfText(pdf).lines();
        // The 21 summary lines minus the empty one give 20 text lines on the page.
        QCOMPARE(lines.size(), 20);  // the empty line 9 leaves no words
        QCOMPARE(lines[0].text, QString("Origin:"));
        // yMin is in points; dividing by points per millimetre places the first line about 20 mm
        // from the top, within 0.5 mm.
        QVERIFY(std::abs(lines[0].yMin / kPtPerMm - 20) <= 0.5);
        for (int i : {0, 4, 8, 12, 16}) {  // the lines that start without blanks
            QVERIFY2(std::abs(lines[i].xMin / kPtPerMm - 15) <= 0.5, qPrintable(lines[i].text));
        }
        QCOMPARE(lines[12].text, QString("Forward azimuth:"));
    }

    void copyForm_data()
    {
        QTest::addColumn<bool>("hints");
        QTest::newRow("hints on") << true;
        QTest::newRow("hints off") << false;
    }
    void copyForm()
    {
        QFETCH(bool, hints);
        f_->SetShowHint(hints);
        QGuiApplication::clipboard()->setText("before");
        int asked = 0;
        // The comma expression counts the call and returns false; copying must never ask for a
        // printer.
        f_->confirmPrinter = [&](QPrinter&) { return ++asked, false; };
        f_->Copyform1->trigger();
        QCOMPARE(asked, 0);
        const QImage image = QGuiApplication::clipboard()->image();
        QVERIFY(!image.isNull());
        // The offscreen platform draws no frame: the image is the client area.
        QCOMPARE(image.size(), f_->size() * f_->devicePixelRatio());
        QCOMPARE(f_->ShowHint(), hints);
        QVERIFY(!QApplication::overrideCursor());
    }

    void printFormOffersThePrinter()
    {
        bool hintsWhileAsked = true;
        // Records the hint state while the dialog asks, then cancels. Afterwards the hints must be
        // back on and the window image left on the clipboard.
        f_->confirmPrinter = [&](QPrinter&) {
            hintsWhileAsked = f_->ShowHint();
            return false;
        };
        f_->Printform1->trigger();
        QVERIFY(!hintsWhileAsked);
        QVERIFY(f_->ShowHint());
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    }
};

QTEST_MAIN(PrintMenuTest)
#include "print_menu_test.moc"
