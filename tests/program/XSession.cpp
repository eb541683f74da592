// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/XSession.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lkv::test {
namespace {

// Turns xcb's split request and reply calls into blocking queries on one connection. A query sends
// its request and waits for the answer at once; the null error argument makes xcb discard the
// error, so a failure, such as a window that has gone away, arrives as a null reply and becomes an
// empty result, false or XCB_NONE. Replies are malloc'ed by xcb and owned here, so whatever
// outlives a method is copied out first. TopLevels builds on the property, tree and attribute
// queries, and StackedAbove on the tree alone.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

}  // namespace

std::unique_ptr<XSession> XSession::Connect(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (!c) return nullptr;
    // xcb_connect reports failure through the connection's error state rather than by null, and
    // such a connection still has to be released.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach.
    return std::unique_ptr<XSession>(new XSession(c));
}

// screen_ points into setup data that the connection owns, so it is valid only until
// xcb_disconnect. It is the first screen of the setup.
XSession::XSession(xcb_connection_t* c) : c_(c), screen_(xcb_setup_roots_iterator(xcb_get_setup(c)).data) {}

XSession::~XSession() { xcb_disconnect(c_); }

int XSession::ScreenWidth() const { return screen_->width_in_pixels; }
int XSession::ScreenHeight() const { return screen_->height_in_pixels; }

