// File, "Calculate a CSV file…": the dialogs driven through their widgets
// in their order (the input checked before anything is asked, the run
// dialog, the save dialog and its questions), the results file against what
// the command line writes, the summary, the failures, cancel and closing
// during a run, a file dropped on the window, and how often a long run tells
// its progress.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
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

#include "../core/gtx_grid.h"
#include "app/csv_file_flow.h"
#include "app/widget_helpers.h"
#include "window_text/csv_file_texts.h"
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

// The job of a run as the run dialog gives it. geoid: none for ellipsoidal
// heights, "egm96", or the path of a grid file.
batch::BatchJob jobOf(CalculationKind calculation, const QString& angleFormat = "dd mm ss.ssss",
                      const QString& unit = "meter", bool raw = false, const QString& system = "jp9",
                      const QString& geoid = "")
{
    batch::BatchJob job;
    job.calculation = calculation;
    job.angleFormat = angleFormat.toStdString();
    job.unit = unit.toStdString();
    job.output = raw ? batch::OutputMode::Raw : batch::OutputMode::Texts;
    job.planeSystem = system.toStdString();
    job.heights = geoid.isEmpty() ? projection::HeightKind::Ellipsoidal : projection::HeightKind::AboveGeoid;
    if (geoid != "egm96") job.geoidFile = geoid.toStdString();
    return job;
}

