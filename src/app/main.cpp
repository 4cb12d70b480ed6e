// Process entry of the calculator window: the application object, the main
// window, the report window, the forward and plane coordinates windows (hidden)
// and the event loop.
#include <QApplication>
#include <QIcon>

#include "app/clipboard_keeper.h"
#include "app/form_main.h"
#include "app/form_report.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Ties the windows to the installed desktop entry and its icon, so the
    // desktop shows the calculator's own icon and name for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorkelan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vorkelan")));
    vorkelan::Forms forms = vorkelan::CreateForms();
    vorkelan::TFormMain& formMain = *forms.FormMain;
    formMain.show();
    formMain.activateWindow();

    const int status = app.exec();
    // What the user copied last stays on the clipboard after the program.
    vorkelan::KeepClipboardAfterExit(QCoreApplication::applicationDirPath());
    return status;
}
