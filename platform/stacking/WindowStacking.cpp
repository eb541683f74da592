// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stacking/WindowStacking.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace lkv {
namespace {

// Places one top-level window directly above another by talking to the X server through Qt's xcb
// connection, with Qt's own raise as the fallback. StackAbove gathers the facts, ChooseStackMethod
// turns them into a method without touching any window, and StackAbove then carries it out. The
// server is queried afresh on each call, so a window manager that starts or stops in between is
// noticed. Replies are allocated with malloc by xcb, which is why they are held in a pointer that
// calls free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Null without an application object or on another platform such as Wayland; StackAbove reads that
// as "not X11".
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Takes the root of the first screen in the connection's setup data.
xcb_window_t RootOf(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    return xcb_setup_roots_iterator(setup).data->root;
}

// The 0 lets the server create the atom if it does not exist yet, so XCB_ATOM_NONE here means that
// the request failed.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    // X11 lets one client at a time select substructure redirection on a window, and a window
    // manager has to hold it on the root. all_event_masks combines the selections of all clients,
    // so the bit shows up here whoever set it.
    return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

bool RestackSupported(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
    const xcb_atom_t restack = Atom(c, "_NET_RESTACK_WINDOW");
    if (supported == XCB_ATOM_NONE || restack == XCB_ATOM_NONE) return false;
    // At most 4096 atoms: more than any window manager lists.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes 4, so 40 bytes hold 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == restack) return true;
    return false;
}

// The message goes to the root window, where the window manager listens, while event.window names
// the window to move. Unused data fields stay zero from the initialiser.
void SendRestack(xcb_connection_t* c, xcb_window_t root, xcb_window_t panel, xcb_window_t owner) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = panel;
    event.type = Atom(c, "_NET_RESTACK_WINDOW");
    event.data.data32[0] = 1;  // source: a normal application
    event.data.data32[1] = owner;
    event.data.data32[2] = XCB_STACK_MODE_ABOVE;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void ConfigureAbove(xcb_connection_t* c, xcb_window_t panel, xcb_window_t owner) {
    // xcb expects the values in the order of their mask bits: sibling first, then stack mode.
    const std::uint32_t values[] = {owner, XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c, panel, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

}  // namespace

// The order of the tests matters: each fact means something only once the ones before it are
// settled. For example, x11 and windowManager true with restackSupported false gives Raise,
// because a managed window's stacking is the window manager's to decide.
StackMethod ChooseStackMethod(const StackingFacts& facts) {
    if (facts.sameWindow) return StackMethod::None;
    if (!facts.x11) return StackMethod::Raise;
    if (!facts.windowManager) return StackMethod::Configure;
    return facts.restackSupported ? StackMethod::Restack : StackMethod::Raise;
}

bool StackAbove(QWidget* panel, QWidget* owner) {
    QWidget* top = panel ? panel->window() : nullptr;
    QWidget* below = owner ? owner->window() : nullptr;
    StackingFacts facts;
    facts.sameWindow = !top || !below || top == below;
    xcb_connection_t* c = facts.sameWindow ? nullptr : X11Connection();
    facts.x11 = c != nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    if (c) {
        root = RootOf(c);
        facts.windowManager = WindowManagerRuns(c, root);
        // The property is read only when a window manager runs, which saves round trips and
        // ignores a list left behind by one that has ended.
        facts.restackSupported = facts.windowManager && RestackSupported(c, root);
    }
    switch (ChooseStackMethod(facts)) {
        case StackMethod::None: return false;
        case StackMethod::Raise: top->raise(); return true;
        case StackMethod::Configure:
            // winId() creates the native window if there is none yet, so both ids exist before the
            // request is built.
            ConfigureAbove(c, static_cast<xcb_window_t>(top->winId()), static_cast<xcb_window_t>(below->winId()));
            break;
        case StackMethod::Restack:
            SendRestack(c, root, static_cast<xcb_window_t>(top->winId()), static_cast<xcb_window_t>(below->winId()));
            break;
    }
    // Requests wait in xcb's buffer until flushed. Configure and Restack are chosen only with a
    // connection, so c is not null here; Raise has already returned. True means that the request
    // was sent, not that it was granted.
    xcb_flush(c);
    return true;
}

}  // namespace lkv