// The command line's options for a job, --bom among them, as the README
// gives them.
QStringList cliOptions(const batch::BatchJob& job)
{
    QStringList options{"--angle-format", Qs(job.angleFormat), "--unit", Qs(job.unit), "--bom"};
    const QString system = Qs(job.planeSystem);
    switch (job.calculation) {
    case CalculationKind::ForwardOnEllipsoid: options << "--forward"; break;
    case CalculationKind::ForwardInSpace: options << "--forward-space"; break;
    case CalculationKind::Inverse: break;
    case CalculationKind::InverseFromPlane: options << "--stations" << system; break;
    case CalculationKind::ConvertToPlane: options << "--convert" << "--to" << system; break;
    case CalculationKind::ConvertFromPlane: options << "--convert" << "--from" << system; break;
    }
    if (job.heights == projection::HeightKind::AboveGeoid) options << "--heights" << "geoid";
    if (!job.geoidFile.empty()) options << "--geoid" << Qs(job.geoidFile);
    if (job.output == batch::OutputMode::Raw) options << "--raw";
    return options;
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
    Forms forms_;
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
    QString boxText() const { return f_->CsvFile->MessageBox() ? f_->CsvFile->MessageBox()->text() : "<no box>"; }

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
        QCOMPARE(Qs(SuggestedResultsName(input.toStdString())), results);
    }

    // Through the menu and every dialog, as a user goes: the input, the run
    // dialog (offering the main window's lists at first, as nothing was
    // chosen before; the calculation set by the file's header, or chosen
    // where the file has none), the save dialog, which shows the choice.
    // The results file is byte for byte what the command line writes with
    // the same calculation, format, unit and --raw and --bom, whatever the
    // caption language; the summary says what was computed and how, counts
    // the records and shows the command line's messages; Open folder opens
    // the results' folder; the choice is kept for the next run.
    void menuRunWritesWhatTheCommandLineWrites_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dropHeader");
        QTest::addColumn<CalculationKind>("calculation");
        QTest::addColumn<QString>("angleFormat");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<TUiLanguage>("language");
        QTest::addColumn<int>("computed");
        QTest::addColumn<int>("withErrors");
        QTest::addColumn<QString>("system");  // for the calculations on plane coordinates
        QTest::addColumn<QString>("geoid");   // none for ellipsoidal heights, "egm96", or "file"
        const auto inverse = CalculationKind::Inverse, along = CalculationKind::ForwardOnEllipsoid,
                   space = CalculationKind::ForwardInSpace, stations = CalculationKind::InverseFromPlane,
                   toPlane = CalculationKind::ConvertToPlane, fromPlane = CalculationKind::ConvertFromPlane;
        const auto english = TUiLanguage::English, japanese = TUiLanguage::Japanese;
        QTest::newRow("inverse") << "pairs.csv" << false << inverse << "dd mm ss.ssss" << "meter" << false << english
                                 << 3 << 1 << "" << "";
        QTest::newRow("inverse, errors, Japanese")
            << "errors.csv" << false << inverse << "dd.dddddddd" << "feet" << false << japanese << 1 << 6 << "" << "";
        // The unit the main window showed (kilometer) read 8213.5 as
        // kilometres; the run's own unit reads it.
        QTest::newRow("forward along the ellipsoid, Japanese")
            << "forward.csv" << false << along << "dd.dddddddd" << "centimeter" << false << japanese << 2 << 1 << "" << "";
        QTest::newRow("forward in space") << "forward-space.csv" << false << space << "ddmm.mmmmmm" << "mile"
                                          << false << english << 2 << 1 << "" << "";
        QTest::newRow("CP932 input") << "cp932.csv" << false << inverse << "dd mm ss.ssss" << "meter" << false
                                     << english << 3 << 0 << "" << "";
        QTest::newRow("plain numbers") << "pairs.csv" << false << inverse << "dd mm ss.ssss" << "kilometer" << true
                                       << english << 3 << 1 << "" << "";
        QTest::newRow("no header: chosen in the dialog, plain numbers, Japanese")
            << "forward.csv" << true << along << "dd mm ss.ssss" << "feet" << true << japanese << 2 << 1 << "" << "";
        QTest::newRow("no header: chosen in the dialog")
            << "forward-space.csv" << true << space << "dd.dddddddd" << "meter" << false << english << 2 << 1 << "" << "";
        QTest::newRow("to plane coordinates")
            << "points.csv" << false << toPlane << "dd mm ss.ssss" << "meter" << false << english << 3 << 1 << "jp9"
            << "";
        QTest::newRow("from plane coordinates above EGM96, Japanese")
            << "plane-points.csv" << false << fromPlane << "dd.dddddddd" << "feet" << false << japanese << 2 << 1
            << "jp9" << "egm96";
        QTest::newRow("stations in a plane above a grid file")
            << "plane-pairs.csv" << false << stations << "dd mm ss.ssss" << "kilometer" << false << english << 2 << 1
            << "jp9" << "file";
        QTest::newRow("distance and azimuths above EGM96, plain numbers")
            << "pairs.csv" << false << inverse << "dd mm ss.ssss" << "meter" << true << english << 3 << 1 << ""
            << "egm96";
        QTest::newRow("no header: forward above a grid file, chosen in the dialog")
            << "forward.csv" << true << along << "dd mm ss.ssss" << "meter" << false << english << 2 << 1 << ""
            << "file";
        QTest::newRow("no header: from UTM coordinates, chosen in the dialog")
            << "plane-points.csv" << true << fromPlane << "ddmm.mmmmmm" << "meter" << false << english << 2 << 1
            << "utm54n" << "";
    }
    void menuRunWritesWhatTheCommandLineWrites()
    {
        QFETCH(QString, file);
        QFETCH(bool, dropHeader);
        QFETCH(CalculationKind, calculation);
        QFETCH(QString, angleFormat);
        QFETCH(QString, unit);
        QFETCH(bool, raw);
        QFETCH(TUiLanguage, language);
        QFETCH(int, computed);
        QFETCH(int, withErrors);
        QFETCH(QString, system);
        QFETCH(QString, geoid);
        const QString input = copyIn(file);
        const QString grid = geoid == "file" ? writeSlopedGeoid(path("sloped.gtx")) : geoid;
        if (dropHeader) {
            const QByteArray bytes = fileBytes(input);
            QFile f(input);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes.mid(bytes.indexOf('\n') + 1));
        }
        const QByteArray inputBytes = fileBytes(input);
        f_->State().UiLanguage = language;
        f_->ComboBoxDeg->setCurrentText("ddmm.mmmmmm");
        f_->ComboBoxUnit->setCurrentText("kilometer");

        f_->CalculateCsvFile1->trigger();
        QFileDialog* open = flow().FileDialog();
        QVERIFY(open && open->isVisible());
        QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(open->windowTitle(), Qs(CsvFileCaptionsFor(language).openTitle));
        open->selectFile(input);
        acceptDialog(open);

        // The run dialog comes next, before anything is asked about the results.
        QTRY_VERIFY(flow().RunDialog());
        CsvRunDialog* choose = flow().RunDialog();
        QCOMPARE(choose->windowModality(), Qt::WindowModal);
        QCOMPARE(choose->windowTitle(), Qs(CsvFileCaptionsFor(language).title));
        QCOMPARE(choose->comboBoxDeg->currentText(), QString("ddmm.mmmmmm"));
        QCOMPARE(choose->comboBoxUnit->currentText(), QString("kilometer"));
        QVERIFY(!choose->checkBoxRaw->isChecked());
        // Every calculation is offered; a header chooses one and fixes it.
        QCOMPARE(choose->comboBoxCalculation->count(), static_cast<int>(kInputColumns.size()));
        QCOMPARE(choose->comboBoxCalculation->isEnabled(), dropHeader);
        QCOMPARE(choose->labelHeader->isVisibleTo(choose), !dropHeader);
        if (dropHeader) {
            QCOMPARE(choose->comboBoxCalculation->currentData().toInt(), static_cast<int>(CalculationKind::Inverse));
            choose->comboBoxCalculation->setCurrentIndex(static_cast<int>(calculation));
        }
        QCOMPARE(choose->comboBoxCalculation->currentText(), Qs(CsvCalculationName(calculation, language)));
        // A calculation on plane coordinates asks for its system, offering
        // the default one first; its columns follow the system's axes.
        QCOMPARE(choose->labelSystem->isVisibleTo(choose), !system.isEmpty());
        if (!system.isEmpty()) {
            QComboBox* systems = choose->SystemList(calculation);
            QVERIFY(systems && systems->isVisibleTo(choose) && systems->isEditable());
            QCOMPARE(systems->currentText(), QString("jp9"));
            QCOMPARE(systems->itemText(0), QString("jp1"));
            QCOMPARE(systems->itemText(19), QString("utm1n"));
            systems->lineEdit()->selectAll();
            QTest::keyClicks(systems->lineEdit(), system);
            QCOMPARE(systems->currentText(), system);
        }
        const auto axes = system.isEmpty() ? projection::AxisOrder::NorthEast
                                           : projection::FindPlaneSystem(system.toStdString()).axisOrder;
        QCOMPARE(choose->labelColumns->text(), Qs(InputColumnsText(calculation, axes)));
        // Heights, and the geoid above which they are: EGM96, or a grid
        // file chosen in a dialog of its own.
        QVERIFY(!choose->comboBoxGeoid->isEnabled());
        if (!geoid.isEmpty()) {
            choose->comboBoxHeights->setCurrentIndex(1);
            QVERIFY(choose->comboBoxGeoid->isEnabled());
            QCOMPARE(choose->comboBoxGeoid->count(), 1);
        }
        if (geoid == "file") {
            choose->buttonGeoidFile->click();
            QFileDialog* grids = choose->GeoidFileDialog();
            QVERIFY(grids && grids->isVisible());
            grids->selectFile(grid);
            acceptDialog(grids);
            QCOMPARE(choose->comboBoxGeoid->currentText(), QString("sloped.gtx"));
        }
        choose->comboBoxDeg->setCurrentText(angleFormat);
        choose->comboBoxUnit->setCurrentText(unit);
        choose->checkBoxRaw->setChecked(raw);
        QCOMPARE(choose->comboBoxDeg->isEnabled(), !raw);
        const batch::BatchJob job = jobOf(calculation, angleFormat, unit, raw, system.isEmpty() ? "jp9" : system, grid);
        choose->buttons->button(QDialogButtonBox::Ok)->click();
        QVERIFY2(choose->labelError->text().isEmpty(), qPrintable(choose->labelError->text()));

        QTRY_VERIFY(flow().FileDialog() && flow().FileDialog()->acceptMode() == QFileDialog::AcceptSave);
        QFileDialog* save = flow().FileDialog();
        const QString results = path(Qs(SuggestedResultsName(file.toStdString())));
        QCOMPARE(save->selectedFiles(), QStringList{results});
        // The one kind of file says what the run computes, and how.
        QCOMPARE(save->nameFilters(), QStringList{Qs(CsvResultsFilter(job, language))});
        acceptDialog(save);
        QVERIFY(waitForRun());

        const Cli cli = runCli(cliOptions(job) + QStringList{input});
        QCOMPARE(cli.status, withErrors > 0 ? 1 : 0);
        QCOMPARE(fileBytes(results), cli.out);
        QCOMPARE(flow().choice.calculation, calculation);
        QCOMPARE(Qs(flow().choice.angleFormat), angleFormat);
        QCOMPARE(Qs(flow().choice.unit), unit);
        QCOMPARE(flow().choice.raw, raw);
        QCOMPARE(flow().choice.heights, job.heights);
        QCOMPARE(flow().choice.geoidFile, job.geoidFile);
        if (!system.isEmpty()) QCOMPARE(Qs(flow().choice.planeSystem), system);

        // What was computed and how, the counts, and the command line's
        // messages, the first few of them.
        const QString text = boxText();
        QVERIFY2(text.contains("\n\n" + Qs(CsvCalculationName(calculation, language)) + "\n" +
                               Qs(CsvRunSettingsText(job, language)) + "\n\n"),
                 qPrintable(text));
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

        QVERIFY(flow().OpenFolderButton());
        flow().OpenFolderButton()->click();
        QCOMPARE(urls_.urls, QList<QUrl>{QUrl::fromLocalFile(dir_->path())});
        QTRY_VERIFY(!flow().MessageBox());
        QCOMPARE(fileBytes(input), inputBytes);
    }

    // The run dialog offers what the last run chose, whatever the main
    // window's lists show by then; until a run has chosen, the main
    // window's.
    void runDialogOffersTheLastRunsChoice()
    {
        const QString input = path("pairs.csv");
        QFile f(input);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("35,139,0,36,140,0\n");  // no header
        f.close();
        f_->ComboBoxDeg->setCurrentText("dd.dddddddd");
        f_->ComboBoxUnit->setCurrentText("mile");
        flow().TakeInput(input);
        QVERIFY(flow().RunDialog());
        QCOMPARE(flow().RunDialog()->comboBoxDeg->currentText(), QString("dd.dddddddd"));
        QCOMPARE(flow().RunDialog()->comboBoxUnit->currentText(), QString("mile"));
        QCOMPARE(flow().RunDialog()->comboBoxCalculation->currentIndex(), 0);
        flow().RunDialog()->buttons->button(QDialogButtonBox::Cancel)->click();
        QTRY_VERIFY(!flow().IsBusy());

        flow().Run(input, path("out.csv"), jobOf(CalculationKind::ForwardInSpace, "DDMM.MMMMMM", "Feet", true));
        QVERIFY(waitForRun());
        flow().MessageBox()->close();
        f_->ComboBoxUnit->setCurrentText("meter");
        flow().TakeInput(input);
        CsvRunDialog* choose = flow().RunDialog();
        QVERIFY(choose);
        QCOMPARE(choose->comboBoxCalculation->currentIndex(), static_cast<int>(CalculationKind::ForwardInSpace));
        QCOMPARE(choose->comboBoxDeg->currentText(), QString("ddmm.mmmmmm"));
        QCOMPARE(choose->comboBoxUnit->currentText(), QString("feet"));
        QVERIFY(choose->checkBoxRaw->isChecked());
        QVERIFY(!choose->comboBoxDeg->isEnabled());
        choose->buttons->button(QDialogButtonBox::Cancel)->click();
        QTRY_VERIFY(!flow().IsBusy());

        // The system, the heights and the grid file too, on every page of a
        // calculation on plane coordinates; a grid file chosen once is
        // offered beside EGM96 also after a run above EGM96.
        const QString grid = writeSlopedGeoid(path("sloped.gtx"));
        flow().Run(input, path("out.csv"),
                   jobOf(CalculationKind::ConvertToPlane, "dd mm ss.ssss", "meter", false, "utm54n", grid));
        QVERIFY(waitForRun());
        flow().MessageBox()->close();
        flow().Run(input, path("out.csv"), jobOf(CalculationKind::Inverse, "dd mm ss.ssss", "meter", false, "utm54n", "egm96"));
        QVERIFY(waitForRun());
        flow().MessageBox()->close();
        flow().TakeInput(input);
        choose = flow().RunDialog();
        QVERIFY(choose);
        QCOMPARE(choose->comboBoxCalculation->currentIndex(), static_cast<int>(CalculationKind::Inverse));
        QVERIFY(!choose->labelSystem->isVisibleTo(choose));
        QCOMPARE(choose->comboBoxHeights->currentIndex(), 1);
        QCOMPARE(choose->comboBoxGeoid->currentIndex(), 0);
        QCOMPARE(choose->comboBoxGeoid->itemText(1), QString("sloped.gtx"));
        QCOMPARE(choose->comboBoxGeoid->itemData(1, Qt::ToolTipRole).toString(), grid);
        for (const CalculationKind kind : {CalculationKind::InverseFromPlane, CalculationKind::ConvertFromPlane}) {
            choose->comboBoxCalculation->setCurrentIndex(static_cast<int>(kind));
            QVERIFY(choose->labelSystem->isVisibleTo(choose));
            QCOMPARE(choose->SystemList(kind)->currentText(), QString("utm54n"));
        }
        // A system typed on one page stays chosen on the next.
        choose->SystemList(CalculationKind::ConvertFromPlane)->setEditText("EPSG:6677");
        choose->comboBoxCalculation->setCurrentIndex(static_cast<int>(CalculationKind::ConvertToPlane));
        QCOMPARE(choose->SystemList(CalculationKind::ConvertToPlane)->currentText(), QString("EPSG:6677"));
        QCOMPARE(choose->Job().planeSystem, std::string("EPSG:6677"));
        QCOMPARE(choose->Job().geoidFile, std::string());
    }

    // OK takes no choice that cannot run: a coordinate system or a geoid
    // grid that cannot be used, or a header whose plane coordinates are in
    // the other axis order than the system's, is said under the lists, in
    // the dialog's language where it has words of its own, and the dialog
    // stays for another choice.
    void runDialogSaysWhyAChoiceCannotRun()
    {
        const QString grid = path("not-a-grid.gtx");
        QFile text(grid);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("a text, not a grid\n");
        text.close();
        const struct {
            QByteArray content;
            QString system;
            QString geoid;
            TUiLanguage language;
            QString message;
        } cases[] = {
            {"easting,northing,h\n500000,4000000,0\n", "jp9", "", TUiLanguage::English,
             "the header of \"" + path("in.csv") + "\" names the columns \"easting,northing,h\"; the calculation "
             "reads x,y,h"},
            {"x1,y1,h1,x2,y2,h2\n0,0,0,1,1,0\n", "utm54n", "", TUiLanguage::English,
             "the calculation reads easting1,northing1,h1,easting2,northing2,h2"},
            {"x,y,h\n0,0,0\n", "jp20", "", TUiLanguage::Japanese, u8"座標系を使えません: unknown coordinate system \"jp20\""},
            {"x,y,h\n0,0,0\n", "EPSG:32654", "", TUiLanguage::English, "lies on the WGS 84 ellipsoid, not on GRS80"},
            {"lat,lon,h\n36,140,0\n", "jp9", grid, TUiLanguage::Japanese,
             u8"ジオイドを読めません: the geoid grid file " + grid + " cannot be read"},
        };
        for (const auto& c : cases) {
            QFile f(path("in.csv"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.content);
            f.close();
            f_->State().UiLanguage = c.language;
            flow().TakeInput(path("in.csv"));
            CsvRunDialog* choose = flow().RunDialog();
            QVERIFY(choose);
            const auto kind = static_cast<CalculationKind>(choose->comboBoxCalculation->currentData().toInt());
            choose->SystemList(kind)->setEditText(c.system);
            if (!c.geoid.isEmpty()) {
                choose->comboBoxHeights->setCurrentIndex(1);
                choose->UseGeoidFile(c.geoid);
            }
            choose->buttons->button(QDialogButtonBox::Ok)->click();
            QVERIFY2(choose->labelError->text().contains(c.message), qPrintable(choose->labelError->text()));
            QVERIFY(choose->labelError->isVisibleTo(choose));
            QCOMPARE(flow().RunDialog(), choose);
            QVERIFY(choose->isVisible());
            choose->buttons->button(QDialogButtonBox::Cancel)->click();
            QTRY_VERIFY(!flow().IsBusy());
        }
        // Another choice goes on to the results.
        flow().TakeInput(path("in.csv"));
        CsvRunDialog* choose = flow().RunDialog();
        choose->comboBoxHeights->setCurrentIndex(1);
        choose->UseGeoidFile(grid);
        choose->buttons->button(QDialogButtonBox::Ok)->click();
        QVERIFY(choose->labelError->text().contains("cannot be read"));
        choose->comboBoxGeoid->setCurrentIndex(0);
        choose->buttons->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(flow().FileDialog() && flow().FileDialog()->acceptMode() == QFileDialog::AcceptSave);
    }

    // The input is looked at before anything is asked: an input that cannot
    // be run says why at once, and the run dialog never opens; a header
    // that names one calculation's columns chooses it, else the last run's
    // calculation is offered.
    void inputCheckedBeforeAnyQuestion_data()
    {
        QTest::addColumn<QByteArray>("content");  // of DIR/in.csv
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("offered");  // the calculation offered, or -1
        QTest::addColumn<QString>("failure");
        const int along = static_cast<int>(CalculationKind::ForwardOnEllipsoid);
        const int space = static_cast<int>(CalculationKind::ForwardInSpace);
        QTest::newRow("header of a calculation")
            << QByteArray("# sights\nLat1, lon1,h1,azimuth,distance,h2\n35,139,0,10,500,0\n") << "DIR/in.csv" << along
            << "";
        QTest::newRow("no header: the last run's") << QByteArray("35,139,0,10,500,0\n") << "DIR/in.csv" << space << "";
        QTest::newRow("header of plane coordinates, easting first")
            << QByteArray("Easting,Northing,H\n500000,4000000,0\n") << "DIR/in.csv"
            << static_cast<int>(CalculationKind::ConvertFromPlane) << "";
        QTest::newRow("header of no calculation")
            << QByteArray("lat1,lon1,h1,x,y,z\n35,139,0,1,2,3\n") << "DIR/in.csv" << -1
            << "the header of \"DIR/in.csv\" names the columns \"lat1,lon1,h1,x,y,z\", which no calculation reads";
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEl\0a\0t\0", 8) << "DIR/in.csv" << -1
                                << "cannot read \"DIR/in.csv\": the input is UTF-16 text; save it as UTF-8 or CP932";
        QTest::newRow("a named pipe") << QByteArray() << "DIR/fifo.csv" << -1
                                      << "cannot open \"DIR/fifo.csv\": a named pipe, not a regular file";
        QTest::newRow("missing") << QByteArray() << "DIR/missing.csv" << -1
                                 << "cannot open \"DIR/missing.csv\": No such file or directory";
    }
    void inputCheckedBeforeAnyQuestion()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, input);
        QFETCH(int, offered);
        QFETCH(QString, failure);
        QFile f(path("in.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QCOMPARE(::mkfifo(qPrintable(path("fifo.csv")), 0666), 0);
        flow().choice.calculation = CalculationKind::ForwardInSpace;
        const QStringList before = namesIn(dir_->path());

        flow().TakeInput(input.replace("DIR", dir_->path()));
        CsvRunDialog* choose = flow().RunDialog();
        QCOMPARE(choose != nullptr, offered >= 0);
        if (choose) {
            QCOMPARE(choose->comboBoxCalculation->currentData().toInt(), offered);
            QVERIFY(!flow().MessageBox());
        } else {
            QCOMPARE(boxText(), "The CSV file was not calculated:\n" + failure.replace("DIR", dir_->path()));
            QVERIFY(!flow().IsBusy());
        }
        QCOMPARE(namesIn(dir_->path()), before);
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
        flow().Run(copyIn("pairs.csv"), path("out.csv"), jobOf(CalculationKind::Inverse));
        QVERIFY(waitForRun());
        QMessageBox* summary = flow().MessageBox();
        QVERIFY(summary && flow().OpenFolderButton());
        flow().OpenFolderButton()->click();
        QVERIFY(flow().MessageBox() && flow().MessageBox() != summary);
        QCOMPARE(boxText(), Qs(CsvOpenFolderFailureText(dir_->path().toStdString(), language)));
        QVERIFY(boxText().contains("\n" + dir_->path() + "\n"));
        QCOMPARE(flow().MessageBox()->icon(), QMessageBox::Warning);
    }

    // The summary of a file with more bad records than it lists.
    void summaryText()
    {
        const QString input = copyIn("errors.csv");
        flow().Run(input, path("out.csv"), jobOf(CalculationKind::Inverse, "dd.dddddddd", "feet"));
        QVERIFY(waitForRun());
        QString text = boxText();
        text.replace(QRegularExpression("Time taken: \\d+:\\d\\d"), "Time taken: T");
        QCOMPARE(text, QString("The results are in out.csv.\n\n"
                               "Distance and azimuths\n"
                               "Azimuth format dd.dddddddd, distance unit feet\n\n"
                               "Records computed: 1\n"
                               "Records with errors: 6\n"
                               "Time taken: T\n\n"
                               "line 2: expected 6 fields, found 4\n"
                               "line 3: expected 6 fields, found 8\n"
                               "line 4: byte \\x0a is a control character\n"
                               "line 6: cannot read lat1 \"abc\"\n"
                               "line 6: cannot read lon2 \"xyz\"\n"
                               "and 5 more messages"));
        QCOMPARE(flow().MessageBox()->icon(), QMessageBox::Warning);
    }

    // A file that cannot be read and one that cannot be written each say
    // why, and leave the folder as it was: the input is never written over.
    void failures_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("results");
        QTest::addColumn<CalculationKind>("calculation");
        QTest::addColumn<QString>("reason");
        const auto inverse = CalculationKind::Inverse;
        QTest::newRow("input gone") << "DIR/missing.csv" << "DIR/out.csv" << inverse
                                    << "cannot open \"DIR/missing.csv\": No such file or directory";
        QTest::newRow("input unreadable") << "/proc/self/mem" << "DIR/out.csv" << inverse
                                          << "cannot read \"/proc/self/mem\": Input/output error";
        QTest::newRow("results folder missing") << "DIR/pairs.csv" << "DIR/missing/out.csv" << inverse
                                                << "cannot write \"DIR/missing/out.csv\": No such file or directory";
        QTest::newRow("results over the input") << "DIR/pairs.csv" << "DIR/pairs.csv" << inverse
                                                << "\"DIR/pairs.csv\" is the input file";
        // Inputs that could keep the run from ever ending, refused before
        // they are opened: a named pipe waits for a writer, /dev/zero never
        // ends (here through a link with a CSV file's name).
        QTest::newRow("input a named pipe") << "DIR/fifo.csv" << "DIR/out.csv" << inverse
                                            << "cannot open \"DIR/fifo.csv\": a named pipe, not a regular file";
        QTest::newRow("input a device") << "DIR/zero.csv" << "DIR/out.csv" << inverse
                                        << "cannot open \"DIR/zero.csv\": a device, not a regular file";
        // The records hold other columns than the calculation reads: the
        // header says so, and nothing is computed.
        QTest::newRow("header of another calculation")
            << "DIR/pairs.csv" << "DIR/out.csv" << CalculationKind::ForwardOnEllipsoid
            << "the header of \"DIR/pairs.csv\" names the columns \"lat1,lon1,h1,lat2,lon2,h2\"; "
               "the calculation reads lat1,lon1,h1,azimuth,distance,h2";
    }
    void failures()
    {
        QFETCH(QString, input);
        QFETCH(QString, results);
        QFETCH(CalculationKind, calculation);
        QFETCH(QString, reason);
        copyIn("pairs.csv");
        QCOMPARE(::mkfifo(qPrintable(path("fifo.csv")), 0666), 0);
        QVERIFY(QFile::link("/dev/zero", path("zero.csv")));
        const QStringList before = namesIn(dir_->path());
        flow().Run(input.replace("DIR", dir_->path()), results.replace("DIR", dir_->path()),
                   jobOf(calculation));
        QVERIFY(waitForRun());
        QCOMPARE(boxText(), "The CSV file was not calculated:\n" + reason.replace("DIR", dir_->path()));
        QCOMPARE(flow().MessageBox()->icon(), QMessageBox::Warning);
        QVERIFY(!flow().OpenFolderButton());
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
            flow().Run(input, path("out.csv"), jobOf(CalculationKind::Inverse));
            CsvProgressDialog* dialog = flow().ProgressDialog();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            connect(flow().CurrentRun(), &CsvFileRun::progressed, dialog->buttonCancel, &QPushButton::click,
                    Qt::SingleShotConnection);
            QVERIFY(waitForRun());
            QVERIFY(!flow().ProgressDialog());
            QVERIFY(!flow().MessageBox());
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
        const batch::BatchJob job = jobOf(CalculationKind::Inverse, "DD.DDDDDDDD", "nautical mile", true);
        flow().Run(input, path("out.csv"), job);
        CsvProgressDialog* dialog = flow().ProgressDialog();
        // What the run computes, and how, shows while it runs.
        QCOMPARE(dialog->labelCalculation->text(), QString("Distance and azimuths"));
        QCOMPARE(dialog->labelSettings->text(),
                 QString("Plain numbers (metres and decimal degrees), distance unit nautical mile"));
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
        flow().Run(input, path("out.csv"), jobOf(CalculationKind::ForwardInSpace));
        QSignalSpy progressed(flow().CurrentRun(), &CsvFileRun::progressed);
        QVERIFY(progressed.wait(60000));
        f_->close();
        QVERIFY(!flow().CurrentRun());
        QCOMPARE(namesIn(dir_->path()), QStringList{"long.csv"});
        QCOMPARE(ReadCsvFileTexts((settings_->path() + "/vorkelan.ini").toStdString(), {})[0], "forward-space");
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
        flow().Run(input, path("out.csv"), jobOf(CalculationKind::Inverse));
        QTest::qWait(200);
        QSignalSpy finished(&flow(), &CsvFileFlow::runFinished);
        flow().ProgressDialog()->buttonCancel->click();
        QVERIFY(finished.wait(10000));
        QVERIFY(!flow().MessageBox());
        QCOMPARE(namesIn(dir_->path()), QStringList{"endless.csv"});

        f_->show();
        flow().Run(input, path("out.csv"), jobOf(CalculationKind::Inverse));
        QTest::qWait(200);
        QVERIFY(flow().CurrentRun());
        f_->close();
        QVERIFY(!flow().CurrentRun());
        QCOMPARE(namesIn(dir_->path()), QStringList{"endless.csv"});
    }

    // The input named for the results is refused before any question, and
    // the save dialog comes back; an existing results file is written over
    // only once the user says so (No brings the save dialog back, with the
    // file as it was). The questions are the flow's, in the caption
    // language.
    void resultsNamedInTheSaveDialog_data()
    {
        QTest::addColumn<TUiLanguage>("language");
        QTest::newRow("English") << TUiLanguage::English;
        QTest::newRow("Japanese") << TUiLanguage::Japanese;
    }
    void resultsNamedInTheSaveDialog()
    {
        QFETCH(TUiLanguage, language);
        f_->State().UiLanguage = language;
        const QString input = copyIn("pairs.csv");
        const QString results = path("pairs-results.csv");
        QFile earlier(results);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\n");
        earlier.close();
        const batch::BatchJob job = jobOf(CalculationKind::Inverse);
        // The save dialog of the flow, once it shows, with name chosen in it.
        const auto saveAs = [this](const QString& name) {
            QTRY_VERIFY(flow().FileDialog() && flow().FileDialog()->isVisible());
            flow().FileDialog()->selectFile(name);
            acceptDialog(flow().FileDialog());
            QTRY_VERIFY(flow().MessageBox() && flow().MessageBox()->isVisible());
        };

        flow().ChooseResults(input, job);
        QVERIFY(flow().FileDialog()->testOption(QFileDialog::DontConfirmOverwrite));
        saveAs(input);
        QCOMPARE(boxText(), Qs(CsvResultsAreInputText("pairs.csv", language)));
        QCOMPARE(flow().MessageBox()->icon(), QMessageBox::Warning);
        flow().MessageBox()->button(QMessageBox::Ok)->click();

        saveAs(results);
        QCOMPARE(boxText(), Qs(CsvReplaceQuestion("pairs-results.csv", language)));
        flow().MessageBox()->button(QMessageBox::No)->click();
        QTRY_VERIFY(flow().FileDialog());
        QCOMPARE(fileBytes(results), QByteArray("earlier\n"));
        QVERIFY(!flow().CurrentRun());

        acceptDialog(flow().FileDialog());  // the same name once more
        QTRY_VERIFY(flow().MessageBox() && flow().MessageBox()->isVisible());
        flow().MessageBox()->button(QMessageBox::Yes)->click();
        QVERIFY(waitForRun());
        QVERIFY(fileBytes(results).startsWith("\xEF\xBB\xBFlat1,"));
        QCOMPARE(fileBytes(input), fileBytes(kData + "pairs.csv"));
    }

    // A .csv file dropped on the window, or on one of its boxes, is checked
    // and opens the run dialog for it; other drops start nothing and leave
    // the boxes as they are.
    void dropStartsAtTheRunDialog_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("onInputBox");
        QTest::addColumn<bool>("taken");
        QTest::newRow("csv on the window") << QStringList{"pairs.csv"} << false << true;
        QTest::newRow("CSV on an input box") << QStringList{"PAIRS.CSV"} << true << true;
        QTest::newRow("text file") << QStringList{"pairs.txt"} << false << false;
        QTest::newRow("two files") << QStringList{"a.csv", "b.csv"} << false << false;
    }
    void dropStartsAtTheRunDialog()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, onInputBox);
        QFETCH(bool, taken);
        QStringList paths;
        for (const QString& name : files) {
            paths << path(name);
            QFile::copy(kData + "forward.csv", path(name));
        }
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

        CsvRunDialog* choose = flow().RunDialog();
        QCOMPARE(choose != nullptr, taken);
        QCOMPARE(f_->EditLat1->text(), boxText);
        if (!taken) return;
        QCOMPARE(choose->labelInput->text(), files[0]);
        QCOMPARE(choose->comboBoxCalculation->currentData().toInt(),
                 static_cast<int>(CalculationKind::ForwardOnEllipsoid));
        QCOMPARE(choose->windowModality(), Qt::WindowModal);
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

        flow().Run(input, path("out.csv"), jobOf(CalculationKind::ForwardOnEllipsoid));
        QSignalSpy bar(flow().ProgressDialog()->progressBar, &QProgressBar::valueChanged);
        connect(flow().CurrentRun(), &CsvFileRun::progressed, this, [&](int, qint64 done) {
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
