// Window classes, creation and destruction, DefWindowProcW, window data and
// text, and the window tree.
#include "state.hpp"

#include <algorithm>
#include <cstring>

using namespace kv::sub;

namespace {

// A std::u16string cannot be built from a null pointer, so null becomes an empty text. WM_SETTEXT
// with a null lParam therefore clears the title.
std::u16string to_u16(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// The name a window was created with; ordinal resource names ("\xFFFF" id) carry no text.
std::u16string creation_text(LPCWSTR name) {
    // The order of the tests matters: name[0] may be read only once null and integer ids have been
    // ruled out.
    if (!name || IS_INTRESOURCE(name) || name[0] == 0xFFFF) return std::u16string();
    return std::u16string(name);
}

// Inserts a new window into its parent's Z order (lock held): a child at the
// bottom of its siblings, a top-level window at the top, below the topmost
// windows unless it is topmost itself.
void link_new(Window& parent, Window& w) {
    auto& c = parent.children;
    // Child lists are kept top first, so push_back means the bottom. Windows placed under
    // message_root take this path too.
    if (w.is_child() || parent.h != st().desktop) {
        c.push_back(w.h);
        return;
    }
    auto pos = c.begin();
    if (!(w.ex_style & WS_EX_TOPMOST)) {
        // Steps over the topmost windows at the front. With topmost T1 and T2 above an ordinary A,
        // a new ordinary N gives T1, T2, N, A, while a new topmost window goes before T1. This
        // relies on the topmost windows standing together at the front.
        while (pos != c.end()) {
            Window* o = find_window(*pos);
            if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
            ++pos;
        }
    }
    c.insert(pos, w.h);
}

// Finds the list to clean through w.parent, so call it before that field is changed. The field
// itself keeps its value, and a parent that no longer exists is passed over.
void unlink(Window& w) {
    if (Window* p = find_window(w.parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w.h), c.end());
    }
}

// Removes a window from every table (lock held). Children that are still
// linked (created while the window was being destroyed) go with it.
void free_window(HWND h) {
    State& s = st();
    // The shared pointer keeps the Window in memory until the cleanup is done. A handle that has
    // already been freed returns here, which callers depend on, since a message handler may have
    // destroyed the window before they arrive.
    auto keep = s.handles.shared<Window>(hv(h), HandleKind::Window);
    if (!keep) return;
    Window& w = *keep;
    // Looped over as a copy, because each free_window(c) unlinks c and so erases from w.children.
    std::vector<HWND> rest = w.children;
    for (HWND c : rest) free_window(c);
    unlink(w);
    // Balances the increment in CreateWindowExW. UnregisterClassW refuses to remove a class while
    // this count is above zero.
    if (w.cls) w.cls->windows--;
    kill_window_timers(h);
    remove_window_messages(h);
    // Only a window that is not a child has a menu to destroy. The lookup covers a menu that the
    // program has destroyed already.
    if (!w.is_child() && w.menu && find_menu(w.menu)) destroy_menu_tree(w.menu);
    // Each thread has its own input state, so all of them are searched; otherwise a thread could
    // go on reporting a freed handle as its active window, focus or capture.
    for (auto& kv : s.threads) {
        ThreadInput& in = kv.second->input;
        if (in.active == h) in.active = nullptr;
        if (in.focus == h) in.focus = nullptr;
        if (in.capture == h) in.capture = nullptr;
    }
    if (s.foreground == h) s.foreground = nullptr;
    if (s.locked_update == h) s.locked_update = nullptr;
    s.handles.remove(hv(h));
}

// WM_PARENTNOTIFY up the chain of parents, as long as the window passing it
// on is a child without WS_EX_NOPARENTNOTIFY (lock NOT held).
void parent_notify(HWND h, UINT event) {
    // Read once from the window the event is about. Every parent up the chain receives this id and
    // h, not those of the window that passed the message on.
    UINT_PTR id;
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return;
        id = w->id;
    }
    HWND cur = h;
    for (;;) {
        HWND parent;
        {
            // Looked up afresh on every round, since the handler just called may have destroyed or
            // moved windows. For a button in a panel in a main window, the panel and then the main
            // window are told, and the climb ends there because the main window is not a child.
            Lock lk(st().m);
            Window* c = find_window(cur);
            if (!c || !c->is_child() || (c->ex_style & WS_EX_NOPARENTNOTIFY)) return;
            parent = c->parent;
            if (!parent || parent == st().desktop) return;
        }
        send(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), static_cast<LPARAM>(hv(h)));
        cur = parent;
    }
}

// Returns a copy, so the caller can send messages without the lock while handlers change the real
// list. An unknown window gives an empty list.
std::vector<HWND> children_of(HWND h) {
    Lock lk(st().m);
    Window* w = find_window(h);
    return w ? w->children : std::vector<HWND>();
}

// A window hears WM_DESTROY before its children, so they still exist while it handles the message.
// For P with children A and B the order is P, A, B.
void send_destroy(HWND h) {
    send(h, WM_DESTROY, 0, 0);
    for (HWND c : children_of(h))
        if (alive(c)) send_destroy(c);
}

// The reverse of send_destroy: children first, giving A, B, P. Each window is freed right after
// its own WM_NCDESTROY, so its handle still works during that message. The alive test skips a
// sibling that an earlier handler has destroyed.
void send_ncdestroy(HWND h) {
    for (HWND c : children_of(h))
        if (alive(c)) send_ncdestroy(c);
    send(h, WM_NCDESTROY, 0, 0);
    Lock lk(st().m);
    free_window(h);
}

// Marks the whole subtree, so that a handler calling DestroyWindow on a descendant gets FALSE and
// does not start a second destruction inside the first.
void mark_destroying(Window& w) {
    w.destroying = true;
    for (HWND c : w.children)
        if (Window* cw = find_window(c)) mark_destroying(*cw);
}

bool valid_window_index(const Window& w, int index, size_t bytes) {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // With 16 extra bytes, an 8-byte access may start at 0 to 8 and a 4-byte access at 0 to 12.
    return index >= 0 && static_cast<size_t>(index) + bytes <= w.extra.size();
}

}  // namespace

