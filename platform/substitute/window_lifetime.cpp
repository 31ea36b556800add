// Creation and destruction of windows.
#include "window_internal.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Inserts a new window into its parent's Z order (lock held): a child at the
// bottom of its siblings, a top-level window at the top, below the topmost
// windows unless it is topmost itself.
void link_new(Window& parent, Window& w) {
    auto& c = parent.children;
    // The list runs from the top of the Z order to the bottom. Windows under the message root are
    // appended just like children.
    if (w.is_child() || parent.h != st().desktop) {
        c.push_back(w.h);
        return;
    }
    // Skips the run of topmost windows at the front. With the list T1, T2, A, where T1 and T2 are
    // topmost, a normal window goes in before A, and a topmost one before T1.
    auto pos = c.begin();
    if (!(w.ex_style & WS_EX_TOPMOST)) {
        while (pos != c.end()) {
            Window* o = find_window(*pos);
            if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
            ++pos;
        }
    }
    c.insert(pos, w.h);
}

// Removes a window from every table (lock held). Children that are still
// linked (created while the window was being destroyed) go with it.
void free_window(HWND h) {
    State& s = st();
    // This reference keeps the Window valid until the function ends, even after its handle is
    // removed. A handle that is already gone returns at once, which lets abandon call this after a
    // destruction that succeeded.
    auto keep = s.handles.shared<Window>(hv(h), HandleKind::Window);
    if (!keep) return;
    Window& w = *keep;
    // Nothing here allocates: it also cleans up after a lack of memory.
    while (!w.children.empty()) {
        // Each round must shorten the list or the loop would not end: the recursive call unlinks
        // the child from it, and a handle without a window is popped directly.
        HWND c = w.children.back();
        if (s.handles.find(hv(c), HandleKind::Window))
            free_window(c);  // takes it out of the list
        else
            w.children.pop_back();
    }
    unlink(w);
    // Balances the increment in CreateWindowExW.
    if (w.cls) w.cls->windows--;
    kill_window_timers(h);
    remove_window_messages(h);
    // Only a window that is not a child has a menu here, as a child uses that argument as its id.
    // The lookup covers a menu that was destroyed earlier.
    if (!w.is_child() && w.menu && find_menu(w.menu)) destroy_menu_tree(w.menu);
    // The input state of each thread is searched, not just that of the window's own, so none keeps
    // a handle to a window that is gone.
    for (auto& kv : s.threads) {
        ThreadInput& in = kv.second->input;
        if (in.active == h) in.active = nullptr;
        if (in.focus == h) in.focus = nullptr;
        if (in.capture == h) in.capture = nullptr;
        if (in.tracking == h) in.tracking = nullptr;
    }
    if (s.foreground == h) s.foreground = nullptr;
    if (s.locked_update == h) s.locked_update = nullptr;
    // Removed last: unlink finds the parent through this table, so the children freed above could
    // not leave the list if the handle were already gone.
    s.handles.remove(hv(h));
}

