// Process entry of the calculator window: the application object, the main
// window, the report window (hidden) and the event loop.
//
// VORKELAN_SCREENSHOT=file.png is a hook for the screenshot script: once the
// window has been activated and has loaded its settings, Calc is pressed, the
// window's image is written to that file and the program closes as if Exit
// had been pressed. With VORKELAN_SCREENSHOT_WINDOW=forward-ellipsoid or
// forward-space the forward window is opened from its menu entry as well,
// Calc is pressed there, and the image is that window's.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/clipboard_keeper.h"
#include "app/form_forward.h"
#include "app/form_main.h"
#include "app/form_report.h"

namespace {

// A moment for the window system to map and activate a window.
constexpr int kSettleMs = 500;

void scheduleScreenshot(vorkelan::TForms& forms, const QString& path, const QString& window)
{
    vorkelan::TFormMain& form = *forms.FormMain;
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
