/*
 * Looks for another program's top-level window by its exact title on X11. It reuses Qt's own xcb
 * connection and calls libxcb through function pointers that are looked up with dlopen on first
 * use. FindTopLevelWindow first checks a replaceable hook held in a function-local static. If no
 * hook is set, xcbFind takes the first screen's root, interns the two title atoms, lists candidate
 * windows and compares each window's title. The library lookup runs once, and its result, failure
 * included, is cached for the rest of the process.
 */
#include "findwindow.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>
#include <xcb/xcb.h> // types and constants only: libxcb is loaded at run time

namespace {

// The static is built on first use, so setting the hook does not depend on static initialisation
// order; an empty function tests false and selects the X11 lookup.
std::function<bool(const QString &)> &hook()
{
    static std::function<bool(const QString &)> h;
    return h;
}

// The libxcb calls of the lookup, taken from the library that Qt's X11
// platform has loaded anyway. Nothing of X11 is linked, so the program
// starts where no X11 library is installed (a Wayland-only desktop).
struct Xcb {
    decltype(&xcb_get_setup) get_setup;
    decltype(&xcb_setup_roots_iterator) setup_roots_iterator;
    decltype(&xcb_intern_atom) intern_atom;
    decltype(&xcb_intern_atom_reply) intern_atom_reply;
    decltype(&xcb_get_property) get_property;
    decltype(&xcb_get_property_reply) get_property_reply;
    decltype(&xcb_get_property_value) get_property_value;
    decltype(&xcb_get_property_value_length) get_property_value_length;
    decltype(&xcb_query_tree) query_tree;
    decltype(&xcb_query_tree_reply) query_tree_reply;
    decltype(&xcb_query_tree_children) query_tree_children;
    decltype(&xcb_query_tree_children_length) query_tree_children_length;
};

// Returns false when dlsym finds no such symbol, so the && chain in xcbLibrary stops at the first
// missing name.
template <typename F> bool resolve(void *lib, const char *name, F &f)
{
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

const Xcb *xcbLibrary()
{
    // The lambda runs once under the language's thread-safe static initialisation; a failed dlopen
    // or any unresolved symbol caches nullptr, and later calls do not retry.
    static const Xcb *loaded = []() -> const Xcb * {
        static Xcb x;
        void *lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr)
            return nullptr;
// For example XCB_RESOLVE(get_setup) looks up "xcb_get_setup" into x.get_setup.
#define XCB_RESOLVE(name) resolve(lib, "xcb_" #name, x.name)
        const bool all = XCB_RESOLVE(get_setup) && XCB_RESOLVE(setup_roots_iterator) &&
                         XCB_RESOLVE(intern_atom) && XCB_RESOLVE(intern_atom_reply) &&
                         XCB_RESOLVE(get_property) && XCB_RESOLVE(get_property_reply) &&
                         XCB_RESOLVE(get_property_value) &&
                         XCB_RESOLVE(get_property_value_length) && XCB_RESOLVE(query_tree) &&
                         XCB_RESOLVE(query_tree_reply) && XCB_RESOLVE(query_tree_children) &&
                         XCB_RESOLVE(query_tree_children_length);
#undef XCB_RESOLVE
        return all ? &x : nullptr;
    }();
    return loaded;
}

// Qt's own connection when the program runs on X11.
xcb_connection_t *qtConnection()
{
    // qGuiApp is null before the application object exists, and any other platform (wayland,
    // offscreen) has no xcb connection to offer.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(const Xcb &x, xcb_connection_t *c, const char *name)
{
    // only_if_exists is 1, so no atom is created on the server; a missing atom or a null reply
    // both yield XCB_ATOM_NONE, and free accepts the null reply.
    xcb_intern_atom_reply_t *r =
        x.intern_atom_reply(c, x.intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

QString windowTitle(const Xcb &x, xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmName,
                    xcb_atom_t utf8)
{
    // _NET_WM_NAME as UTF8_STRING is tried first, then WM_NAME of any type; the first non-empty
    // title wins, and an atom that was not interned is skipped.
    for (const auto &[prop, type] :
         {std::pair{netWmName, utf8},
          std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_ANY)}}) {
        if (prop == XCB_ATOM_NONE)
            continue;
        xcb_get_property_reply_t *r =
            x.get_property_reply(c, x.get_property(c, 0, w, prop, type, 0, 1024), nullptr);
        if (r == nullptr)
            continue;
        const int len = x.get_property_value_length(r);
        QString title;
        if (len > 0)
            title = QString::fromUtf8(static_cast<const char *>(x.get_property_value(r)), len);
        free(r);
        if (!title.isEmpty())
            return title;
    }
    return {};
}

// The managed windows when a window manager publishes them, otherwise the
// root's children and grandchildren.
std::vector<xcb_window_t> topLevelWindows(const Xcb &x, xcb_connection_t *c, xcb_window_t root)
{
    std::vector<xcb_window_t> out;
    // The window manager's client list is read from the root; 4096 units allow up to 4096 window
    // ids.
    const xcb_atom_t clientList = internAtom(x, c, "_NET_CLIENT_LIST");
    if (clientList != XCB_ATOM_NONE) {
        xcb_get_property_reply_t *r = x.get_property_reply(
            c, x.get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (r) {
            const auto *w = static_cast<const xcb_window_t *>(x.get_property_value(r));
            // The value length is in bytes: 40 bytes give 10 windows.
            out.assign(w, w + x.get_property_value_length(r) / int(sizeof(xcb_window_t)));
            free(r);
        }
        if (!out.empty())
            return out;
    }
    // Fallback: depth 0 collects the root's children and depth 1 their children, and both levels
    // are appended, so a client window placed inside a frame window is checked too.
    std::vector<xcb_window_t> level{root};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t parent : level) {
            xcb_query_tree_reply_t *t = x.query_tree_reply(c, x.query_tree(c, parent), nullptr);
            if (!t)
                continue;
            const xcb_window_t *kids = x.query_tree_children(t);
            next.insert(next.end(), kids, kids + x.query_tree_children_length(t));
            free(t);
        }
        out.insert(out.end(), next.begin(), next.end());
        level.swap(next);
    }
    return out;
}

bool xcbFind(const QString &title)
{
    xcb_connection_t *c = qtConnection();
    const Xcb *x = c ? xcbLibrary() : nullptr;
    if (x == nullptr)
        return false;
    // Only the first screen is searched; data is null when the setup lists no screen.
    const xcb_screen_t *screen = x->setup_roots_iterator(x->get_setup(c)).data;
    if (screen == nullptr)
        return false;
    const xcb_atom_t netWmName = internAtom(*x, c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(*x, c, "UTF8_STRING");
    // Comparison is exact QString equality, and the search stops at the first match.
    for (xcb_window_t w : topLevelWindows(*x, c, screen->root))
        if (windowTitle(*x, c, w, netWmName, utf8) == title)
            return true;
    return false;
}

} // namespace

bool FindTopLevelWindow(const QString &title)
{
    if (hook())
        return hook()(title);
    return xcbFind(title);
}

bool CanFindWindows()
{
    // Loads libxcb on the first call when running on X11.
    return hook() || (qtConnection() != nullptr && xcbLibrary() != nullptr);
}

void SetFindWindowHook(std::function<bool(const QString &title)> h)
{
    // An empty function restores the X11 lookup.
    hook() = std::move(h);
}