// WM_PARENTNOTIFY up the chain of parents, as long as the window passing it
// on is a child without WS_EX_NOPARENTNOTIFY (lock NOT held).
void parent_notify(HWND h, UINT event) {
    // Read once, because the message carries the id and handle of the original window at each
    // level, not those of the parent passing it on.
    UINT_PTR id;
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return;
        id = w->id;
    }
    HWND cur = h;
    // For a button in a panel in a top-level frame, the panel hears first, then the frame, and the
    // loop ends because the frame is no child. WS_EX_NOPARENTNOTIFY on the panel would stop it
    // before the frame. Each round looks the window up again, since a handler may have destroyed
    // it.
    for (;;) {
        HWND parent;
        {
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

// Returns a copy, so callers can send messages while handlers change the real list. A window that
// is gone gives an empty list.
std::vector<HWND> children_of(HWND h) {
    Lock lk(st().m);
    Window* w = find_window(h);
    return w ? w->children : std::vector<HWND>();
}

// Goes from the parent down. The list of children is taken after the window's own handler has run,
// so it reflects what that handler created or destroyed; the alive test catches children that go
// during the walk.
void send_destroy(HWND h) {
    send(h, WM_DESTROY, 0, 0);
    for (HWND c : children_of(h))
        if (alive(c)) send_destroy(c);
}

// Goes from the children up, so a window gets WM_NCDESTROY after its children. It is freed only
// after the message, so its handle still works inside the handler.
void send_ncdestroy(HWND h) {
    for (HWND c : children_of(h))
        if (alive(c)) send_ncdestroy(c);
    send(h, WM_NCDESTROY, 0, 0);
    Lock lk(st().m);
    free_window(h);
}

// A creation that fails for lack of memory half way leaves no window behind:
// the window is destroyed as a refused WM_CREATE destroys it, or, when even
// that fails, taken out of every table (lock NOT held).
void abandon(HWND h) {
    if (!alive(h)) return;
    try {
        destroy_window(h, false);
    } catch (...) {
        // Exceptions of the application travel on; others are swallowed here so that free_window
        // still runs.
        if (is_app_exception()) throw;
    }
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

}  // namespace

namespace kv::sub {

void unlink(Window& w) {
    if (Window* p = find_window(w.parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w.h), c.end());
    }
}

// The order is: notify the parents, hide the window, destroy owned windows, then WM_DESTROY
// downwards and WM_NCDESTROY upwards. Handlers run at each stage without the lock and may destroy
// the window themselves, so it is checked again before each later step.
BOOL destroy_window(HWND h, bool notify_parent) {
    bool visible;
    {
        Lock lk(st().m);
        Window* w = find_window(h, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (h == st().desktop || h == st().message_root || w->tid != current_identity().tid) {
            set_error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->destroying) return FALSE;
        // Set before the first message goes out, so a nested call for the same window stops at the
        // test above.
        w->destroying = true;
        visible = (w->style & WS_VISIBLE) != 0;
    }
    // DestroyWindow asks for this; owned windows and refused creations in this file do not.
    if (notify_parent) parent_notify(h, WM_DESTROY);
    if (visible && alive(h))
        set_window_pos(h, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);

    // Owned windows go first, each completely.
    std::vector<HWND> owned;
    {
        Lock lk(st().m);
        Window* desk = find_window(st().desktop);
        DWORD tid = current_identity().tid;
        // The handles are collected first because destroying a window changes this list. An owned
        // window of another thread could not be destroyed from here, so it only loses its owner.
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
        // A handler has already finished the job, which counts as success.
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

}  // namespace kv::sub

extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                LPVOID param) {
    return entry(nullptr, [&]() -> HWND {
        State& s = st();
        HWND h;
        CREATESTRUCTW cs{};
        bool sizing;
        // `style` is edited below; the caller's own value is still needed for the CREATESTRUCT and
        // for show_created.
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
                    // Without WS_CHILD the parent argument names an owner. It is raised to its
                    // top-level window, and the desktop counts as no owner.
                    owner_h = top_level_of(parent);
                    if (owner_h == s.desktop) owner_h = nullptr;
                }
            }
            const bool top = !(style & WS_CHILD);
            // Checked only without WS_CHILD: for a child the argument is a number, stored as its
            // id.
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
            // CW_USEDEFAULT in x or in width also replaces the value beside it, whatever the
            // caller gave there. With a work area of 1600 by 900 an overlapped window gets 1200 by
            // 675; other windows get 0 by 0.
            if (x == CW_USEDEFAULT) {
                x = overlapped ? 26 : 0;
                y = overlapped ? 26 : 0;
            }
            if (width == CW_USEDEFAULT) {
                width = overlapped ? kv::sub::width(s.work) * 3 / 4 : 0;
                height = overlapped ? kv::sub::height(s.work) * 3 / 4 : 0;
            }
            if (width < 0) width = 0;
            if (height < 0) height = 0;

            auto w = std::make_shared<Window>();
            w->cls = cls;
            w->proc = cls->proc;
            // The window starts hidden and in normal state. show_created applies the three bits
            // from `requested` once creation has succeeded.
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
            // The client area equals the whole window until WM_NCCALCSIZE has been answered.
            w->client = w->rect;
            w->normal = w->rect;
            // The shared pointer moves into the handle table below; this pointer stays usable
            // because the table then keeps the object.
            Window* raw = w.get();
            // Room in the parent's list first: linking the window in cannot fail then.
            Window* parent_w = find_window(parent_h);
            parent_w->children.reserve(parent_w->children.size() + 1);
            h = as_handle<HWND>(s.handles.add(HandleKind::Window, std::move(w)));
            if (!h) {
                set_error(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
            // Must come before link_new, which puts w.h into the parent's list.
            raw->h = h;
            cls->windows++;
            link_new(*parent_w, *raw);
            sizing = tracks_size(style);
            // An overlapped window hears its size and position when it is first shown.
            raw->need_size = !(style & (WS_CHILD | WS_POPUP));

            cs.lpCreateParams = param;
            cs.hInstance = instance;
            cs.hMenu = menu;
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

        try {
            if (sizing) {
                MINMAXINFO mmi;
                default_minmax(h, &mmi);
                send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
                Lock lk(s.m);
                Window* w = find_window(h);
                if (!w) return nullptr;
                // With limits 100 and 800, a width of 1000 becomes 800 and one of 50 becomes 100.
                // The minimum is applied last, so it wins if the two limits conflict.
                cs.cx = std::max<int>(mmi.ptMinTrackSize.x, std::min<int>(cs.cx, mmi.ptMaxTrackSize.x));
                cs.cy = std::max<int>(mmi.ptMinTrackSize.y, std::min<int>(cs.cy, mmi.ptMaxTrackSize.y));
                w->rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
                w->client = w->normal = w->rect;
            }

            // A zero answer refuses the window. WM_CREATE has not been sent yet, so only
            // WM_NCDESTROY follows, without WM_DESTROY.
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
            // The rectangle goes in as the window's and comes back as its client area, changed in
            // place by the procedure.
            send(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
            {
                Lock lk(s.m);
                Window* w = find_window(h);
                if (!w) return nullptr;
                w->client = rc;
            }

            // Only -1 refuses here. The window then goes through the full destruction, but the
            // parents are not notified, as they have not yet heard of its creation.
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
                size_lp = MAKELPARAM(kv::sub::width(w->client), kv::sub::height(w->client));
                move_lp = MAKELPARAM(w->client.left, w->client.top);
                need_size = w->need_size;
            }
            // Child and popup windows are created with need_size false, so they normally hear
            // their size and position here.
            if (!need_size) {
                send(h, WM_SIZE, SIZE_RESTORED, size_lp);
                send(h, WM_MOVE, 0, move_lp);
                if (!alive(h)) return nullptr;
            }

            // The parent hears of the child before the child is shown.
            parent_notify(h, WM_CREATE);
            if (!alive(h)) return nullptr;
            show_created(h, requested);
            // Showing the window runs handlers too, so it may be gone by now, and a dead handle
            // must not be returned.
            return alive(h) ? h : nullptr;
        } catch (...) {
            // An exception of the application leaves the window in place; any other failure
            // removes it first. Both are passed on.
            if (!is_app_exception()) abandon(h);
            throw;
        }
    });
}

extern "C" BOOL DestroyWindow(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL { return destroy_window(hwnd, true); });
}

extern "C" BOOL IsWindow(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        return find_window(hwnd) ? TRUE : FALSE;
    });
}

extern "C" BOOL IsWindowUnicode(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL { return IsWindow(hwnd); });
}

extern "C" LRESULT CallWindowProcW(WNDPROC prevProc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return entry(0, [&]() -> LRESULT {
        if (!prevProc) return 0;
        // No lock is held during the call, so the procedure is free to use the other window
        // functions.
        return call_app([&] { return prevProc(hwnd, msg, wParam, lParam); });
    });
}
