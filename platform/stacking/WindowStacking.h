// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stacking of top-level windows relative to each other, which Qt offers only
// as raise and lower (to the very top or bottom of the whole stack).

class QWidget;

namespace lkv {

// How a window is put directly above another one.
enum class StackMethod {
    None,       // nothing to do: no window, or the window and its owner are one
    Configure,  // X11 without a window manager: configure with sibling and stack mode Above
    Restack,    // X11 with a window manager that supports _NET_RESTACK_WINDOW: ask it
    Raise,      // anything else: raise to the top (right after the owner was raised)
};

struct StackingFacts {
    bool sameWindow = false;        // panel and owner are one top-level, or one is missing
    bool x11 = false;               // the platform is X11 (xcb)
    bool windowManager = false;     // some client redirects the root's substructure
    bool restackSupported = false;  // _NET_SUPPORTED lists _NET_RESTACK_WINDOW
};

StackMethod ChooseStackMethod(const StackingFacts& facts);

// Puts panel's top-level window directly above owner's in the stacking order,
// without activating it. False when there was nothing to stack.
bool StackAbove(QWidget* panel, QWidget* owner);

}  // namespace lkv
