// Process entry of the calculator window: the application object, the main
// window, the report window (hidden) and the event loop.
//
// VORKELAN_SCREENSHOT=file.png is a hook for the screenshot script: once the
// window has been activated and has loaded its settings, Calc is pressed, the
// window's image is written to that file and the program closes as if Exit
// had been pressed.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/clipboard_keeper.h"
#include "app/form_main.h"
#include "app/form_report.h"

namespace {

void scheduleScreenshot(vorkelan::TFormMain& form, const QString& path)
{
    // A moment for the window system to map and activate the window.
    QTimer::singleShot(500, &form, [&form, path] {
        form.FormActivate();  // in case no activation reached the window
        form.ButtonCalc->click();
        QApplication::processEvents();
        if (!form.grab().save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        form.close();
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
        scheduleScreenshot(formMain, QString::fromLocal8Bit(shot));
    const int status = app.exec();
    // What the user copied last stays on the clipboard after the program.
    vorkelan::keepClipboardAfterExit(QCoreApplication::applicationDirPath());
    return status;
}
