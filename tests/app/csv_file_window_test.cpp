// File, "Calculate a CSV file…": the dialogs driven through their widgets,
// the results file against what the command line writes, the summary, the
// failures, cancel and closing during a run, a file dropped on the window,
// and how often a long run tells its progress.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/csv_file_flow.h"
#include "window_text/csv_file_texts.h"
#include "app/widget_helpers.h"
#include "app_fixture.h"
#include "settings/settings_store.h"

using namespace vorkelan;
using namespace vorkelan::test;

Q_DECLARE_METATYPE(vorkelan::CalculationKind)
Q_DECLARE_METATYPE(vorkelan::TUiLanguage)

namespace {

const QString kData = QStringLiteral(VORKELAN_TEST_DATA "/cli/");

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList namesIn(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

struct Cli {
    int status = -1;
    QByteArray out, err;
};

Cli runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VORKELAN_CLI), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The option of the command line for a calculation.
QStringList cliOption(CalculationKind calculation)
{
    switch (calculation) {
    case CalculationKind::ForwardOnEllipsoid: return {"--forward"};
    case CalculationKind::ForwardInSpace: return {"--forward-space"};
    case CalculationKind::Inverse: break;
    // Not offered by the file run: these need a coordinate system.
    case CalculationKind::InverseFromPlane:
    case CalculationKind::ConvertToPlane:
    case CalculationKind::ConvertFromPlane: break;
    }
    return {};
}

// A file of station pairs, each a little apart from the one before: for the
// main window's calculation, or lines for the forward one along the
// ellipsoid, which takes less than half the time (a quarter under the
// sanitizers, which GeographicLib is built without).
void writePairs(const QString& path, int records, CalculationKind calculation = CalculationKind::Inverse)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray chunk;
    const bool forward = calculation == CalculationKind::ForwardOnEllipsoid;
    for (int i = 0; i < records; ++i) {
        chunk += "35." + QByteArray::number(i % 1000) + ",139,0," +
                 (forward ? QByteArray::number(i % 360) + "," + QByteArray::number(1000 + i % 977)
                          : "36,140." + QByteArray::number(i % 977)) +
                 ",12\n";
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
}

// Presses OK (Open, Save) on a dialog, as the dialog's own button does;
// QFileDialog keeps its override of accept() protected.
void acceptDialog(QDialog* dialog) { dialog->accept(); }

QMimeData* urlsOf(const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    mime->setText(paths.join('\n'));
    return mime;
}

}  // namespace

