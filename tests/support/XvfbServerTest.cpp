// SPDX-License-Identifier: GPL-3.0-or-later
// The private X server: its screen, the optional window manager, two servers
// side by side, and nothing left running once stopped.

#include <gtest/gtest.h>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/support/XvfbServer.h"

namespace lkv::test {
namespace {

// Checks XvfbServer from the outside, as a plain xcb client and through /proc. Connect yields an
// owned connection or null, so a test can assert that a display answers or is gone.
// RootIsRedirected and WindowManagerName look for a window manager in two independent ways, and
// OurChildren shows whether processes were left behind.
struct XcbDisconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

Connection Connect(const std::string& display) {
    Connection c(xcb_connect(display.c_str(), nullptr));
    // xcb_connect returns an object even when it fails, and the failure shows only in its error
    // state. Resetting disconnects it, which also frees it.
    if (c && xcb_connection_has_error(c.get())) c.reset();
    return c;
}

// The screen lies in the connection's own setup data, so the pointer must not be used after the
// connection closes.
xcb_screen_t* Screen(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data; }

// Only one client may select substructure redirection on the root: the window
// manager. The request fails with BadAccess while one runs.
bool RootIsRedirected(xcb_connection_t* c) {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // The checked form lets the error be fetched here instead of arriving as an event. If the
    // request succeeds, this connection itself holds the redirection until it closes or changes
    // its mask.
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, Screen(c)->root, XCB_CW_EVENT_MASK, &mask));
    const bool taken = error && error->error_code == XCB_ACCESS;
    std::free(error);
    return taken;
}

// The name the window manager gives on its check window, or empty.
std::string WindowManagerName(xcb_connection_t* c) {
    // The 0 asks the server to create a missing atom, so XCB_ATOM_NONE comes back only when the
    // request itself fails.
    auto atom = [c](const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    // The length 256 counts 4-byte units, so up to 1024 bytes are read. A missing property or one
    // of another type gives an empty string.
    auto property = [c](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 256), nullptr), &std::free);
        std::string value;
        if (reply && reply->type == type)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         std::size_t(xcb_get_property_value_length(reply.get())));
        return value;
    };
    const std::string check = property(Screen(c)->root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // A single window id is 4 bytes; anything else means that no check window is announced.
    if (check.size() != 4) return {};
    xcb_window_t window;
    std::memcpy(&window, check.data(), 4);
    return property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
}

// Processes whose parent is this one, zombies included.
int OurChildren() {
    int children = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Only the all-digit names in /proc are processes.
        if (entry.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        try {
            stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            continue;  // the process ended while its file was read: not a child any more
        }
        // The line reads "pid (name) state parent ...", and the name may itself hold spaces and
        // brackets. Reading on from the last bracket is what works: "42 (a) b) S 7" gives state S
        // and parent 7.
        const std::size_t end = stat.rfind(')');
        // A file that could not be opened leaves the text empty and is passed over here.
        if (end == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parent) == 2 && parent == getpid()) ++children;
    }
    return children;
}

TEST(XvfbServer, WithOpenboxTheRootIsManaged) {
    XvfbServer server;
    // The depth is left at its default, which the check for 24 below relies on.
    ASSERT_TRUE(server.Start({.width = 1366, .height = 768, .windowManager = true})) << server.Error();
    const Connection c = Connect(server.Display());
    ASSERT_TRUE(c);
    EXPECT_EQ(Screen(c.get())->width_in_pixels, 1366);
    EXPECT_EQ(Screen(c.get())->height_in_pixels, 768);
    EXPECT_EQ(Screen(c.get())->root_depth, 24);
    EXPECT_TRUE(RootIsRedirected(c.get()));
    EXPECT_EQ(WindowManagerName(c.get()), "Openbox");
}

TEST(XvfbServer, WithoutAWindowManagerNoneAnswers) {
    XvfbServer server;
    ASSERT_TRUE(server.Start({.width = 1920, .height = 1080})) << server.Error();
    const Connection c = Connect(server.Display());
    ASSERT_TRUE(c);
    EXPECT_EQ(Screen(c.get())->width_in_pixels, 1920);
    EXPECT_EQ(Screen(c.get())->height_in_pixels, 1080);
    EXPECT_EQ(WindowManagerName(c.get()), "");
    EXPECT_FALSE(RootIsRedirected(c.get()));
}

TEST(XvfbServer, TwoServersGetTwoDisplaysAndStopLeavesNothingRunning) {
    // The counts below are absolute, so a child left by anything earlier in this process would
    // spoil them.
    ASSERT_EQ(OurChildren(), 0);
    // Kept outside the block because Stop clears Display(), and the old names are still needed to
    // show that nobody answers there.
    std::string displays[2];
    {
        XvfbServer first, second;
        ASSERT_TRUE(first.Start({.windowManager = true})) << first.Error();
        ASSERT_TRUE(second.Start()) << second.Error();
        displays[0] = first.Display();
        displays[1] = second.Display();
        EXPECT_NE(displays[0], displays[1]);
        EXPECT_TRUE(Connect(displays[0]));
        EXPECT_TRUE(Connect(displays[1]));
        // The xprop runs that Start used while waiting for openbox must have been reaped as well,
        // or the count would be above 3.
        EXPECT_EQ(OurChildren(), 3);  // two servers and openbox

        first.Stop();
        EXPECT_EQ(first.Display(), "");
        EXPECT_FALSE(Connect(displays[0]));
        EXPECT_TRUE(Connect(displays[1])) << "the other server keeps running";
        first.Stop();  // again: nothing to do, nothing signalled
    }
    // The second server was not stopped by hand, so this tests its destructor at the end of the
    // block.
    EXPECT_FALSE(Connect(displays[1]));
    EXPECT_EQ(OurChildren(), 0) << "a server or window manager left running or unreaped";
}

}  // namespace
}  // namespace lkv::test
