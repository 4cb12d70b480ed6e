// vorkelan-screenshot: starts the calculator's windows as the program does,
// with a settings file of its own, and writes the image of one of them:
//
//   vorkelan-screenshot [--window WINDOW] [--csv FILE] IMAGE.png SETTINGS.ini
//
// WINDOW is one of
//   main               (the default) the main window after Calc;
//   forward-ellipsoid  the forward window along the ellipsoid, opened from
//   forward-space      its menu entry, after Calc there (the main window's
//                      Calc is pressed first);
//   plane              the plane coordinates window, opened from its menu
//                      entry, with heights above the EGM96 geoid, after Calc
//                      there;
//   csv-run            the dialog in which File, "Calculate a CSV file…"
//                      chooses the calculation, format and unit for the CSV
//                      file FILE;
//   csv-progress       the progress dialog of a run of the CSV file FILE of
//                      station pairs, as File, "Calculate a CSV file…" runs
//                      it, once the bar has passed 40 % and its clock a
//                      second; the run is then cancelled, so no results file
//                      is left.
// The windows are given a moment to be mapped and activated first. Exits 0
// once the image is written, 1 when it could not be written or none was
// taken in time, 2 on wrong arguments. scripts/screenshot runs it under a
// virtual X server for the README's images.
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "app/csv_file_flow.h"
#include "app/form_forward.h"
#include "app/form_main.h"
#include "app/form_plane.h"
#include "app/form_report.h"
#include "window_text/csv_file_texts.h"

