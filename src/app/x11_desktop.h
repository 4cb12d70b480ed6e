// What an X11 desktop tells beyond what Qt asks it: the frame the window
// manager will draw around a window that is not shown yet, and whether a
// clipboard manager runs. On every other platform (offscreen, Wayland) the
// answers are "no frame" and "no manager".
#pragma once

#include <QMargins>

class QWidget;

namespace vorkelan {

// The frame that the window manager will put around window once it is
// shown, asked before it is (the _NET_REQUEST_FRAME_EXTENTS request of the
// EWMH; waits at most kFrameExtentsWaitMs for the answer). Empty when no
// window manager runs or it does not answer. Creates window's native window.
inline constexpr int kFrameExtentsWaitMs = 500;
QMargins FrameMarginsBeforeShow(QWidget& window);

// True when a clipboard manager owns the CLIPBOARD_MANAGER selection: it
// takes over the clipboard of a program that ends.
bool ClipboardManagerRunning();

}  // namespace vorkelan
