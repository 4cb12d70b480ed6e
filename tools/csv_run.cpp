// vorkelan-csv-run: runs a CSV file as the window's File, "Calculate a CSV
// file…" runs it, and says how long that took, for bench/csv_window_vs_cli.sh
// to set against the command line on the same file:
//
//   vorkelan-csv-run [--forward | --forward-space] [--angle-format F]
//                    [--unit U] [--raw] INPUT RESULTS SETTINGS.ini
//
// The main window is created and shown as the program does (with a settings
// file of its own), and the run goes through the window's CSV flow with its
// progress dialog, on the threads the window starts; only the file dialogs
// and the run dialog are left out. The results are what the window writes:
// byte for byte the command line's output with the same options and --bom.
// Prints the records, the seconds from the start of the run to its summary,
// and the process's CPU seconds so far. Exits 0 when the run completed, 1
// when it failed, 2 on wrong arguments.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

#include "app/csv_file_flow.h"
#include "app/form_forward.h"
#include "app/form_main.h"
#include "app/form_report.h"
#include "app/widget_helpers.h"
#include "text/units.h"

namespace {

using namespace vorkelan;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Runs a CSV file as the window's File, Calculate a CSV file… does, and times it.");
    parser.addHelpOption();
    const QCommandLineOption forward("forward", "Forward along the ellipsoid.");
    const QCommandLineOption forwardSpace("forward-space", "Forward in space.");
    const QCommandLineOption angleFormat("angle-format", "The angle format's list text.", "F",
                                         Qs(kDefaultAngleFormatText));
    const QCommandLineOption unit("unit", "The length unit's list text.", "U", Qs(kDefaultLengthUnitText));
    const QCommandLineOption raw("raw", "Plain numbers.");
    parser.addOptions({forward, forwardSpace, angleFormat, unit, raw});
    parser.addPositionalArgument("input", "The CSV file to run.");
    parser.addPositionalArgument("results", "The results file to write.");
    parser.addPositionalArgument("settings", "The settings file the window uses.");
    parser.process(app);
    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 3 || (parser.isSet(forward) && parser.isSet(forwardSpace))) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return kExitUsage;
    }

    batch::BatchJob job;
    job.calculation = parser.isSet(forward)        ? CalculationKind::ForwardOnEllipsoid
                      : parser.isSet(forwardSpace) ? CalculationKind::ForwardInSpace
                                                   : CalculationKind::Inverse;
    job.angleFormat = parser.value(angleFormat).toStdString();
    job.unit = parser.value(unit).toStdString();
    job.output = parser.isSet(raw) ? batch::OutputMode::Raw : batch::OutputMode::Texts;

    Startup startup;
    startup.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
    startup.Arguments = {paths[2].toStdString()};
    Forms forms = CreateForms(startup);
    TFormMain& form = *forms.FormMain;
    form.show();

    int status = kExitFailed;
    QElapsedTimer clock;
    CsvFileFlow& flow = *form.CsvFile;
    QObject::connect(&flow, &CsvFileFlow::runFinished, &form, [&] {
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        QMessageBox* box = flow.MessageBox();
        if (box && box->icon() != QMessageBox::Critical && flow.OpenFolderButton()) status = 0;
        std::printf("%s\nrun: %.3f s, process CPU: %.3f s\n", box ? qPrintable(box->text()) : "cancelled", seconds,
                    CpuSeconds());
        form.close();
    });
    QTimer::singleShot(0, &form, [&] {
        clock.start();
        flow.Run(paths[0], paths[1], job);
    });
    app.exec();
    return status;
}
