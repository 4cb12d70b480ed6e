// A clipboard manager reduced to what a program that ends relies on: it owns
// the CLIPBOARD_MANAGER selection; asked to SAVE_TARGETS, it fetches the
// clipboard's text (UTF8_STRING), takes the clipboard itself, answers the
// program, and from then on serves that text. Prints "ready" once it owns
// CLIPBOARD_MANAGER; runs until it is killed.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by AtomNamed, notify and main; main connects before either helper is called.
xcb_connection_t* c = nullptr;

xcb_atom_t AtomNamed(const char* name)
{
    // Interns the name, creating the atom if it does not exist (only_if_exists is 0), and blocks
    // for the reply.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    // A failed reply gives XCB_ATOM_NONE; the reply is freed in both cases.
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
}

// Completes a selection request by telling the requestor where the answer lies; a property of
// XCB_ATOM_NONE means the conversion was refused.
void notify(xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time)
{
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.requestor = requestor;
    n.selection = selection;
    n.target = target;
    n.property = property;
    n.time = time;
    // With propagate off and an empty mask, the event goes to the client that created the
    // requestor window.
    xcb_send_event(c, 0, requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    xcb_flush(c);
}

}  // namespace

int main()
{
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // A 1x1 input-only window that is never mapped; it only owns selections and receives the
    // fetched property.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    const xcb_atom_t manager = AtomNamed("CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = AtomNamed("SAVE_TARGETS");
    const xcb_atom_t clipboard = AtomNamed("CLIPBOARD");
    const xcb_atom_t utf8 = AtomNamed("UTF8_STRING");
    const xcb_atom_t targets = AtomNamed("TARGETS");
    const xcb_atom_t fetched = AtomNamed("FAKE_MANAGER_DATA");
    xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
    xcb_flush(c);
    // Printed after the flush, so the ownership request has gone out by the time a reader sees
    // "ready".
    std::puts("ready");
    std::fflush(stdout);

    std::string text;
    xcb_selection_request_event_t saving{};  // the program's SAVE_TARGETS request in progress
    bool isSaving = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        // The high bit marks events delivered by SendEvent; masking it lets those match as well.
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST: {
            const auto* r = reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (r->selection == manager && r->target == saveTargets) {
                // The request is kept because it is answered only later, when the SelectionNotify
                // for the clipboard fetch arrives.
                saving = *r;
                isSaving = true;
                // Asks the current clipboard owner to write its UTF8_STRING into FAKE_MANAGER_DATA
                // on this window.
                xcb_convert_selection(c, window, clipboard, utf8, fetched, r->time);
                xcb_flush(c);
            } else if (r->selection == clipboard && r->target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, r->property, XCB_ATOM_ATOM, 32, 2, offered);
                notify(r->requestor, r->selection, r->target, r->property, r->time);
            } else if (r->selection == clipboard && r->target == utf8) {
                // Before any save the text is empty, so a zero-length property is written.
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, r->property, utf8, 8,
                                    static_cast<uint32_t>(text.size()), text.data());
                notify(r->requestor, r->selection, r->target, r->property, r->time);
            } else {
                notify(r->requestor, r->selection, r->target, XCB_ATOM_NONE, r->time);
            }
            break;
        }
        case XCB_SELECTION_NOTIFY: {
            const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            if (!isSaving || n->selection != clipboard) break;
            if (n->property != XCB_ATOM_NONE) {
                xcb_get_property_reply_t* p = xcb_get_property_reply(
                    c, xcb_get_property(c, 1, window, fetched, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
                if (p) text.assign(static_cast<const char*>(xcb_get_property_value(p)),
                                   static_cast<std::size_t>(xcb_get_property_value_length(p)));
                std::free(p);
                // Only a successful fetch takes CLIPBOARD; after a refusal the program is still
                // answered, but the clipboard keeps its owner.
                xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
            }
            // The saved copy is used because the original request event was freed when it was
            // handled.
            notify(saving.requestor, manager, saveTargets, saving.property, saving.time);
            isSaving = false;
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    return 0;
}
