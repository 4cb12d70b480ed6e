// vorkelan-clipboard: keeps the calculator's last copy on the X11 clipboard
// after the calculator has closed, until another program takes the
// clipboard; then it ends. The calculator starts it as it exits, when no
// clipboard manager runs (see app/clipboard_keeper.h).
//
// Standard input: a line "text" followed by UTF-8 text, or a line "image"
// followed by a PNG image, up to the end of the input. Standard output: the
// line "ready" once the helper owns the clipboard, or "failed"; nothing more.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

int answer(const char* line, int status)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
    ::close(STDOUT_FILENO);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string kind;
    std::getline(std::cin, kind);
    const std::string data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());

    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (kind == "text") {
        clipboard->setText(QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size())));
    } else if (kind == "image") {
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(data.data()),
                                              static_cast<int>(data.size()), "PNG");
        if (image.isNull()) return answer("failed\n", 1);
        clipboard->setImage(image);
    } else {
        return answer("failed\n", 1);
    }
    if (!clipboard->ownsClipboard()) return answer("failed\n", 1);

    // Another program that copies takes the clipboard: nothing is left to keep.
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QCoreApplication::quit();
    });
    answer("ready\n", 0);
    return QGuiApplication::exec();
}
