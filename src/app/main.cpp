// Process entry of the calculator window: the application object, the main
// window, the report window (hidden) and the event loop.
//
// VORKELAN_SCREENSHOT=file.png is a hook for the screenshot script: once the
// window has been activated and has loaded its settings, Calc is pressed, the
// window's image is written to that file and the program closes as if Exit
// had been pressed. With VORKELAN_SCREENSHOT_WINDOW=forward-ellipsoid or
// forward-space the forward window is opened from its menu entry as well,
// Calc is pressed there, and the image is that window's. With
// VORKELAN_SCREENSHOT_WINDOW=csv-progress the CSV file named by
// VORKELAN_SCREENSHOT_CSV is run as File, "Calculate a CSV file…" runs it;
// the image is the progress dialog's once the bar has passed 40 % and its
// clock a second, and the run is then cancelled, so no results file is left.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/clipboard_keeper.h"
#include "app/csv_file_flow.h"
#include "window_text/csv_file_texts.h"
#include "app/form_forward.h"
#include "app/form_main.h"
#include "app/form_report.h"

namespace {

// A moment for the window system to map and activate a window.
constexpr int kSettleMs = 500;
// The progress dialog is shown once the run is this far, in thousandths, and
// has taken this long: its clock then shows more than nothing.
constexpr int kProgressShotStep = 400;
constexpr double kProgressShotSeconds = 1.2;

void scheduleProgressScreenshot(vorkelan::TFormMain& form, const QString& path, const QString& input)
{
    QTimer::singleShot(kSettleMs, &form, [&form, path, input] {
        form.FormActivate();  // in case no activation reached the window
        vorkelan::CsvFileFlow& flow = *form.CsvFile;
        const QFileInfo in(input);
        const std::string name = vorkelan::SuggestedResultsName(in.fileName().toStdString());
        const QString results = in.absolutePath() + "/" + QString::fromStdString(name);
        flow.run(input, results, vorkelan::CalculationKind::Inverse);
        vorkelan::CsvProgressDialog* dialog = flow.progressDialog();
        auto shot = std::make_shared<QMetaObject::Connection>();
        *shot = QObject::connect(flow.currentRun(), &vorkelan::CsvFileRun::progressed, dialog,
                                 [dialog, path, shot](int step) {
                                     if (step < kProgressShotStep || dialog->elapsedSeconds() < kProgressShotSeconds)
                                         return;
                                     QObject::disconnect(*shot);
                                     QApplication::processEvents();
                                     if (!dialog->grab().save(path, "PNG"))
                                         std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                                     dialog->buttonCancel->click();
                                 });
        QObject::connect(&flow, &vorkelan::CsvFileFlow::runFinished, &form, &QWidget::close);
    });
}

void scheduleScreenshot(vorkelan::TForms& forms, const QString& path, const QString& window)
{
    vorkelan::TFormMain& form = *forms.FormMain;
    if (window == QLatin1String("csv-progress")) {
        scheduleProgressScreenshot(form, path, qEnvironmentVariable("VORKELAN_SCREENSHOT_CSV"));
        return;
    }
    vorkelan::FormForward* forward = nullptr;
    QAction* opener = nullptr;
    if (window == QLatin1String("forward-ellipsoid")) {
        forward = forms.FormForwardOnEllipsoid.get();
        opener = form.ForwardOnEllipsoid1;
    } else if (window == QLatin1String("forward-space")) {
        forward = forms.FormForwardInSpace.get();
        opener = form.ForwardInSpace1;
    }
    const auto shoot = [&form, path](QWidget& shown) {
        QApplication::processEvents();
        if (!shown.grab().save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        form.close();
    };
    QTimer::singleShot(kSettleMs, &form, [&form, forward, opener, shoot] {
        form.FormActivate();  // in case no activation reached the window
        form.ButtonCalc->click();
        if (!forward) {
            shoot(form);
            return;
        }
        opener->trigger();
        forward->buttonCalc->click();
        QTimer::singleShot(kSettleMs, forward, [forward, shoot] { shoot(*forward); });
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Ties the windows to the installed desktop entry and its icon, so the
    // desktop shows the calculator's own icon and name for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorkelan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vorkelan")));
    vorkelan::TForms forms = vorkelan::CreateForms();
    vorkelan::TFormMain& formMain = *forms.FormMain;
    formMain.show();
    formMain.activateWindow();

    if (const char* shot = std::getenv("VORKELAN_SCREENSHOT"); shot && *shot)
        scheduleScreenshot(forms, QString::fromLocal8Bit(shot), qEnvironmentVariable("VORKELAN_SCREENSHOT_WINDOW"));
    const int status = app.exec();
    // What the user copied last stays on the clipboard after the program.
    vorkelan::keepClipboardAfterExit(QCoreApplication::applicationDirPath());
    return status;
}