xcb_atom_t XSession::Atom(const char* name) {
    // The 0 is only_if_exists: an unknown name is interned, so a property nobody has set gives a
    // valid atom and fails later, at the lookup.
    const auto reply =
        Take(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<std::vector<std::uint32_t>> XSession::CardinalList(xcb_window_t window, xcb_atom_t name,
                                                                 xcb_atom_t type) {
    const auto reply = Take(xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, name, type, 0, 4096), nullptr));
    // A missing property still gets a reply, with type None and format 0, so it ends here too; a
    // present but empty one yields an empty vector instead.
    if (!reply || reply->type != type || reply->format != 32) return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::string XSession::Text(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    // The limit counts 32-bit units, so at most 4096 bytes of text come back.
    const auto reply = Take(xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->type != type) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

std::optional<QRect> XSession::RootGeometry(xcb_window_t window) {
    const auto geometry = Take(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
    // The geometry reply places a window relative to its parent, perhaps a manager's frame.
    // Translating the window's own (0, 0) gives root coordinates: a borderless client at (4, 24)
    // in a borderless frame at (100, 50) yields (104, 74).
    const auto origin =
        Take(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, screen_->root, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

bool XSession::Viewable(xcb_window_t window) {
    const auto reply = Take(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
    // Viewable means mapped with every ancestor mapped too; a mapped window in an unmapped frame
    // fails.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

TopLevel XSession::Describe(xcb_window_t window) {
    TopLevel t;
    t.window = window;
    if (const auto pid = CardinalList(window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL); pid && !pid->empty())
        t.pid = pid->front();
    t.name = Text(window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"));
    if (t.name.empty()) t.name = Text(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    if (const auto g = RootGeometry(window)) t.geometry = *g;
    return t;
}

std::vector<xcb_window_t> XSession::RootStacking() {
    const auto tree = Take(xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

std::vector<xcb_window_t> XSession::ClientStacking() {
    const auto list = CardinalList(screen_->root, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    return list ? *list : std::vector<xcb_window_t>{};
}

// Managed windows come first, then the root's other children, each group bottom to top. The order
// across the two groups says nothing about stacking; StackedAbove answers that.
std::vector<TopLevel> XSession::TopLevels() {
    std::vector<xcb_window_t> candidates;
    if (const auto managed = CardinalList(screen_->root, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW))
        candidates = *managed;
    // Windows the manager leaves alone (override-redirect ones, or all of
    // them without a manager) sit on the root directly.
    for (xcb_window_t w : RootStacking())
        if (std::find(candidates.begin(), candidates.end(), w) == candidates.end()) candidates.push_back(w);
    std::vector<TopLevel> shown;
    for (xcb_window_t w : candidates) {
        if (!Viewable(w)) continue;
        TopLevel t = Describe(w);
        // Drops windows without _NET_WM_PID, such as frames that carry none, or the window from
        // MapCover.
        if (t.pid != 0) shown.push_back(std::move(t));
    }
    return shown;
}

std::vector<TopLevel> XSession::TopLevelsOf(std::uint32_t pid) {
    std::vector<TopLevel> all = TopLevels();
    std::erase_if(all, [pid](const TopLevel& t) { return t.pid != pid; });
    return all;
}

bool XSession::IsShaped(xcb_window_t window) {
    const auto reply = Take(xcb_shape_query_extents_reply(c_, xcb_shape_query_extents(c_, window), nullptr));
    return reply && reply->bounding_shaped;
}

std::vector<QRect> XSession::BoundingShape(xcb_window_t window) {
    // The server answers for an unshaped window with its default rectangle, so asking first is
    // what keeps that result empty.
    if (!IsShaped(window)) return {};
    const auto reply =
        Take(xcb_shape_get_rectangles_reply(c_, xcb_shape_get_rectangles(c_, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!reply) return {};
    std::vector<QRect> rects;
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        rects.emplace_back(r[i].x, r[i].y, r[i].width, r[i].height);
    return rects;
}

xcb_window_t XSession::InputFocus() {
    const auto reply = Take(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return reply ? reply->focus : xcb_window_t(XCB_NONE);
}

bool XSession::HoldsFocus(xcb_window_t window) {
    // Climbs from the focus towards the root. A focus of PointerRoot is no window, so its tree
    // query fails and the result is false.
    for (xcb_window_t w = InputFocus(); w != XCB_NONE && w != screen_->root;) {
        if (w == window) return true;
        const auto tree = Take(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree) return false;
        w = tree->parent;
    }
    return false;
}

xcb_window_t XSession::TopAncestor(xcb_window_t window) {
    for (xcb_window_t w = window;;) {
        const auto tree = Take(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree) return XCB_NONE;
        // The root itself has parent None, whose query then fails, so passing the root ends in
        // XCB_NONE.
        if (tree->parent == screen_->root) return w;
        w = tree->parent;
    }
}

bool XSession::StackedAbove(xcb_window_t upper, xcb_window_t lower) {
    const std::vector<xcb_window_t> order = RootStacking();
    const auto at = [&order](xcb_window_t w) { return std::find(order.begin(), order.end(), w); };
    const auto u = at(TopAncestor(upper)), l = at(TopAncestor(lower));
    // Later in the list is higher. XCB_NONE is never found, and two windows under one ancestor
    // compare equal, so both cases give false.
    return u != order.end() && l != order.end() && u > l;
}

QImage XSession::Grab(const QRect& area) {
    // An area reaching outside the screen is refused by the server and gives a null image.
    const auto reply = Take(xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, std::int16_t(area.x()), std::int16_t(area.y()),
                      std::uint16_t(area.width()), std::uint16_t(area.height()), ~0u),
        nullptr));
    // Depth 24 in 32-bit units, the low byte blue: QImage's RGB32 on this machine.
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) != area.width() * area.height() * 4)
        return {};
    const QImage view(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4,
                      QImage::Format_RGB32);
    // view only borrows the reply's memory, which is freed on return; copy() detaches the pixels.
    return view.copy();
}

void XSession::PaintRoot(std::uint32_t rgb) {
    xcb_change_window_attributes(c_, screen_->root, XCB_CW_BACK_PIXEL, &rgb);
    // A new background pixel does not repaint by itself. Zero width and height extend the clear to
    // the window's far edges.
    xcb_clear_area(c_, 0, screen_->root, 0, 0, 0, 0);
    Take(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // a round trip: done on return
}

xcb_window_t XSession::MapCover(const QRect& area, std::uint32_t rgb) {
    // Nothing here destroys the window; by default it lasts until the connection closes.
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint32_t values[] = {rgb};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, std::int16_t(area.x()), std::int16_t(area.y()),
                      std::uint16_t(area.width()), std::uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, XCB_CW_BACK_PIXEL, values);
    const std::string name = "cover";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, std::uint32_t(name.size()),
                        name.data());
    xcb_map_window(c_, w);
    // Requests are handled in order, so this reply follows the map request. Override-redirect is
    // not set, so a window manager may still have to map the window after the return.
    Take(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return w;
}

}  // namespace lkv::test
