// Keeping the last copy on the clipboard after the calculator closes.
//
// On X11 the clipboard is not a store: the program that copied serves the
// data to whoever pastes, so it goes when that program ends. A clipboard
// manager, where one runs, takes the data over as the program ends (Qt hands
// it over when the application object goes). Where none runs, the window
// starts the helper program vorkelan-clipboard at exit and passes it the
// last copy, text or image; the helper serves it until another program takes
// the clipboard, then ends. Elsewhere (Wayland, offscreen) nothing is done.
//
// The helper lies beside the calculator in the build tree, and in
// <libexecdir>/vorkelan/ when installed (by default /usr/libexec/vorkelan/),
// found by its path from the calculator's folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

class QMimeData;

namespace vorkelan {

inline constexpr const char* kClipboardHelperName = "vorkelan-clipboard";

// How long the window waits at exit for the helper to own the clipboard.
inline constexpr int kClipboardHelperWaitMs = 5000;

// The helper program found from the calculator's folder, or empty.
QString ClipboardHelperPath(const QString& programFolder);

// What the helper reads on its standard input: a line "text" with UTF-8
// text after it, or "image" with a PNG image; nothing for data that is
// neither.
std::optional<QByteArray> ClipboardHelperInput(const QMimeData& data);

// Run as the application is about to end: when this program owns the X11
// clipboard and no clipboard manager runs, starts the helper with the
// clipboard's data and waits until it owns the clipboard. The helper's
// process id, or nothing when none was started or it did not get ready.
std::optional<pid_t> KeepClipboardAfterExit(const QString& programFolder);

}  // namespace vorkelan
