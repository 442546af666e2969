#include "findwindow.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

std::function<bool(const QString &)> &hook()
{
    static std::function<bool(const QString &)> h;
    return h;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

QString windowTitle(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    for (const auto &[prop, type] :
         {std::pair{netWmName, utf8},
          std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_ANY)}}) {
        if (prop == XCB_ATOM_NONE)
            continue;
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr);
        if (r == nullptr)
            continue;
        const int len = xcb_get_property_value_length(r);
        QString title;
        if (len > 0)
            title = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)), len);
        free(r);
        if (!title.isEmpty())
            return title;
    }
    return {};
}

// The managed windows when a window manager publishes them, otherwise the
// root's children and grandchildren.
std::vector<xcb_window_t> topLevelWindows(xcb_connection_t *c, xcb_window_t root)
{
    std::vector<xcb_window_t> out;
    const xcb_atom_t clientList = internAtom(c, "_NET_CLIENT_LIST");
    if (clientList != XCB_ATOM_NONE) {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (r) {
            const auto *w = static_cast<const xcb_window_t *>(xcb_get_property_value(r));
            out.assign(w, w + xcb_get_property_value_length(r) / int(sizeof(xcb_window_t)));
            free(r);
        }
        if (!out.empty())
            return out;
    }
    std::vector<xcb_window_t> level{root};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t parent : level) {
            xcb_query_tree_reply_t *t = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
            if (!t)
                continue;
            const xcb_window_t *kids = xcb_query_tree_children(t);
            next.insert(next.end(), kids, kids + xcb_query_tree_children_length(t));
            free(t);
        }
        out.insert(out.end(), next.begin(), next.end());
        level.swap(next);
    }
    return out;
}

bool xcbFind(const QString &title)
{
    if (std::getenv("DISPLAY") == nullptr)
        return false;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (c == nullptr || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    bool found = false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen) {
        const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME");
        const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
        for (xcb_window_t w : topLevelWindows(c, screen->root)) {
            if (windowTitle(c, w, netWmName, utf8) == title) {
                found = true;
                break;
            }
        }
    }
    xcb_disconnect(c);
    return found;
}

} // namespace

bool FindTopLevelWindow(const QString &title)
{
    if (hook())
        return hook()(title);
    return xcbFind(title);
}

void SetFindWindowHook(std::function<bool(const QString &title)> h)
{
    hook() = std::move(h);
}