// Takes the URLs that QDesktopServices::openUrl hands out.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class CsvFileWindowTest : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> dir_;       // the CSV files
    std::optional<QTemporaryDir> settings_;  // the settings file
    TForms forms_;
    TFormMain* f_ = nullptr;
    UrlCatcher urls_;

    CsvFileFlow& flow() { return *f_->CsvFile; }
    QString path(const QString& name) const { return dir_->path() + "/" + name; }
    QString copyIn(const QString& dataFile)
    {
        const QString to = path(dataFile);
        QFile::copy(kData + dataFile, to);
        return to;
    }
    // Waits for the run under way to finish; its summary or failure shows then.
    bool waitForRun()
    {
        QSignalSpy finished(&flow(), &CsvFileFlow::runFinished);
        return finished.wait(120000);
    }
    QString boxText() const { return f_->CsvFile->messageBox() ? f_->CsvFile->messageBox()->text() : "<no box>"; }

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler("file", &urls_, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init()
    {
        dir_.emplace();
        settings_.emplace();
        forms_ = CreateForms(startupIn(*settings_));
        f_ = forms_.FormMain.get();
        urls_.urls.clear();
    }
    void cleanup()
    {
        forms_ = {};
        dir_.reset();
        settings_.reset();
    }

    // The name offered for the results.
    void suggestedResultsName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("results");
        QTest::newRow("csv") << "stations.csv" << "stations-results.csv";
        QTest::newRow("upper-case extension kept") << "LIST.CSV" << "LIST-results.CSV";
        QTest::newRow("dots in the name") << "site.2024.csv" << "site.2024-results.csv";
        QTest::newRow("other extension") << "points.txt" << "points-results.csv";
        QTest::newRow("no extension") << "points" << "points-results.csv";
        QTest::newRow("Japanese") << u8"観測点.csv" << u8"観測点-results.csv";
    }
    void suggestedResultsName()
    {
        QFETCH(QString, input);
        QFETCH(QString, results);
        QCOMPARE(qs(SuggestedResultsName(input.toStdString())), results);
    }

    // Through the menu and both file dialogs, as a user goes: the results
    // file is byte for byte what the command line writes with the same
    // calculation, format and unit and --bom, whatever the caption
    // language; the summary counts the records and shows the command
    // line's messages; Open folder opens the results' folder.
    void menuRunWritesWhatTheCommandLineWrites_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<CalculationKind>("calculation");
        QTest::addColumn<QString>("angleFormat");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<TUiLanguage>("language");
        QTest::addColumn<int>("computed");
        QTest::addColumn<int>("withErrors");
        QTest::newRow("inverse") << "pairs.csv" << CalculationKind::Inverse << "dd mm ss.ssss" << "meter"
                                 << TUiLanguage::English << 3 << 1;
        QTest::newRow("inverse, errors, Japanese") << "errors.csv" << CalculationKind::Inverse << "dd.dddddddd"
                                                   << "feet" << TUiLanguage::Japanese << 2 << 5;
        QTest::newRow("forward along the ellipsoid, Japanese")
            << "forward.csv" << CalculationKind::ForwardOnEllipsoid << "dd.dddddddd" << "centimeter"
            << TUiLanguage::Japanese << 2 << 1;
        QTest::newRow("forward in space") << "forward-space.csv" << CalculationKind::ForwardInSpace
                                          << "ddmm.mmmmmm" << "mile" << TUiLanguage::English << 2 << 1;
        QTest::newRow("CP932 input") << "cp932.csv" << CalculationKind::Inverse << "dd mm ss.ssss" << "meter"
                                     << TUiLanguage::English << 3 << 0;
    }
    void menuRunWritesWhatTheCommandLineWrites()
    {
        QFETCH(QString, file);
        QFETCH(CalculationKind, calculation);
        QFETCH(QString, angleFormat);
        QFETCH(QString, unit);
        QFETCH(TUiLanguage, language);
        QFETCH(int, computed);
        QFETCH(int, withErrors);
        const QString input = copyIn(file);
        f_->State().UiLanguage = language;
        f_->ComboBoxDeg->setCurrentText(angleFormat);
        f_->ComboBoxUnit->setCurrentText(unit);

        f_->CalculateCsvFile1->trigger();
        QFileDialog* open = flow().fileDialog();
        QVERIFY(open && open->isVisible());
        QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(open->windowTitle(), qs(CsvFileCaptionsFor(language).openTitle));
        open->selectFile(input);
        acceptDialog(open);

        QTRY_VERIFY(flow().fileDialog() && flow().fileDialog()->acceptMode() == QFileDialog::AcceptSave);
        QFileDialog* save = flow().fileDialog();
        const QString results = path(qs(SuggestedResultsName(file.toStdString())));
        QCOMPARE(save->selectedFiles(), QStringList{results});
        const QStringList filters = save->nameFilters();
        QCOMPARE(filters.size(), 3);
        // The calculation chosen last (none yet: the main window's) comes first.
        QCOMPARE(save->selectedNameFilter(), filters[0]);
        save->selectNameFilter(filters[static_cast<qsizetype>(CsvCalculationIndex(calculation))]);
        acceptDialog(save);
        QVERIFY(waitForRun());

        const Cli cli = runCli(QStringList{"--angle-format", angleFormat, "--unit", unit, "--bom"} +
                               cliOption(calculation) + QStringList{input});
        QCOMPARE(cli.status, withErrors > 0 ? 1 : 0);
        QCOMPARE(fileBytes(results), cli.out);
        QCOMPARE(flow().calculation, calculation);

        // The counts, and the command line's messages, the first few of them.
        const QString text = boxText();
        const bool japanese = language == TUiLanguage::Japanese;
        QVERIFY2(text.contains((japanese ? QString(u8"計算したレコード: ") : QString("Records computed: ")) +
                               QString::number(computed) + "\n"),
                 qPrintable(text));
        QVERIFY2(text.contains((japanese ? QString(u8"エラーのあったレコード: ") : QString("Records with errors: ")) +
                               QString::number(withErrors) + "\n"),
                 qPrintable(text));
        const QList<QByteArray> messages = cli.err.trimmed().split('\n');
        for (qsizetype i = 0; i < messages.size() && !messages[i].isEmpty(); ++i) {
            QVERIFY(messages[i].startsWith("vorkelan-cli: "));
            const QString message = QString::fromUtf8(messages[i].mid(int(qstrlen("vorkelan-cli: "))));
            QCOMPARE(text.contains("\n" + message), i < qsizetype(CsvFileRun::kKeptMessages));
        }

        QVERIFY(flow().openFolderButton());
        flow().openFolderButton()->click();
        QCOMPARE(urls_.urls, QList<QUrl>{QUrl::fromLocalFile(dir_->path())});
        QTRY_VERIFY(!flow().messageBox());
        QCOMPARE(fileBytes(input), fileBytes(kData + file));
    }

    // Where nothing can open a folder (no xdg-open), Open folder says so and
    // names the folder instead of doing nothing.
    void openFolderWithNothingToOpenIt_data()
    {
        QTest::addColumn<TUiLanguage>("language");
        QTest::newRow("English") << TUiLanguage::English;
        QTest::newRow("Japanese") << TUiLanguage::Japanese;
    }
    void openFolderWithNothingToOpenIt()
    {
        QFETCH(TUiLanguage, language);
        f_->State().UiLanguage = language;
        QDesktopServices::unsetUrlHandler("file");  // the offscreen platform opens nothing
        const auto restore = qScopeGuard([this] { QDesktopServices::setUrlHandler("file", &urls_, "open"); });
        flow().run(copyIn("pairs.csv"), path("out.csv"), CalculationKind::Inverse);
        QVERIFY(waitForRun());
        QMessageBox* summary = flow().messageBox();
        QVERIFY(summary && flow().openFolderButton());
        flow().openFolderButton()->click();
        QVERIFY(flow().messageBox() && flow().messageBox() != summary);
        QCOMPARE(boxText(), qs(CsvOpenFolderFailureText(dir_->path().toStdString(), language)));
        QVERIFY(boxText().contains("\n" + dir_->path() + "\n"));
        QCOMPARE(flow().messageBox()->icon(), QMessageBox::Warning);
    }

    // The summary of a file with more bad records than it lists.
    void summaryText()
    {
        const QString input = copyIn("errors.csv");
        flow().run(input, path("out.csv"), CalculationKind::Inverse);
        QVERIFY(waitForRun());
        QString text = boxText();
        text.replace(QRegularExpression("Time taken: \\d+:\\d\\d"), "Time taken: T");
        QCOMPARE(text, QString("The results are in out.csv.\n\n"
                               "Records computed: 2\n"
                               "Records with errors: 5\n"
                               "Time taken: T\n\n"
                               "line 2: expected 6 fields, found 4\n"
                               "line 3: expected 6 fields, found 8\n"
                               "line 4: expected 6 fields, found 5\n"
                               "line 6: cannot read lat1 \"abc\"\n"
                               "line 6: cannot read lon2 \"xyz\"\n"
                               "and 1 more message"));
        QCOMPARE(flow().messageBox()->icon(), QMessageBox::Warning);
    }

    // A file that cannot be read and one that cannot be written each say
    // why, and leave the folder as it was: the input is never written over.
    void failures_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("reason");
        QTest::newRow("input gone") << "DIR/missing.csv" << "DIR/out.csv"
                                    << "cannot open \"DIR/missing.csv\": No such file or directory";
        // Opens, and then cannot be read: the run has begun when it fails.
        QTest::newRow("input unreadable") << "/proc/self/mem" << "DIR/out.csv"
                                          << "cannot read \"/proc/self/mem\": Input/output error";
        QTest::newRow("results folder missing") << "DIR/pairs.csv" << "DIR/missing/out.csv"
                                                << "cannot write \"DIR/missing/out.csv\": No such file or directory";
        QTest::newRow("results over the input") << "DIR/pairs.csv" << "DIR/pairs.csv"
                                                << "\"DIR/pairs.csv\" is the input file";
        // Inputs that could keep the run from ever ending, refused before
        // they are opened: a named pipe waits for a writer, /dev/zero never
        // ends (here through a link with a CSV file's name).
        QTest::newRow("input a named pipe") << "DIR/fifo.csv" << "DIR/out.csv"
                                            << "cannot open \"DIR/fifo.csv\": a named pipe, not a regular file";
        QTest::newRow("input a device") << "DIR/zero.csv" << "DIR/out.csv"
                                        << "cannot open \"DIR/zero.csv\": a device, not a regular file";
    }
    void failures()
    {
        QFETCH(QString, input);
        QFETCH(QString, results);
        QFETCH(QString, reason);
        copyIn("pairs.csv");
        QCOMPARE(::mkfifo(qPrintable(path("fifo.csv")), 0666), 0);
        QVERIFY(QFile::link("/dev/zero", path("zero.csv")));
        const QStringList before = namesIn(dir_->path());
        flow().run(input.replace("DIR", dir_->path()), results.replace("DIR", dir_->path()),
                   CalculationKind::Inverse);
        QVERIFY(waitForRun());
        QCOMPARE(boxText(), "The CSV file was not calculated:\n" + reason.replace("DIR", dir_->path()));
        QCOMPARE(flow().messageBox()->icon(), QMessageBox::Warning);
        QVERIFY(!flow().openFolderButton());
        QCOMPARE(namesIn(dir_->path()), before);
        QCOMPARE(fileBytes(path("pairs.csv")), fileBytes(kData + "pairs.csv"));
    }

    // Cancel, pressed once the first records are done: the run stops, its
    // dialog goes, nothing is said, and the results' path holds what it
    // held before (nothing, or an earlier file).
    void cancelLeavesNothingBehind()
    {
        const QString input = path("long.csv");
        writePairs(input, 300000);
        for (const bool earlier : {false, true}) {
            if (earlier) {
                QFile out(path("out.csv"));
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write("earlier\n");
            }
            const QStringList before = namesIn(dir_->path());
            flow().run(input, path("out.csv"), CalculationKind::Inverse);
            CsvProgressDialog* dialog = flow().progressDialog();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            connect(flow().currentRun(), &CsvFileRun::progressed, dialog->buttonCancel, &QPushButton::click,
                    Qt::SingleShotConnection);
            QVERIFY(waitForRun());
            QVERIFY(!flow().progressDialog());
            QVERIFY(!flow().messageBox());
            QCOMPARE(namesIn(dir_->path()), before);
            if (earlier) QCOMPARE(fileBytes(path("out.csv")), QByteArray("earlier\n"));
        }
    }

    // Escape (or the dialog's close button) cancels as Cancel does, and the
    // dialog says so until the run has stopped.
    void escapeCancels()
    {
        const QString input = path("long.csv");
        writePairs(input, 300000);
        flow().run(input, path("out.csv"), CalculationKind::Inverse);
        CsvProgressDialog* dialog = flow().progressDialog();
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->buttonCancel->isEnabled());
        QCOMPARE(dialog->labelProgress->text(), QString(u8"Cancelling…"));
        QVERIFY(waitForRun());
        QCOMPARE(namesIn(dir_->path()), QStringList{"long.csv"});
    }

    // Closing the main window while a run is under way stops the run and
    // waits for it: no partial file, and the settings are saved as always.
    void closingTheWindowDuringARun()
    {
        const QString input = path("long.csv");
        writePairs(input, 300000);
        f_->show();
        if (!QTest::qWaitForWindowActive(f_)) f_->FormActivate();
        flow().run(input, path("out.csv"), CalculationKind::ForwardInSpace);
        QSignalSpy progressed(flow().currentRun(), &CsvFileRun::progressed);
        QVERIFY(progressed.wait(60000));
        f_->close();
        QVERIFY(!flow().currentRun());
        QCOMPARE(namesIn(dir_->path()), QStringList{"long.csv"});
        QCOMPARE(ReadCsvCalculation((settings_->path() + "/vorkelan.ini").toStdString(), ""), "forward-space");
        forms_ = {};
        QCOMPARE(namesIn(dir_->path()), QStringList{"long.csv"});
    }

    // A record that never ends (a sparse file of a terabyte of NUL bytes):
    // Cancel stops the run at once all the same, and so does closing the
    // main window, which never hangs waiting for the run.
    void cancelInsideARecordThatNeverEnds()
    {
        const QString input = path("endless.csv");
        QFile endless(input);
        QVERIFY(endless.open(QIODevice::WriteOnly));
        QVERIFY(endless.resize(qint64{1} << 40));
        endless.close();
        flow().run(input, path("out.csv"), CalculationKind::Inverse);
        QTest::qWait(200);
        QSignalSpy finished(&flow(), &CsvFileFlow::runFinished);
        flow().progressDialog()->buttonCancel->click();
        QVERIFY(finished.wait(10000));
        QVERIFY(!flow().messageBox());
        QCOMPARE(namesIn(dir_->path()), QStringList{"endless.csv"});

        f_->show();
        flow().run(input, path("out.csv"), CalculationKind::Inverse);
        QTest::qWait(200);
        QVERIFY(flow().currentRun());
        f_->close();
        QVERIFY(!flow().currentRun());
        QCOMPARE(namesIn(dir_->path()), QStringList{"endless.csv"});
    }

    // An existing results file is written over only once the user says so,
    // in the save dialog's own question.
    void writingOverAFileAsksFirst()
    {
        const QString input = copyIn("pairs.csv");
        const QString results = path("pairs-results.csv");
        QFile earlier(results);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\n");
        earlier.close();

        flow().chooseResults(input);
        QFileDialog* save = flow().fileDialog();
        QCOMPARE(save->selectedFiles(), QStringList{results});
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            QString question;
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                question = box->text();
                box->button(answer)->click();
            });
            acceptDialog(save);
            QVERIFY2(question.contains("already exists"), qPrintable(question));
            if (answer == QMessageBox::No) {
                QVERIFY(save->isVisible());
                QCOMPARE(fileBytes(results), QByteArray("earlier\n"));
            }
        }
        QVERIFY(waitForRun());
        QVERIFY(fileBytes(results).startsWith("\xEF\xBB\xBFlat1,"));
    }

    // A .csv file dropped on the window, or on one of its boxes, opens the
    // save dialog for its results with the calculation chosen last; other
    // drops start nothing and leave the boxes as they are.
    void dropStartsAtTheSaveDialog_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("onInputBox");
        QTest::addColumn<bool>("taken");
        QTest::newRow("csv on the window") << QStringList{"pairs.csv"} << false << true;
        QTest::newRow("CSV on an input box") << QStringList{"PAIRS.CSV"} << true << true;
        QTest::newRow("text file") << QStringList{"pairs.txt"} << false << false;
        QTest::newRow("two files") << QStringList{"a.csv", "b.csv"} << false << false;
    }
    void dropStartsAtTheSaveDialog()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, onInputBox);
        QFETCH(bool, taken);
        QStringList paths;
        for (const QString& name : files) paths << path(name);
        flow().calculation = CalculationKind::ForwardOnEllipsoid;
        f_->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_));
        QWidget* target = onInputBox ? static_cast<QWidget*>(f_->EditLat1) : f_->ClientArea;
        const QString boxText = f_->EditLat1->text();

        std::unique_ptr<QMimeData> mime(urlsOf(paths));
        const QPoint at = target->mapTo(f_, target->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // Delivered as the window delivers them: to the control under the
        // mouse when it takes drops, else to the window.
        QWidget* receiver = onInputBox ? target : static_cast<QWidget*>(f_);
        QApplication::sendEvent(receiver, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        if (taken) QApplication::sendEvent(receiver, &drop);

        QFileDialog* save = flow().fileDialog();
        QCOMPARE(save != nullptr, taken);
        QCOMPARE(f_->EditLat1->text(), boxText);
        if (!taken) return;
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save->selectedFiles(), QStringList{path(qs(SuggestedResultsName(files[0].toStdString())))});
        QCOMPARE(save->selectedNameFilter(), save->nameFilters()[1]);
        QCOMPARE(save->windowModality(), Qt::WindowModal);
        // While it shows, another drop is not taken.
        QDragEnterEvent again(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f_, &again);
        QVERIFY(!again.isAccepted());
    }

    // A file of a million records tells its progress a thousand times, once
    // per thousandth of the file, each step reaching the window's thread
    // while the run goes on, and the bar follows. The time between updates
    // and the longest wait of the window's event loop are printed. The
    // records are forward lines: how often progress is told does not depend
    // on the calculation, and they take the least time.
    void millionRecordsProgressSteadily()
    {
        constexpr int kRecords = 1000000;
        const QString input = path("million.csv");
        writePairs(input, kRecords, CalculationKind::ForwardOnEllipsoid);
        using Clock = std::chrono::steady_clock;
        std::vector<qint64> records;
        std::vector<Clock::time_point> times;
        // A timer of the window's thread, to see how long its event loop is
        // kept from running.
        QTimer beat;
        beat.setInterval(10);
        Clock::time_point lastBeat = Clock::now();
        Clock::duration longestBeat{};
        connect(&beat, &QTimer::timeout, this, [&] {
            const Clock::time_point now = Clock::now();
            longestBeat = std::max(longestBeat, now - lastBeat);
            lastBeat = now;
        });

        flow().run(input, path("out.csv"), CalculationKind::ForwardOnEllipsoid);
        QSignalSpy bar(flow().progressDialog()->progressBar, &QProgressBar::valueChanged);
        connect(flow().currentRun(), &CsvFileRun::progressed, this, [&](int, qint64 done) {
            records.push_back(done);
            times.push_back(Clock::now());
        });
        lastBeat = Clock::now();
        beat.start();
        QVERIFY(waitForRun());
        beat.stop();

        QVERIFY2(records.size() >= 990 && records.size() <= CsvFileRun::kProgressSteps + 1,
                 qPrintable(QString::number(records.size())));
        QCOMPARE(bar.size(), static_cast<qsizetype>(records.size()));
        QCOMPARE(records.back(), kRecords);
        // Spread over the run: no update more than a hundredth of the file
        // after the one before.
        qint64 widest = records.front();
        for (std::size_t i = 1; i < records.size(); ++i) widest = std::max(widest, records[i] - records[i - 1]);
        QVERIFY2(widest <= kRecords / 100, qPrintable(QString::number(widest)));
        QVERIFY2(boxText().contains("Records computed: 1,000,000\n"), qPrintable(boxText()));

        std::vector<double> gapsMs;
        for (std::size_t i = 1; i < times.size(); ++i)
            gapsMs.push_back(std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
        std::sort(gapsMs.begin(), gapsMs.end());
        qInfo("%zu progress updates over %.2f s; between updates: median %.2f ms, max %.2f ms; "
              "longest wait of the window's event loop %.1f ms",
              records.size(), std::chrono::duration<double>(times.back() - times.front()).count(),
              gapsMs[gapsMs.size() / 2], gapsMs.back(),
              std::chrono::duration<double, std::milli>(longestBeat).count());
    }
};

QTEST_MAIN(CsvFileWindowTest)
#include "csv_file_window_test.moc"