namespace {

using namespace vorkelan;

// A moment for the window system to map and activate a window.
constexpr int kSettleMs = 500;
// The progress dialog is shown once the run is this far, in thousandths, and
// has taken this long: its clock then shows more than nothing.
constexpr int kProgressShotStep = 400;
constexpr double kProgressShotSeconds = 1.2;
// No image by then: something is stuck, and the tool says so.
constexpr int kGiveUpMs = 120000;

constexpr int kExitNoImage = 1;
constexpr int kExitUsage = 2;

// Writes the image of shown; status becomes 0 once it is written.
void Save(QWidget& shown, const QString& path, int& status)
{
    QApplication::processEvents();
    if (shown.grab().save(path, "PNG"))
        status = 0;
    else
        std::fprintf(stderr, "vorkelan-screenshot: cannot write %s\n", qPrintable(path));
}

// Writes the image of shown and closes the main window, which ends the
// program.
void Shoot(QWidget& shown, const QString& path, TFormMain& form, int& status)
{
    Save(shown, path, status);
    form.close();
}

// The main window after Calc, or a forward window opened from its menu entry
// after Calc there.
void ScheduleWindowShot(TFormMain& form, FormForward* forward, QAction* opener, const QString& path, int& status)
{
    QTimer::singleShot(kSettleMs, &form, [&form, forward, opener, path, &status] {
        form.FormActivate();  // in case no activation reached the window
        form.ButtonCalc->click();
        if (!forward) {
            Shoot(form, path, form, status);
            return;
        }
        opener->trigger();
        forward->buttonCalc->click();
        QTimer::singleShot(kSettleMs, forward, [forward, &form, path, &status] { Shoot(*forward, path, form, status); });
    });
}

// The plane coordinates window from its menu entry, with the heights typed
// above the geoid, so that it shows the geoid heights too.
void SchedulePlaneShot(TFormMain& form, FormPlane& plane, const QString& path, int& status)
{
    QTimer::singleShot(kSettleMs, &form, [&form, &plane, path, &status] {
        form.FormActivate();  // in case no activation reached the window
        form.PlaneCoordinates1->trigger();
        plane.comboBoxHeights->setCurrentIndex(1);
        plane.buttonCalc->click();
        QTimer::singleShot(kSettleMs, &plane, [&plane, &form, path, &status] { Shoot(plane, path, form, status); });
    });
}

void ScheduleProgressShot(TFormMain& form, const QString& input, const QString& path, int& status)
{
    QTimer::singleShot(kSettleMs, &form, [&form, input, path, &status] {
        form.FormActivate();  // in case no activation reached the window
        CsvFileFlow& flow = *form.CsvFile;
        const QFileInfo in(input);
        const std::string name = SuggestedResultsName(in.fileName().toStdString());
        const QString results = in.absolutePath() + "/" + QString::fromStdString(name);
        flow.Run(input, results, batch::BatchJob{});
        CsvProgressDialog* dialog = flow.ProgressDialog();
        auto shot = std::make_shared<QMetaObject::Connection>();
        *shot = QObject::connect(flow.CurrentRun(), &CsvFileRun::progressed, dialog,
                                 [dialog, path, shot, &status](int step) {
                                     if (step < kProgressShotStep || dialog->ElapsedSeconds() < kProgressShotSeconds)
                                         return;
                                     QObject::disconnect(*shot);
                                     Save(*dialog, path, status);
                                     dialog->buttonCancel->click();
                                 });
        QObject::connect(&flow, &CsvFileFlow::runFinished, &form, &QWidget::close);
    });
}

// The run dialog for input, as the flow opens it once the input is checked.
void ScheduleRunDialogShot(TFormMain& form, const QString& input, const QString& path, int& status)
{
    QTimer::singleShot(kSettleMs, &form, [&form, input, path, &status] {
        form.FormActivate();  // in case no activation reached the window
        form.CsvFile->TakeInput(input);
        CsvRunDialog* dialog = form.CsvFile->RunDialog();
        if (!dialog) {
            std::fprintf(stderr, "vorkelan-screenshot: %s was refused\n", qPrintable(input));
            form.close();
            return;
        }
        QTimer::singleShot(kSettleMs, dialog, [dialog, &form, path, &status] { Shoot(*dialog, path, form, status); });
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the image of one of the calculator's windows.");
    parser.addHelpOption();
    const QCommandLineOption windowOption(
        "window", "main, forward-ellipsoid, forward-space, plane, csv-run or csv-progress (default: main).", "window",
        "main");
    const QCommandLineOption csvOption("csv", "The CSV file that csv-run and csv-progress take.", "file");
    parser.addOption(windowOption);
    parser.addOption(csvOption);
    parser.addPositionalArgument("image", "The PNG file to write.");
    parser.addPositionalArgument("settings", "The settings file the windows use.");
    parser.process(app);
    const QStringList paths = parser.positionalArguments();
    const QString window = parser.value(windowOption);
    const QStringList windows{"main", "forward-ellipsoid", "forward-space", "plane", "csv-run", "csv-progress"};
    if (paths.size() != 2 || !windows.contains(window) || window.startsWith("csv-") != parser.isSet(csvOption)) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return kExitUsage;
    }
    const QString image = paths[0];

    Startup startup;
    startup.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
    startup.Arguments = {paths[1].toStdString()};
    Forms forms = CreateForms(startup);
    TFormMain& form = *forms.FormMain;
    form.show();
    form.activateWindow();

    int status = kExitNoImage;
    if (window == "csv-progress")
        ScheduleProgressShot(form, parser.value(csvOption), image, status);
    else if (window == "csv-run")
        ScheduleRunDialogShot(form, parser.value(csvOption), image, status);
    else if (window == "forward-ellipsoid")
        ScheduleWindowShot(form, forms.FormForwardOnEllipsoid.get(), form.ForwardOnEllipsoid1, image, status);
    else if (window == "plane")
        SchedulePlaneShot(form, *forms.FormPlaneCoordinates, image, status);
    else if (window == "forward-space")
        ScheduleWindowShot(form, forms.FormForwardInSpace.get(), form.ForwardInSpace1, image, status);
    else
        ScheduleWindowShot(form, nullptr, nullptr, image, status);
    QTimer::singleShot(kGiveUpMs, &app, [&status] {
        std::fprintf(stderr, "vorkelan-screenshot: no image after %d s\n", kGiveUpMs / 1000);
        QCoreApplication::exit();
    });
    app.exec();
    return status;
}
