#include "app/clipboard_keeper.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "app/x11_desktop.h"

namespace vorkelan {
namespace {

// Where the helper lies relative to the calculator's folder once installed:
// the build works it out from the folders it installs the two programs to.
constexpr const char* kClipboardHelperFromProgram = VORKELAN_HELPER_DIR;

bool SendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent),
                                 MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

// Waits at most timeoutMs for the helper's "ready" line.
bool ReadyWithin(int fd, int timeoutMs)
{
    std::string answer;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, timeoutMs);
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return false;
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        answer.append(buffer, static_cast<std::size_t>(n));
        if (answer.find('\n') != std::string::npos) return answer == "ready\n";
    }
}

}  // namespace

QString ClipboardHelperPath(const QString& programFolder)
{
    for (const QString& folder :
         {programFolder, programFolder + QLatin1Char('/') + QLatin1String(kClipboardHelperFromProgram)}) {
        const QFileInfo helper(folder + QLatin1Char('/') + QLatin1String(kClipboardHelperName));
        if (helper.isFile() && helper.isExecutable()) return helper.absoluteFilePath();
    }
    return {};
}

std::optional<QByteArray> ClipboardHelperInput(const QMimeData& data)
{
    if (data.hasImage()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG")) return std::nullopt;
        return QByteArray("image\n") + png;
    }
    if (data.hasText()) return QByteArray("text\n") + data.text().toUtf8();
    return std::nullopt;
}

std::optional<pid_t> KeepClipboardAfterExit(const QString& programFolder)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard()) return std::nullopt;
    // A clipboard manager takes the data over when the application ends.
    if (ClipboardManagerRunning()) return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    const std::optional<QByteArray> input = data ? ClipboardHelperInput(*data) : std::nullopt;
    if (!input) return std::nullopt;
    const QByteArray helper = ClipboardHelperPath(programFolder).toLocal8Bit();
    if (helper.isEmpty()) return std::nullopt;

    // One socket serves as the helper's standard input and output; writing to
    // a helper that died cannot raise SIGPIPE here.
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return std::nullopt;
    const char* const argv[] = {helper.constData(), "-platform", "xcb", nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec. A session of
        // its own: closing the terminal the calculator ran in ends nothing.
        ::setsid();
        if (::dup2(sockets[1], STDIN_FILENO) < 0 || ::dup2(sockets[1], STDOUT_FILENO) < 0) ::_exit(127);
        ::close_range(3, ~0U, 0);
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(sockets[1]);
    bool ready = false;
    if (pid > 0 && SendAll(sockets[0], *input) && ::shutdown(sockets[0], SHUT_WR) == 0)
        ready = ReadyWithin(sockets[0], kClipboardHelperWaitMs);
    ::close(sockets[0]);
    if (pid <= 0 || !ready) return std::nullopt;
    return pid;
}

}  // namespace vorkelan