namespace kv::sub {

// Runs in fixed phases: tell the parent, hide, destroy owned windows, send WM_DESTROY downwards,
// then send WM_NCDESTROY upwards while freeing. Messages go out without the lock, so any handler
// may make h vanish, and h is tested again between the phases. Once the phases have begun the
// result is TRUE, even if h is already gone.
BOOL destroy_window(HWND h, bool notify_parent) {
    bool visible;
    {
        Lock lk(st().m);
        Window* w = find_window(h, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        // A window can be destroyed only from the thread that created it, and the two root windows
        // not at all.
        if (h == st().desktop || h == st().message_root || w->tid != current_identity().tid) {
            set_error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Set before the first message goes out. A handler that calls DestroyWindow on the same
        // window again gets FALSE here, where it would otherwise recurse.
        if (w->destroying) return FALSE;
        w->destroying = true;
        visible = (w->style & WS_VISIBLE) != 0;
    }
    if (notify_parent) parent_notify(h, WM_DESTROY);
    if (visible && alive(h))
        set_window_pos(h, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);

    // Owned windows go first, each completely.
    std::vector<HWND> owned;
    {
        // Owned windows are collected first and destroyed after the lock is released, because
        // destroying them changes desk->children and sends messages. One that belongs to another
        // thread cannot be destroyed from here and only loses its owner.
        Lock lk(st().m);
        Window* desk = find_window(st().desktop);
        DWORD tid = current_identity().tid;
        for (HWND t : desk->children) {
            Window* o = find_window(t);
            if (!o || o->owner != h) continue;
            if (o->tid == tid)
                owned.push_back(t);
            else
                o->owner = nullptr;
        }
    }
    for (HWND o : owned) destroy_window(o, false);

    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return TRUE;
        mark_destroying(*w);
        // The active window of the thread leaves; hidden or not, it cannot stay active.
        ThreadRec& t = current_thread();
        if (t.input.active == h) t.input.active = nullptr;
    }
    if (alive(h)) send_destroy(h);
    if (alive(h)) send_ncdestroy(h);
    return TRUE;
}

// The submenu handles are copied and h is removed before the recursion. After the removal m must
// not be used, and a submenu that led back to h would find it gone, so the recursion ends.
void destroy_menu_tree(HMENU h) {
    Menu* m = find_menu(h);
    if (!m) return;
    std::vector<HMENU> subs;
    for (auto& it : m->items)
        if (it.submenu) subs.push_back(it.submenu);
    st().handles.remove(hv(h));
    for (HMENU sub : subs) destroy_menu_tree(sub);
}

}  // namespace kv::sub

// ---------------------------------------------------------------- classes

extern "C" ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    // The null test comes first so that the later ones may read wc. A class must be registered
    // under a text name: an atom or an empty name is refused, as are negative extra sizes.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !wc->lpszClassName[0] || wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
        set_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Lock lk(st().m);
    State& s = st();
    // Classes are keyed by the folded name, while c->name keeps the caller's spelling. The
    // instance is not part of the key, so two modules cannot register the same name side by side.
    std::u16string key = fold(wc->lpszClassName);
    if (s.classes.count(key)) {
        set_error(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WndClass>();
    c->name = wc->lpszClassName;
    c->atom = s.next_atom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cls_extra = wc->cbClsExtra;
    c->wnd_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->icon_small = wc->hIconSm;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // Kept as a number because a menu name may be an integer id. When it is a string, only the
    // pointer is stored, so the caller's text must outlive the class.
    c->menu_name = hv(wc->lpszMenuName);
    // Saved now because c is empty after the move into the map.
    ATOM atom = c->atom;
    s.classes[key] = std::move(c);
    return atom;
}

extern "C" BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    Lock lk(st().m);
    auto c = find_class_shared(className);
    if (!c) {
        set_error(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->system) {
        set_error(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A live window still uses its class, for instance in GetClassNameW, so the class must stay
    // until the last of its windows is freed.
    if (c->windows > 0) {
        set_error(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    st().classes.erase(fold(c->name));
    return TRUE;
}

extern "C" BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc) {
    if (!wc) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock lk(st().m);
    WndClass* c = find_class(className);
    if (!c) {
        set_error(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->cbSize = sizeof(WNDCLASSEXW);
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->cls_extra;
    wc->cbWndExtra = c->wnd_extra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = as_handle<LPCWSTR>(c->menu_name);
    // Hands back the caller's own pointer, so the result does not depend on how long the class
    // exists. The atom serves as the nonzero return value.
    wc->lpszClassName = className;
    wc->hIconSm = c->icon_small;
    return c->atom;
}

extern "C" int GetClassNameW(HWND hwnd, LPWSTR className, int maxCount) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return 0;
    if (!className || maxCount <= 0) {
        set_error(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& name = w->cls->name;
    // maxCount includes the terminator. A name of 8 characters with maxCount 5 copies 4, writes
    // the zero at className[4] and returns 4. With maxCount 1 only the terminator is written.
    size_t n = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), className);
    className[n] = 0;
    return static_cast<int>(n);
}

namespace {

// Reads or writes one class field; `bytes` is 8 for the Ptr variants and 4
// for the 32-bit ones, which cannot reach pointer-sized fields.
bool class_long(HWND hwnd, int index, size_t bytes, bool set, LONG_PTR value, ULONG_PTR* old) {
    // The fields belong to the class, so a value set through one window is seen through all
    // windows of that class. A window copies the procedure when it is created, so a new
    // GCLP_WNDPROC reaches only windows created later.
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return false;
    WndClass& c = *w->cls;
    const bool narrow =
        index == GCL_CBWNDEXTRA || index == GCL_CBCLSEXTRA || index == GCL_STYLE || index == GCW_ATOM;
    const bool known = narrow || index == GCLP_MENUNAME || index == GCLP_HBRBACKGROUND ||
                       index == GCLP_HCURSOR || index == GCLP_HICON || index == GCLP_HICONSM ||
                       index == GCLP_HMODULE || index == GCLP_WNDPROC;
    // Refuses an unknown index, a pointer-sized field asked for through a 4-byte call, and any
    // write to the atom. It runs before *old is touched. Offsets into the extra bytes of a class
    // are not among the known indexes.
    if (!known || (!narrow && bytes < sizeof(ULONG_PTR)) || (set && index == GCW_ATOM)) {
        set_error(ERROR_INVALID_INDEX);
        return false;
    }
    const uint64_t u = static_cast<uint64_t>(value);
    switch (index) {
        case GCLP_MENUNAME:
            *old = c.menu_name;
            if (set) c.menu_name = u;
            break;
        case GCLP_HBRBACKGROUND:
            *old = hv(c.background);
            if (set) c.background = as_handle<HBRUSH>(u);
            break;
        case GCLP_HCURSOR:
            *old = hv(c.cursor);
            if (set) c.cursor = as_handle<HCURSOR>(u);
            break;
        case GCLP_HICON:
            *old = hv(c.icon);
            if (set) c.icon = as_handle<HICON>(u);
            break;
        case GCLP_HICONSM:
            *old = hv(c.icon_small);
            if (set) c.icon_small = as_handle<HICON>(u);
            break;
        case GCLP_HMODULE:
            *old = hv(c.instance);
            if (set) c.instance = as_handle<HINSTANCE>(u);
            break;
        case GCLP_WNDPROC:
            *old = reinterpret_cast<ULONG_PTR>(c.proc);
            if (set) c.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCL_CBWNDEXTRA:
            *old = static_cast<ULONG_PTR>(c.wnd_extra);
            // Affects only windows created afterwards, as the extra bytes of a window are
            // allocated once, in CreateWindowExW.
            if (set) c.wnd_extra = static_cast<int>(value);
            break;
        case GCL_CBCLSEXTRA:
            *old = static_cast<ULONG_PTR>(c.cls_extra);
            if (set) c.cls_extra = static_cast<int>(value);
            break;
        case GCL_STYLE:
            *old = c.style;
            if (set) c.style = static_cast<UINT>(value);
            break;
        case GCW_ATOM:
            *old = c.atom;
            break;
    }
    return true;
}

}  // namespace

extern "C" ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    ULONG_PTR v = 0;
    // A 0 may be the stored value or a failure; the result alone does not tell which.
    return class_long(hwnd, index, 8, false, 0, &v) ? v : 0;
}

extern "C" ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR newValue) {
    ULONG_PTR v = 0;
    return class_long(hwnd, index, 8, true, newValue, &v) ? v : 0;
}

extern "C" DWORD GetClassLongW(HWND hwnd, int index) {
    ULONG_PTR v = 0;
    // Passing 4 makes class_long refuse the pointer-sized fields, so the cast to DWORD does not
    // cut a handle in half.
    return class_long(hwnd, index, 4, false, 0, &v) ? static_cast<DWORD>(v) : 0;
}

extern "C" DWORD SetClassLongW(HWND hwnd, int index, LONG newValue) {
    ULONG_PTR v = 0;
    return class_long(hwnd, index, 4, true, newValue, &v) ? static_cast<DWORD>(v) : 0;
}

// ---------------------------------------------------------------- creation and destruction

namespace kv::sub {
void show_created(HWND h, DWORD requested_style);  // position.cpp
}

// Builds and links the window under the lock, then sends WM_GETMINMAXINFO if it tracks its size,
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE unless they are deferred, and
// WM_PARENTNOTIFY, and shows it last. Handlers run without the lock and may destroy the window, so
// its existence is tested again along the way and null is returned once it is gone.
extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                LPVOID param) {
    State& s = st();
    HWND h;
    CREATESTRUCTW cs{};
    bool sizing;
    // Saved before style is altered, because both the CREATESTRUCT and show_created need what the
    // caller asked for.
    const DWORD requested = style;
    {
        Lock lk(s.m);
        auto cls = find_class_shared(className);
        if (!cls) {
            set_error(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        HWND parent_h;
        HWND owner_h = nullptr;
        if (parent == HWND_MESSAGE) {
            parent_h = s.message_root;
            // Without WS_CHILD the window counts as top below, so its menu argument is taken as a
            // menu handle and not as a control id.
            style &= ~static_cast<DWORD>(WS_CHILD);
        } else if (style & WS_CHILD) {
            if (!parent) {
                set_error(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            if (!find_window(parent, ERROR_INVALID_WINDOW_HANDLE)) return nullptr;
            parent_h = parent;
        } else {
            parent_h = s.desktop;
            if (parent) {
                if (!find_window(parent, ERROR_INVALID_WINDOW_HANDLE)) return nullptr;
                // The owner is taken through top_level_of, so a control passed as the parent does
                // not become the owner itself. The desktop counts as no owner.
                owner_h = top_level_of(parent);
                if (owner_h == s.desktop) owner_h = nullptr;
            }
        }
        const bool top = !(style & WS_CHILD);
        // The menu argument has two meanings. A child passes its control id there, which can be
        // any number, so only the menu of a top window is looked up.
        if (top && menu && !find_menu(menu)) {
            set_error(ERROR_INVALID_MENU_HANDLE);
            return nullptr;
        }
        // A top-level window always clips its siblings; an overlapped one also has a caption.
        // The CREATESTRUCT keeps the style the caller gave.
        if (top && parent_h == s.desktop) {
            style |= WS_CLIPSIBLINGS;
            if (!(style & WS_POPUP)) style |= WS_CAPTION;
        }
        const bool overlapped = top && parent_h == s.desktop && !(style & WS_POPUP);
        exStyle = with_window_edge(style, exStyle);
        // The value of x alone decides: when it is CW_USEDEFAULT, whatever was passed as y is
        // replaced too. Width and height below work the same way.
        if (x == CW_USEDEFAULT) {
            x = overlapped ? 26 : 0;
            y = overlapped ? 26 : 0;
        }
        if (width == CW_USEDEFAULT) {
            // The parameters hide the functions of the same name, hence the full qualification. A
            // work area of 1920 by 1040 gives an overlapped window 1440 by 780.
            width = overlapped ? kv::sub::width(s.work) * 3 / 4 : 0;
            height = overlapped ? kv::sub::height(s.work) * 3 / 4 : 0;
        }
        if (width < 0) width = 0;
        if (height < 0) height = 0;

        auto w = std::make_shared<Window>();
        w->cls = cls;
        w->proc = cls->proc;
        // The window starts out hidden and in its normal state. The three bits removed here reach
        // show_created through the requested style at the end.
        w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
        w->ex_style = exStyle;
        w->parent = parent_h;
        w->owner = owner_h;
        if (top)
            w->menu = menu;
        else
            w->id = static_cast<UINT_PTR>(hv(menu));
        w->instance = instance;
        w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
        Identity id = current_identity();
        current_thread();
        w->pid = id.pid;
        w->tid = id.tid;
        w->rect = RECT{x, y, x + width, y + height};
        // Until WM_NCCALCSIZE has been answered, the client area equals the whole window.
        w->client = w->rect;
        w->normal = w->rect;
        // Taken before the move leaves w empty. The handle is known only once the table has the
        // object, so it is written back through this pointer.
        Window* raw = w.get();
        h = as_handle<HWND>(s.handles.add(HandleKind::Window, std::move(w)));
        if (!h) {
            set_error(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        raw->h = h;
        cls->windows++;
        // Linked before the first message, so handlers already find the window in the tree. From
        // here on a failure has to be undone through free_window or destroy_window.
        link_new(*find_window(parent_h), *raw);
        sizing = tracks_size(style);
        // An overlapped window hears its size and position when it is first shown.
        raw->need_size = !(style & (WS_CHILD | WS_POPUP));

        cs.lpCreateParams = param;
        cs.hInstance = instance;
        cs.hMenu = menu;
        // The argument as it was passed, which may be HWND_MESSAGE or a control and so may differ
        // from the stored parent and owner. Position and size, in contrast, are the values after
        // the defaults were filled in.
        cs.hwndParent = parent;
        cs.cx = width;
        cs.cy = height;
        cs.x = x;
        cs.y = y;
        cs.style = static_cast<LONG>(requested);
        cs.lpszName = windowName;
        cs.lpszClass = className;
        cs.dwExStyle = exStyle;
    }

    if (sizing) {
        MINMAXINFO mmi;
        default_minmax(h, &mmi);
        // Asked before WM_NCCREATE, so that the sizes in cs already respect the limits when the
        // window first sees them.
        send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        Lock lk(s.m);
        Window* w = find_window(h);
        if (!w) return nullptr;
        // The maximum is applied first and the minimum last, so the minimum wins if a handler
        // gives limits that cross. With cx 300, minimum 200 and maximum 150, the inner step gives
        // 150 and the outer one 200.
        cs.cx = std::max<int>(mmi.ptMinTrackSize.x, std::min<int>(cs.cx, mmi.ptMaxTrackSize.x));
        cs.cy = std::max<int>(mmi.ptMinTrackSize.y, std::min<int>(cs.cy, mmi.ptMaxTrackSize.y));
        w->rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
        w->client = w->normal = w->rect;
    }

    // An answer of 0 calls the creation off, with WM_NCDESTROY but no WM_DESTROY. DefWindowProcW
    // answers TRUE and stores the title, so a procedure that keeps this message to itself leaves
    // the window without text.
    if (!send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (alive(h)) send(h, WM_NCDESTROY, 0, 0);
        Lock lk(s.m);
        free_window(h);
        return nullptr;
    }
    if (!alive(h)) return nullptr;

    RECT rc;
    {
        Lock lk(s.m);
        rc = find_window(h)->rect;
    }
    // With wParam FALSE the message carries a bare RECT: the window rectangle goes in and the
    // client rectangle comes out. A handler that leaves it alone makes a window without a frame.
    // It works on a copy, so no lock is needed meanwhile.
    send(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    {
        Lock lk(s.m);
        Window* w = find_window(h);
        if (!w) return nullptr;
        w->client = rc;
    }

    // An answer of -1 also cancels, but this time through the full destruction. The parent is not
    // notified, because it has not been told of the creation yet.
    if (send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (alive(h)) destroy_window(h, false);
        return nullptr;
    }
    if (!alive(h)) return nullptr;

    LPARAM size_lp, move_lp;
    bool need_size;
    {
        Lock lk(s.m);
        Window* w = find_window(h);
        // Both messages describe the client area, not the window rectangle. The low word holds the
        // width or x, so 800 by 600 is packed as 0x02580320.
        size_lp = MAKELPARAM(kv::sub::width(w->client), kv::sub::height(w->client));
        move_lp = MAKELPARAM(w->client.left, w->client.top);
        need_size = w->need_size;
    }
    if (!need_size) {
        send(h, WM_SIZE, SIZE_RESTORED, size_lp);
        send(h, WM_MOVE, 0, move_lp);
        if (!alive(h)) return nullptr;
    }

    // The parent hears of the child before the child is shown.
    parent_notify(h, WM_CREATE);
    if (!alive(h)) return nullptr;
    show_created(h, requested);
    // Showing the window can run handlers as well, hence one more test before the handle is given
    // out.
    return alive(h) ? h : nullptr;
}

extern "C" BOOL DestroyWindow(HWND hwnd) { return destroy_window(hwnd, true); }

extern "C" BOOL IsWindow(HWND hwnd) {
    Lock lk(st().m);
    // No error code is passed, since a dead handle is an ordinary answer here. A window being
    // destroyed still counts until free_window removes it.
    return find_window(hwnd) ? TRUE : FALSE;
}

extern "C" BOOL IsWindowUnicode(HWND hwnd) { return IsWindow(hwnd); }

extern "C" LRESULT CallWindowProcW(WNDPROC prevProc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Calls the procedure directly, without checking hwnd or taking the lock. A subclassing
    // procedure uses it to pass a message on to the one it replaced.
    if (!prevProc) return 0;
    return prevProc(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- DefWindowProcW

namespace {

LRESULT copy_text(const std::u16string& text, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (!out || size == 0) return 0;
    // The size includes the terminator: "Hello" with size 4 gives "Hel" and returns 3. Size 0 has
    // to leave earlier, because size - 1 would wrap around to a huge unsigned number.
    size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size) - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// The client area that DefWindowProcW gives a window rectangle: the frame of
// the style (and the menu bar of a top-level window) taken off; nothing for
// a minimized top-level window.
void default_client(const Window& w, RECT* r) {
    if ((w.style & WS_MINIMIZE) && !w.is_child()) {
        r->right = r->left;
        r->bottom = r->top;
        return;
    }
    // The menu is looked up again, so one that has been destroyed takes no room from the client
    // area.
    bool menu = !w.is_child() && w.menu && find_menu(w.menu);
    RECT in = frame_insets(w.style, w.ex_style, menu);
    r->left += in.left;
    r->top += in.top;
    r->right -= in.right;
    r->bottom -= in.bottom;
    // A window smaller than its frame would end up with a negative size. With width 10 and insets
    // of 8 on both sides, left is 8 and right is 2, so right is pulled back to 8 and the width is
    // 0.
    if (r->right < r->left) r->right = r->left;
    if (r->bottom < r->top) r->bottom = r->top;
}

}  // namespace

// The default answer to each message. Cases that only read or change the window hold the lock
// throughout, while those that go on to send messages release it first, so that handlers run
// without it. A message not listed gives 0.
extern "C" LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    State& s = st();
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            Lock lk(s.m);
            Window* w = find_window(hwnd);
            if (w && cs) w->text = creation_text(cs->lpszName);
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            Lock lk(s.m);
            Window* w = find_window(hwnd);
            if (!w || !lParam) return 0;
            // Either form of the message is answered in place: the rectangle is overwritten with
            // the client area and the return value stays 0.
            RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(lParam);
            default_client(*w, r);
            return 0;
        }
        case WM_SETTEXT: {
            Lock lk(s.m);
            Window* w = find_window(hwnd);
            if (!w) return FALSE;
            w->text = to_u16(reinterpret_cast<LPCWSTR>(lParam));
            return TRUE;
        }
        case WM_GETTEXT: {
            Lock lk(s.m);
            Window* w = find_window(hwnd);
            return w ? copy_text(w->text, wParam, lParam) : 0;
        }
        case WM_GETTEXTLENGTH: {
            Lock lk(s.m);
            Window* w = find_window(hwnd);
            // Counts UTF-16 units without the terminator, so a buffer for the text needs one more.
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        case WM_CLOSE:
            // Closing is destroying only by default; a procedure that does not pass WM_CLOSE on
            // keeps its window.
            DestroyWindow(hwnd);
            return 0;
        case WM_QUERYOPEN:
            return TRUE;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command and must be masked off: 0xF063 becomes
            // 0xF060, SC_CLOSE. That case sends WM_CLOSE and does not destroy the window directly,
            // so the procedure can still refuse.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    SendMessageW(hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(hwnd, SW_MAXIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_WINDOWPOSCHANGING: {
            // A window with a sizing frame, or an overlapped one, is asked for its
            // tracking sizes whenever it is sized, and kept within them unless it
            // is minimized.
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            bool minimized;
            {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                if (!w || !wp || (wp->flags & SWP_NOSIZE) || !tracks_size(w->style)) return 0;
                minimized = (w->style & WS_MINIMIZE) != 0;
            }
            MINMAXINFO mmi;
            default_minmax(hwnd, &mmi);
            SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            if (!minimized) {
                // Written into the sender's structure, which is how the limits take effect. As in
                // CreateWindowExW, the minimum wins over a smaller maximum.
                wp->cx = std::max<int>(mmi.ptMinTrackSize.x, std::min<int>(wp->cx, mmi.ptMaxTrackSize.x));
                wp->cy = std::max<int>(mmi.ptMinTrackSize.y, std::min<int>(wp->cy, mmi.ptMaxTrackSize.y));
            }
            return 0;
        }
        // This is where WM_MOVE and WM_SIZE come from on a position change, so a procedure that
        // handles this message without passing it on does not get them from here. Both values are
        // read before either is sent, and WM_SIZE therefore does not reflect changes made by the
        // WM_MOVE handler.
        case WM_WINDOWPOSCHANGED: {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!wp) return 0;
            LPARAM move_lp, size_lp;
            WPARAM kind;
            {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                if (!w) return 0;
                move_lp = MAKELPARAM(w->client.left, w->client.top);
                size_lp = MAKELPARAM(kv::sub::width(w->client), kv::sub::height(w->client));
                // WS_MINIMIZE is tested first, so a window with both bits set reports
                // SIZE_MINIMIZED.
                kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                  : SIZE_RESTORED;
            }
            if (!(wp->flags & kNoClientMove)) SendMessageW(hwnd, WM_MOVE, 0, move_lp);
            if (!(wp->flags & kNoClientSize)) SendMessageW(hwnd, WM_SIZE, kind, size_lp);
            return 0;
        }
        case WM_SETICON: {
            Lock lk(s.m);
            Window* w = find_window(hwnd);
            if (!w) return 0;
            HICON icon = as_handle<HICON>(static_cast<uint64_t>(lParam));
            // Binds to the small icon for every value other than ICON_BIG, so the next line must
            // turn away unknown values before the slot is used.
            HICON& slot = wParam == ICON_BIG ? w->icon_big : w->icon_small;
            if (wParam != ICON_BIG && wParam != ICON_SMALL) return 0;
            HICON old = slot;
            slot = icon;
            return static_cast<LRESULT>(hv(old));
        }
        case WM_GETICON: {
            Lock lk(s.m);
            Window* w = find_window(hwnd);
            if (!w) return 0;
            if (wParam == ICON_BIG) return static_cast<LRESULT>(hv(w->icon_big));
            if (wParam == ICON_SMALL) return static_cast<LRESULT>(hv(w->icon_small));
            if (wParam == ICON_SMALL2)
                return static_cast<LRESULT>(hv(w->icon_small ? w->icon_small : w->icon_big));
            return 0;
        }
        case WM_ACTIVATE: {
            if (LOWORD(wParam) == WA_INACTIVE) return 0;
            {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                if (!w || (w->style & WS_MINIMIZE)) return 0;
                HWND focus = current_thread().input.focus;
                // Climbs from the focused window through its parents. If an edit field in dialog D
                // has the focus, the second step reaches D and the focus stays in the field;
                // without this, each activation would move it from the control to the dialog. A
                // climb that ends elsewhere leads to set_focus, called after the lock is released.
                for (HWND f = focus; f;) {
                    if (f == hwnd) return 0;  // the focus is already inside the window
                    Window* fw = find_window(f);
                    f = fw && fw->is_child() ? fw->parent : nullptr;
                }
            }
            set_focus(hwnd);
            return 0;
        }
        case WM_NCACTIVATE:
            return TRUE;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: {
            HWND parent = nullptr;
            {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                // An unhandled wheel message goes to the parent, whose default handling passes it
                // on in turn, until a window handles it or the climb reaches one that is not a
                // child. The result of the window that handled it travels back down.
                if (w && w->is_child() && w->parent != s.desktop) parent = w->parent;
            }
            return parent ? SendMessageW(parent, msg, wParam, lParam) : 0;
        }
        default:
            return 0;
    }
}

// ---------------------------------------------------------------- window data

namespace {

// Reads (and, with `set`, writes) a window field. `bytes` is 8 for the Ptr
// variants and 4 for the 32-bit ones. Lock NOT held: style changes send
// WM_STYLECHANGING and WM_STYLECHANGED.
bool window_long(HWND hwnd, int index, size_t bytes, bool set, LONG_PTR value, LONG_PTR* old) {
    State& s = st();
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        // One structure serves both messages. A handler of WM_STYLECHANGING may edit styleNew, and
        // WM_STYLECHANGED then shows the style that was actually stored.
        STYLESTRUCT ss;
        {
            Lock lk(s.m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return false;
            // A style is 32 bits and is widened as a signed number, so 0x80000000 comes back from
            // the Ptr variant as 0xFFFFFFFF80000000.
            DWORD cur = index == GWL_STYLE ? w->style : w->ex_style;
            *old = static_cast<LONG_PTR>(static_cast<LONG>(cur));
            if (!set) return true;
            ss.styleOld = cur;
            ss.styleNew = static_cast<DWORD>(value);
        }
        send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(static_cast<LONG_PTR>(index)),
             reinterpret_cast<LPARAM>(&ss));
        {
            Lock lk(s.m);
            // Looked up again because the handler of WM_STYLECHANGING may have destroyed the
            // window; the earlier pointer must not be used after the send.
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return false;
            if (index == GWL_STYLE) {
                // A top-level window keeps clipping its siblings, and a minimized
                // window stays minimized: neither bit can be taken away here.
                if (w->parent == s.desktop) ss.styleNew |= WS_CLIPSIBLINGS;
                ss.styleNew |= w->style & WS_MINIMIZE;
                w->style = ss.styleNew;
                // The window edge in the extended style depends on the style, so it is worked out
                // again whenever either of the two changes.
                w->ex_style = with_window_edge(w->style, w->ex_style);
            } else {
                ss.styleNew = with_window_edge(w->style, ss.styleNew);
                w->ex_style = ss.styleNew;
            }
        }
        send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<LONG_PTR>(index)),
             reinterpret_cast<LPARAM>(&ss));
        return true;
    }

    Lock lk(s.m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return false;
    // An index from 0 up is a byte offset into the extra bytes the class asked for with
    // cbWndExtra; the named fields have negative indexes.
    if (index >= 0) {
        if (!valid_window_index(*w, index, bytes)) {
            set_error(ERROR_INVALID_INDEX);
            return false;
        }
        uint8_t* p = w->extra.data() + index;
        if (bytes == 8) {
            int64_t v;
            // Copied with memcpy because the index may be any byte offset, while reading through a
            // cast pointer would require alignment.
            std::memcpy(&v, p, 8);
            *old = v;
            if (set) std::memcpy(p, &value, 8);
        } else {
            int32_t v;
            std::memcpy(&v, p, 4);
            *old = v;
            // The 4-byte form stores only the low half of value; the old content above was
            // sign-extended into *old.
            int32_t nv = static_cast<int32_t>(value);
            if (set) std::memcpy(p, &nv, 4);
        }
        return true;
    }
    switch (index) {
        case GWLP_WNDPROC:
            // A procedure address does not fit in 4 bytes, so the short form leaves the switch and
            // ends with ERROR_INVALID_INDEX.
            if (bytes < 8) break;
            // Only writing is limited to the window's own process, because a procedure address has
            // no meaning in another one. Reading is allowed from anywhere.
            if (set && w->pid != current_identity().pid) {
                set_error(ERROR_ACCESS_DENIED);
                return false;
            }
            *old = reinterpret_cast<LONG_PTR>(w->proc);
            if (set) w->proc = reinterpret_cast<WNDPROC>(value);
            return true;
        case GWLP_HINSTANCE:
            *old = static_cast<LONG_PTR>(hv(w->instance));
            if (set) w->instance = as_handle<HINSTANCE>(static_cast<uint64_t>(value));
            return true;
        case GWLP_HWNDPARENT:
            if (w->is_child()) {
                *old = static_cast<LONG_PTR>(hv(w->parent));
                return true;
            }
            *old = static_cast<LONG_PTR>(hv(w->owner));
            if (set) {
                HWND o = as_handle<HWND>(static_cast<uint64_t>(value));
                if (o && !find_window(o, ERROR_INVALID_WINDOW_HANDLE)) return false;
                // Brought to a top-level owner as at creation. The window itself is turned into no
                // owner, because a popup owning itself would keep GA_ROOTOWNER in GetAncestor
                // climbing forever.
                o = o ? top_level_of(o) : nullptr;
                w->owner = (o == hwnd || o == s.desktop) ? nullptr : o;
            }
            return true;
        case GWLP_ID:
            if (w->is_child()) {
                *old = static_cast<LONG_PTR>(w->id);
                if (set) w->id = static_cast<UINT_PTR>(value);
            } else {
                // A top-level window keeps its menu where a child keeps its id.
                *old = static_cast<LONG_PTR>(hv(w->menu));
                if (set) w->menu = as_handle<HMENU>(static_cast<uint64_t>(value));
            }
            return true;
        case GWLP_USERDATA:
            *old = w->user_data;
            if (set) w->user_data = value;
            return true;
        default:
            break;
    }
    set_error(ERROR_INVALID_INDEX);
    return false;
}

}  // namespace

extern "C" LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    LONG_PTR v = 0;
    return window_long(hwnd, index, 8, false, 0, &v) ? v : 0;
}

extern "C" LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR newValue) {
    LONG_PTR v = 0;
    // Returns the previous value. After replacing GWLP_WNDPROC, the caller keeps it and hands it
    // to CallWindowProcW for messages it does not handle.
    return window_long(hwnd, index, 8, true, newValue, &v) ? v : 0;
}

extern "C" LONG GetWindowLongW(HWND hwnd, int index) {
    LONG_PTR v = 0;
    // Unlike the class variant, handles and user data can be read this way, but only their low 32
    // bits come back.
    return window_long(hwnd, index, 4, false, 0, &v) ? static_cast<LONG>(v) : 0;
}

extern "C" LONG SetWindowLongW(HWND hwnd, int index, LONG newValue) {
    LONG_PTR v = 0;
    return window_long(hwnd, index, 4, true, newValue, &v) ? static_cast<LONG>(v) : 0;
}

// ---------------------------------------------------------------- text

extern "C" BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        // The text of a control of another process cannot be changed.
        if (w->is_child() && w->pid != current_identity().pid) {
            set_error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // The text is not stored here. The message lets the window's procedure take or change it, and
    // DefWindowProcW stores what reaches it.
    return send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// Reads the stored text without sending a message, so the result can differ from GetWindowTextW
// when a window answers WM_GETTEXT itself.
extern "C" int InternalGetWindowText(HWND hwnd, LPWSTR text, int maxCount) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w || !text || maxCount <= 0) return 0;
    return static_cast<int>(
        copy_text(w->text, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

extern "C" int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount) {
    {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w || !text || maxCount <= 0) return 0;
        // The caption of another process's window is read without a message.
        if (w->pid != current_identity().pid)
            return static_cast<int>(
                copy_text(w->text, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
    }
    // Terminated beforehand, so a procedure that ignores WM_GETTEXT leaves an empty string and not
    // the caller's old buffer content.
    text[0] = 0;
    LRESULT n = send(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text));
    if (n < 0) n = 0;
    // The count comes from the window's procedure and need not fit the buffer. With maxCount 10
    // the result is kept within 0 to 9.
    if (n > maxCount - 1) n = maxCount - 1;
    return static_cast<int>(n);
}

extern "C" int GetWindowTextLengthW(HWND hwnd) {
    {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return 0;
        // The same split as in GetWindowTextW, so length and text come from the same source: the
        // stored text for another process, the window's own answer otherwise.
        if (w->pid != current_identity().pid) return static_cast<int>(w->text.size());
    }
    return static_cast<int>(send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------------- the tree

extern "C" HWND GetDesktopWindow(void) { return st().desktop; }

namespace {

HWND parent_of(const Window& w) {  // GetParent's rule (lock held)
    if (w.is_child()) return w.parent == st().message_root ? nullptr : w.parent;
    // An overlapped window may have an owner too, but it is not reported here; GetWindow with
    // GW_OWNER gives it.
    if (w.style & WS_POPUP) return w.owner;
    return nullptr;
}

}  // namespace

extern "C" HWND GetParent(HWND hwnd) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    return w ? parent_of(*w) : nullptr;
}

// Every check comes before the first change, so a refused call leaves the tree as it was.
extern "C" HWND SetParent(HWND child, HWND newParent) {
    State& s = st();
    HWND old;
    {
        Lock lk(s.m);
        Window* w = find_window(child, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return nullptr;
        HWND np = newParent == HWND_MESSAGE ? s.message_root : newParent ? newParent : s.desktop;
        Window* p = find_window(np, ERROR_INVALID_WINDOW_HANDLE);
        if (!p) return nullptr;
        if (child == s.desktop || child == s.message_root) {
            set_error(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // The new parent and all its ancestors must differ from child, or the subtree would hang
        // from itself and be cut off from the desktop.
        for (Window* a = p; a; a = find_window(a->parent)) {
            if (a->h == child) {  // a window cannot become its own descendant
                set_error(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        }
        old = w->parent;
        // Nothing to move: the window keeps its place in the Z order, and no position call
        // follows.
        if (old == np) return old;
        // unlink searches the list of w->parent. Were the field changed first, it would search the
        // new parent's list and leave the handle in the old one.
        unlink(*w);
        w->parent = np;
        p->children.insert(p->children.begin(), child);
        // A window placed inside another no longer has an owner, so destroying the former owner
        // does not take it along.
        if (np != s.desktop && np != s.message_root) w->owner = nullptr;
        // The window keeps its position relative to the parent's client area.
    }
    set_window_pos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
                   false);
    return old;
}

extern "C" HWND GetAncestor(HWND hwnd, UINT flags) {
    State& s = st();
    Lock lk(s.m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w || hwnd == s.desktop) return nullptr;
    switch (flags) {
        case GA_PARENT:
            // The stored link as it is: unlike GetParent, this also gives the desktop or
            // message_root and pays no attention to owners.
            return w->parent;
        case GA_ROOT:
            while (w->parent != s.desktop && w->parent != s.message_root) {
                Window* p = find_window(w->parent);
                if (!p) break;
                w = p;
            }
            return w->h;
        case GA_ROOTOWNER: {
            for (;;) {
                HWND p = parent_of(*w);
                // The desktop is not accepted as a step, so a WS_CHILD window placed directly on
                // it is returned as its own root owner.
                Window* pw = p ? find_window(p) : nullptr;
                if (!pw || p == s.desktop) return w->h;
                w = pw;
            }
        }
        default:
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

extern "C" HWND GetWindow(HWND hwnd, UINT cmd) {
    State& s = st();
    Lock lk(s.m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return nullptr;
    Window* p = find_window(w->parent);
    const std::vector<HWND> none;
    const std::vector<HWND>& sib = p ? p->children : none;
    auto at = std::find(sib.begin(), sib.end(), hwnd);
    switch (cmd) {
        case GW_HWNDFIRST:
            return sib.empty() ? nullptr : sib.front();
        case GW_HWNDLAST:
            return sib.empty() ? nullptr : sib.back();
        case GW_HWNDNEXT:
            // The end test comes first, as at + 1 is not allowed on the end iterator. Among
            // siblings A, B, C the next after B is C, and after C there is none.
            return (at == sib.end() || at + 1 == sib.end()) ? nullptr : *(at + 1);
        case GW_HWNDPREV:
            return (at == sib.end() || at == sib.begin()) ? nullptr : *(at - 1);
        case GW_OWNER:
            return w->is_child() ? nullptr : w->owner;
        case GW_CHILD:
            return w->children.empty() ? nullptr : w->children.front();
        case GW_ENABLEDPOPUP: {
            Window* desk = find_window(s.desktop);
            for (HWND t : desk->children) {
                Window* o = find_window(t);
                if (o && o->owner == hwnd && (o->style & WS_POPUP) && (o->style & WS_VISIBLE) &&
                    !(o->style & WS_DISABLED))
                    return t;
            }
            return hwnd;
        }
        default:
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

// A null handle stands for the desktop, so the result is the top-level window at the front.
extern "C" HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : st().desktop, GW_CHILD); }

extern "C" BOOL IsChild(HWND parent, HWND hwnd) {
    Lock lk(st().m);
    Window* w = find_window(hwnd);
    // Starts from the parent link of hwnd, so a window is not its own child. An unknown handle
    // gives FALSE at once.
    while (w && w->is_child()) {
        if (w->parent == parent) return TRUE;
        w = find_window(w->parent);
    }
    return FALSE;
}

namespace {

// The recursion keeps Z order within each level and needs the lock from start to end, since it
// follows live lists.
void collect_descendants(const Window& w, std::vector<HWND>& out) {
    for (HWND c : w.children) {
        out.push_back(c);
        if (Window* cw = find_window(c)) collect_descendants(*cw, out);
    }
}

BOOL enum_list(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam) {
    for (HWND h : list) {
        // An earlier callback may have destroyed this window, for example together with its
        // parent.
        if (!alive(h)) continue;
        if (!proc(h, lParam)) return FALSE;
    }
    return TRUE;
}

}  // namespace

extern "C" BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> list;
    {
        Lock lk(st().m);
        // Copied under the lock and walked after it is released, so a callback that creates or
        // destroys windows cannot invalidate the loop.
        list = find_window(st().desktop)->children;
    }
    return enum_list(list, proc, lParam);
}

extern "C" BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!parent) return EnumWindows(proc, lParam);
    if (!proc) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> list;
    {
        Lock lk(st().m);
        Window* w = find_window(parent, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        // Gathers the whole subtree before the first callback, so windows created during the walk
        // are not reported.
        collect_descendants(*w, list);
    }
    return enum_list(list, proc, lParam);
}

extern "C" BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> list;
    {
        Lock lk(st().m);
        for (HWND t : find_window(st().desktop)->children) {
            Window* w = find_window(t);
            // Compares the creating thread, and only for top-level windows. A thread without any
            // gives an empty list, and the result is TRUE.
            if (w && w->tid == threadId) list.push_back(t);
        }
    }
    return enum_list(list, proc, lParam);
}

extern "C" HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    State& s = st();
    Lock lk(s.m);
    HWND ph = parent == HWND_MESSAGE ? s.message_root : parent ? parent : s.desktop;
    Window* p = find_window(ph, ERROR_INVALID_WINDOW_HANDLE);
    if (!p) return nullptr;
    std::u16string cls_key;
    bool by_atom = false;
    ATOM atom = 0;
    if (className) {
        if (IS_INTRESOURCE(className)) {
            by_atom = true;
            atom = static_cast<ATOM>(hv(className));
        } else {
            cls_key = fold(className);
        }
    }
    // Titles are compared as a whole after folding both sides, so a part of a title does not
    // match.
    std::u16string title_key = windowName ? fold(windowName) : std::u16string();
    auto it = p->children.begin();
    if (childAfter) {
        // childAfter has to be a direct child of the parent searched; a deeper descendant is an
        // error. The search then goes on just behind it.
        it = std::find(p->children.begin(), p->children.end(), childAfter);
        if (it == p->children.end()) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        ++it;
    }
    for (; it != p->children.end(); ++it) {
        Window* w = find_window(*it);
        if (!w) continue;
        // An atom is compared as a number, a name by its folded form, which is also the form of
        // the key in RegisterClassExW.
        if (className && (by_atom ? w->cls->atom != atom : fold(w->cls->name) != cls_key)) continue;
        if (windowName && fold(w->text) != title_key) continue;
        return *it;
    }
    return nullptr;
}

extern "C" HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    // Two null handles mean the desktop's children from the top, so windows under message_root and
    // nested controls are not found.
    return FindWindowExW(nullptr, nullptr, className, windowName);
}

extern "C" DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return 0;
    // The process id is optional; the thread id is the return value, and 0 means the window does
    // not exist.
    if (processId) *processId = w->pid;
    return w->tid;
}
