// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test sees of a private X server: the top-level windows and their
// owners, their stacking, shapes and pixels, and a few windows of its own.

#include <xcb/xcb.h>

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lkv::test {

struct TopLevel {
    xcb_window_t window = 0;  // the client's own window, not a window manager's frame around it
    std::uint32_t pid = 0;    // _NET_WM_PID, 0 when unset
    std::string name;         // _NET_WM_NAME, else WM_NAME
    QRect geometry;           // in root coordinates
};

class XSession {
  public:
    // Empty when the display does not answer.
    static std::unique_ptr<XSession> Connect(const std::string& display);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The viewable top-level windows of the clients, bottom to top; with a
    // window manager, those it lists in _NET_CLIENT_LIST.
    std::vector<TopLevel> TopLevels();
    std::vector<TopLevel> TopLevelsOf(std::uint32_t pid);
    // The root's children, bottom to top.
    std::vector<xcb_window_t> RootStacking();
    // The window manager's list, bottom to top; empty without one.
    std::vector<xcb_window_t> ClientStacking();
    // The bounding shape in the window's own coordinates; empty when unshaped.
    std::vector<QRect> BoundingShape(xcb_window_t window);
    bool IsShaped(xcb_window_t window);
    // The window holding the input focus, or one of its ancestors' client.
    xcb_window_t InputFocus();
    // Whether window is focus or focus lies inside it.
    bool HoldsFocus(xcb_window_t window);

    // Pixels of the screen as it shows, any window over the area included.
    QImage Grab(const QRect& area);
    // A root background in one colour, so that screen left unpainted is known.
    void PaintRoot(std::uint32_t rgb);
    // A plain mapped window in one colour over area, returned for RaisedAbove.
    xcb_window_t MapCover(const QRect& area, std::uint32_t rgb);
    // Whether upper is drawn over lower in the root's stacking (a window
    // manager's frames taken for their clients).
    bool StackedAbove(xcb_window_t upper, xcb_window_t lower);

    int ScreenWidth() const;
    int ScreenHeight() const;
    xcb_connection_t* connection() const { return c_; }

  private:
    explicit XSession(xcb_connection_t* c);
    xcb_atom_t Atom(const char* name);
    std::optional<std::vector<std::uint32_t>> CardinalList(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
    std::string Text(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
    std::optional<QRect> RootGeometry(xcb_window_t window);
    bool Viewable(xcb_window_t window);
    TopLevel Describe(xcb_window_t window);
    // The root's child that holds window (itself when it is one).
    xcb_window_t TopAncestor(xcb_window_t window);

    xcb_connection_t* c_;
    xcb_screen_t* screen_;
};

}  // namespace lkv::test
