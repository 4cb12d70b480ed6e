/*
 * Asks the X11 window manager and the clipboard selection through the xcb connection that Qt's X11
 * platform holds, and gives empty answers when there is no such connection. Small helpers look up
 * atoms by name, find the root window and wrap each xcb reply in a pointer that frees it. Frame
 * margins come from sending the EWMH request to the root window, then polling the window's extents
 * property until it shows up or the wait runs out.
 */
#include "app/x11_desktop.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vorkelan {
namespace {

xcb_connection_t* X11Connection()
{
    // Null when there is no application or the platform is not X11 (offscreen, Wayland), so every
    // caller falls back to its empty answer.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb hands replies over in malloc'd memory.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t AtomNamed(xcb_connection_t* c, const char* name)
{
    const auto reply =
        Own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootWindow(xcb_connection_t* c)
{
    // The first screen's root window, to which EWMH properties and requests belong.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// True when the running window manager lists atom among what it supports.
bool WindowManagerSupports(xcb_connection_t* c, xcb_atom_t atom)
{
    const xcb_atom_t supported = AtomNamed(c, "_NET_SUPPORTED");
    const auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, RootWindow(c), supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so dividing by 4 gives the atom count; at most 4096 atoms are read.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == atom) return true;
    return false;
}

}  // namespace

QMargins FrameMarginsBeforeShow(QWidget& window)
{
    xcb_connection_t* c = X11Connection();
    if (!c) return {};
    const xcb_atom_t request = AtomNamed(c, "_NET_REQUEST_FRAME_EXTENTS");
    // Without support the property would never be set, and the loop below would always wait the
    // whole timeout.
    if (request == XCB_ATOM_NONE || !WindowManagerSupports(c, request)) return {};

    // winId() creates the native window if it does not exist yet.
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // The window manager selects these masks on the root, so sending with them is how it receives
    // the request.
    xcb_send_event(c, 0, RootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Flushed so the request is out before polling starts.
    xcb_flush(c);

    // The window manager answers by setting _NET_FRAME_EXTENTS (left, right,
    // top, bottom) on the window.
    const xcb_atom_t extents = AtomNamed(c, "_NET_FRAME_EXTENTS");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const auto reply =
            Own(xcb_get_property_reply(c, xcb_get_property(c, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // The property order is left, right, top, bottom, while QMargins takes left, top,
            // right, bottom. For example, extents 2, 2, 30, 4 give QMargins(2, 30, 2, 4).
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
        // Polls every 5 ms, about 100 times within the 500 ms limit.
        if (waited.elapsed() >= kFrameExtentsWaitMs) return {};
        QThread::msleep(5);
    }
}

bool ClipboardManagerRunning()
{
    xcb_connection_t* c = X11Connection();
    if (!c) return false;
    const xcb_atom_t manager = AtomNamed(c, "CLIPBOARD_MANAGER");
    if (manager == XCB_ATOM_NONE) return false;
    const auto reply = Own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr));
    // XCB_NONE as the owner means no client holds the selection.
    return reply && reply->owner != XCB_NONE;
}

}  // namespace vorkelan
