// Position and size, visibility and window state, placement, coordinates,
// activation, focus and enabling.
#include "state.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

constexpr int kMinimizedPos = -32000;

bool is_desktop_child(const Window& w) { return w.parent == st().desktop; }

// First position in the desktop's Z order below the topmost windows (lock held).
std::vector<HWND>::iterator first_plain(std::vector<HWND>& c) {
    auto pos = c.begin();
    while (pos != c.end()) {
        Window* o = find_window(*pos);
        if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
        ++pos;
    }
    return pos;
}

// Moves a window in its parent's Z order (lock held).
void reorder(Window& w, HWND after) {
    Window* p = find_window(w.parent);
    if (!p) return;
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w.h), c.end());
    const bool top_level = is_desktop_child(w);
    if (after == HWND_TOPMOST) {
        if (top_level) w.ex_style |= WS_EX_TOPMOST;
        c.insert(c.begin(), w.h);
    } else if (after == HWND_NOTOPMOST) {
        w.ex_style &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        c.insert(top_level ? first_plain(c) : c.begin(), w.h);
    } else if (after == HWND_TOP) {
        c.insert((top_level && !(w.ex_style & WS_EX_TOPMOST)) ? first_plain(c) : c.begin(), w.h);
    } else if (after == HWND_BOTTOM) {
        w.ex_style &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        c.push_back(w.h);
    } else {
        auto it = std::find(c.begin(), c.end(), after);
        c.insert(it == c.end() ? c.begin() : it + 1, w.h);
    }
}

HWND thread_active(DWORD tid) {
    ThreadRec* t = find_thread(tid);
    return t ? t->input.active : nullptr;
}

// The window to activate when `h` stops being active: its owner, else the
// next visible, enabled, not minimized top-level window of the same thread.
HWND next_to_activate(HWND h) {
    Lock lk(st().m);
    Window* w = find_window(h);
    if (!w) return nullptr;
    auto ok = [&](Window* o) {
        return o && o->h != h && o->tid == w->tid && (o->style & WS_VISIBLE) &&
               !(o->style & (WS_DISABLED | WS_MINIMIZE)) && !o->is_child();
    };
    if (ok(find_window(w->owner))) return w->owner;
    for (HWND t : find_window(st().desktop)->children)
        if (ok(find_window(t))) return t;
    return nullptr;
}

bool iconic(HWND h) {
    Lock lk(st().m);
    Window* w = find_window(h);
    return w && (w->style & WS_MINIMIZE);
}

bool within(HWND inner, HWND outer) {  // inner is outer or one of its descendants (lock held)
    for (Window* w = find_window(inner); w; w = w->is_child() ? find_window(w->parent) : nullptr)
        if (w->h == outer) return true;
    return false;
}

}  // namespace

namespace kv::sub {

void default_minmax(HWND h, MINMAXINFO* mmi) {
    Lock lk(st().m);
    *mmi = MINMAXINFO{};
    Window* w = find_window(h);
    if (!w) return;
    RECT in = frame_insets(w->style, w->ex_style, false);
    int b = in.left;
    int aw = width(st().work), ah = height(st().work);
    if (w->is_child()) {
        if (Window* p = find_window(w->parent)) {
            aw = width(p->client);
            ah = height(p->client);
        }
    }
    mmi->ptMaxSize = POINT{aw + 2 * b, ah + 2 * b};
    mmi->ptMaxPosition = POINT{-b, -b};
    // A window with a caption can shrink to the caption's minimum, any other to its frame.
    if ((w->style & WS_CAPTION) == WS_CAPTION)
        mmi->ptMinTrackSize = POINT{metric(SM_CXMINTRACK), metric(SM_CYMINTRACK)};
    else
        mmi->ptMinTrackSize = POINT{2 * b, 2 * in.top};
    mmi->ptMaxTrackSize = POINT{metric(SM_CXMAXTRACK), metric(SM_CYMAXTRACK)};
}

// Top-level windows of a thread, in Z order (lock held).
static std::vector<HWND> thread_top_windows(DWORD tid) {
    std::vector<HWND> out;
    for (HWND t : find_window(st().desktop)->children) {
        Window* w = find_window(t);
        if (w && w->tid == tid) out.push_back(t);
    }
    return out;
}

// Activation follows Win32's order: the old active window is told first
// (WM_NCACTIVATE, WM_ACTIVATE), a thread that leaves or enters the foreground
// hears WM_ACTIVATEAPP in every one of its top-level windows, then the new
// window is told. The focus moves last, in one step, from the old focus
// window to the new active window (its WM_ACTIVATE normally does it through
// DefWindowProcW); a thread left without an active window loses its focus.
void activate(HWND h, WORD how) {
    State& s = st();
    HWND old_fg = nullptr, old_active = nullptr, old_focus_fg = nullptr;
    DWORD old_fg_tid = 0, tid;
    bool was_foreground;
    {
        Lock lk(s.m);
        if (h) {
            Window* w = find_window(h);
            if (!w) return;
            tid = w->tid;
            // Activation brings the window to the top of the Z order.
            if (is_desktop_child(*w)) reorder(*w, HWND_TOP);
        } else {
            tid = current_identity().tid;
        }
        ThreadRec* t = find_thread(tid);
        if (!t) t = &current_thread();
        if (t->input.active == h && (!h || s.foreground == h)) return;
        // Leaving the foreground: the active window of another thread loses it.
        Window* fg = find_window(s.foreground);
        was_foreground = fg && fg->tid == tid;
        if (fg && fg->tid != tid) {
            old_fg = fg->h;
            old_fg_tid = fg->tid;
            if (ThreadRec* ft = find_thread(fg->tid)) {
                if (ft->input.focus && within(ft->input.focus, old_fg)) old_focus_fg = ft->input.focus;
                ft->input.active = nullptr;
                ft->input.focus = nullptr;
            }
        } else if (fg) {
            old_fg_tid = fg->tid;
        }
        old_active = t->input.active != h ? t->input.active : nullptr;
        t->input.active = h;
        if (h)
            s.foreground = h;
        else if (s.foreground == old_active)
            s.foreground = nullptr;
    }
    auto app_message = [&](DWORD thread, BOOL active, DWORD other_tid) {
        std::vector<HWND> list;
        {
            Lock lk(s.m);
            list = thread_top_windows(thread);
        }
        for (HWND w : list)
            if (alive(w)) send(w, WM_ACTIVATEAPP, active, other_tid);
    };
    auto deactivate = [&](HWND old) {
        if (!alive(old)) return;
        send(old, WM_NCACTIVATE, FALSE, static_cast<LPARAM>(hv(h)));
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, iconic(old) ? 1 : 0), static_cast<LPARAM>(hv(h)));
    };
    if (old_fg) {
        deactivate(old_fg);
        app_message(old_fg_tid, FALSE, tid);
        if (old_focus_fg && alive(old_focus_fg))
            send(old_focus_fg, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    }
    if (old_active) deactivate(old_active);
    if (!h) {
        if (was_foreground) app_message(tid, FALSE, 0);
        set_focus(nullptr);
        return;
    }
    if (!alive(h)) return;
    if (old_fg_tid != tid || !old_fg_tid) app_message(tid, TRUE, old_fg_tid);
    HWND other = old_active ? old_active : old_fg;
    send(h, WM_NCACTIVATE, TRUE, static_cast<LPARAM>(hv(other)));
    send(h, WM_ACTIVATE, MAKEWPARAM(how, iconic(h) ? 1 : 0), static_cast<LPARAM>(hv(other)));
    // The focus goes into the new active window if its WM_ACTIVATE left it outside.
    bool move_focus;
    {
        Lock lk(s.m);
        ThreadRec* t = find_thread(tid);
        move_focus =
            t && t->input.active == h && find_window(h) && !(t->input.focus && within(t->input.focus, h));
    }
    if (move_focus) set_focus(h);
}

HWND set_focus(HWND h) {
    HWND top = nullptr;
    DWORD tid;
    {
        Lock lk(st().m);
        if (h) {
            Window* w = find_window(h);
            if (!w) return nullptr;
            tid = w->tid;
            top = top_level_of(h);
            if (thread_active(tid) == top) top = nullptr;
        } else {
            tid = current_identity().tid;
        }
    }
    if (top) activate(top, WA_ACTIVE);
    HWND old;
    {
        Lock lk(st().m);
        if (h && !find_window(h)) return nullptr;
        ThreadRec* t = find_thread(tid);
        if (!t) t = &current_thread();
        old = t->input.focus;
        if (old == h) return old;
        t->input.focus = h;
    }
    if (old && alive(old)) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    if (h && alive(h)) send(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

BOOL set_window_pos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags, bool state_change) {
    State& s = st();
    WINDOWPOS wp{};
    RECT old_rect, old_client;
    if (state_change) flags |= SWP_FRAMECHANGED | kStateChanged;
    {
        Lock lk(s.m);
        Window* w = find_window(h, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (h == s.desktop || h == s.message_root) {
            set_error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        old_rect = w->rect;
        old_client = w->client;
        wp = WINDOWPOS{h, after, x, y, cx, cy, flags};
        if (flags & SWP_NOMOVE) {
            wp.x = old_rect.left;
            wp.y = old_rect.top;
        }
        if (flags & SWP_NOSIZE) {
            wp.cx = width(old_rect);
            wp.cy = height(old_rect);
        }
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        send(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!alive(h)) return FALSE;
    }
    UINT f = wp.flags;
    RECT nr = old_rect;
    if (!(f & SWP_NOMOVE)) {
        nr.left = wp.x;
        nr.top = wp.y;
    }
    nr.right = nr.left + ((f & SWP_NOSIZE) ? width(old_rect) : std::max(0, wp.cx));
    nr.bottom = nr.top + ((f & SWP_NOSIZE) ? height(old_rect) : std::max(0, wp.cy));
    // What does not change is not reported as changing: a call that changes
    // nothing sends no WM_WINDOWPOSCHANGED.
    if (nr.left == old_rect.left && nr.top == old_rect.top) f |= SWP_NOMOVE;
    if (width(nr) == width(old_rect) && height(nr) == height(old_rect)) f |= SWP_NOSIZE;
    bool activate_it = false, pass_on = false, child_activate = false;
    {
        Lock lk(s.m);
        Window* w = find_window(h);
        if (!w) return FALSE;
        const bool was_visible = (w->style & WS_VISIBLE) != 0;
        if ((f & SWP_SHOWWINDOW) && was_visible) f &= ~static_cast<UINT>(SWP_SHOWWINDOW);
        if ((f & SWP_HIDEWINDOW) && !was_visible) f &= ~static_cast<UINT>(SWP_HIDEWINDOW);
        const bool visible = (was_visible || (f & SWP_SHOWWINDOW)) && !(f & SWP_HIDEWINDOW);
        const bool active = thread_active(w->tid) == h;
        activate_it =
            !(f & SWP_NOACTIVATE) && is_desktop_child(*w) && visible && !(w->style & WS_DISABLED) && !active;
        pass_on = (f & SWP_HIDEWINDOW) && active;
        child_activate = !(f & SWP_NOACTIVATE) && (w->style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
        // Activation brings a window to the top, so it counts as a move in the Z order.
        HWND insert = activate_it && (f & SWP_NOZORDER) ? HWND_TOP : wp.hwndInsertAfter;
        if (!(f & SWP_NOZORDER) || activate_it) {
            Window* p = find_window(w->parent);
            const std::vector<HWND> before = p ? p->children : std::vector<HWND>();
            const DWORD ex_before = w->ex_style;
            reorder(*w, insert);
            if (p && p->children == before && w->ex_style == ex_before)
                f |= SWP_NOZORDER;
            else
                f &= ~static_cast<UINT>(SWP_NOZORDER);
        }
    }
    const bool resized = !(f & SWP_NOSIZE);
    RECT nc{old_client.left + nr.left - old_rect.left, old_client.top + nr.top - old_rect.top,
            old_client.right + nr.left - old_rect.left, old_client.bottom + nr.top - old_rect.top};
    if (resized || (f & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = nr;
        p.rgrc[1] = old_rect;
        p.rgrc[2] = old_client;
        p.lppos = &wp;
        send(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        if (!alive(h)) return FALSE;
        nc = p.rgrc[0];
    }
    // A child that is not told otherwise is activated within its parent.
    if (child_activate) {
        send(h, WM_CHILDACTIVATE, 0, 0);
        if (!alive(h)) return FALSE;
    }
    {
        Lock lk(s.m);
        Window* w = find_window(h);
        if (!w) return FALSE;
        w->rect = nr;
        w->client = nc;
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = nr;
        if (f & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (f & SWP_HIDEWINDOW) {
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
            // A hidden window keeps no focus; the active one keeps it until the
            // next active window takes it.
            ThreadRec* t = find_thread(w->tid);
            if (t && t->input.focus && within(t->input.focus, h) && !pass_on) t->input.focus = nullptr;
        }
    }
    if (activate_it) activate(h, WA_ACTIVE);
    if (!alive(h)) return FALSE;
    wp.x = nr.left;
    wp.y = nr.top;
    wp.cx = width(nr);
    wp.cy = height(nr);
    if (width(nc) == width(old_client) && height(nc) == height(old_client) && !state_change)
        f |= kNoClientSize;
    if (nc.left == old_client.left && nc.top == old_client.top) f |= kNoClientMove;
    wp.flags = f;
    const UINT unchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | kNoClientSize | kNoClientMove;
    if ((f & unchanged) != unchanged || (f & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
        send(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // The active window that was hidden hands activation on afterwards.
    if (pass_on && alive(h)) {
        HWND next = next_to_activate(h);
        activate(next, WA_ACTIVE);
    }
    return TRUE;
}

}  // namespace kv::sub

namespace {

enum class Target { None, Minimize, Maximize, Restore };

// The rectangle of the window in the target state (lock NOT held).
bool target_rect(HWND h, Target target, RECT* out) {
    if (target == Target::Maximize) {
        MINMAXINFO mmi;
        default_minmax(h, &mmi);
        send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return false;
        POINT origin = w->is_child() ? POINT{0, 0} : POINT{st().work.left, st().work.top};
        out->left = origin.x + mmi.ptMaxPosition.x;
        out->top = origin.y + mmi.ptMaxPosition.y;
        out->right = out->left + mmi.ptMaxSize.x;
        out->bottom = out->top + mmi.ptMaxSize.y;
        return true;
    }
    Lock lk(st().m);
    Window* w = find_window(h);
    if (!w) return false;
    if (target == Target::Minimize)
        *out = RECT{kMinimizedPos, kMinimizedPos, kMinimizedPos + metric(SM_CXMINIMIZED),
                    kMinimizedPos + metric(SM_CYMINIMIZED)};
    else
        *out = w->normal;
    return true;
}

// Whether a window and all its ancestors have WS_VISIBLE (lock held).
bool visible_chain(const Window* w) {
    for (; w && w->h != st().desktop; w = find_window(w->parent))
        if (!(w->style & WS_VISIBLE)) return false;
    return w != nullptr;
}

// The first ShowWindow of an overlapped window sends the WM_SIZE and WM_MOVE
// that CreateWindowExW held back.
void send_held_size(HWND h) {
    LPARAM size_lp, move_lp;
    WPARAM kind;
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w || !w->need_size) return;
        w->need_size = false;
        size_lp = MAKELPARAM(width(w->client), height(w->client));
        move_lp = MAKELPARAM(w->client.left, w->client.top);
        kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
               : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                          : SIZE_RESTORED;
    }
    send(h, WM_SIZE, kind, size_lp);
    send(h, WM_MOVE, 0, move_lp);
}

// ShowWindow; `may_show` is false only while a window created hidden with
// WS_MAXIMIZE or WS_MINIMIZE takes that state without being shown.
BOOL show_window(HWND h, int cmd, bool may_show) {
    State& s = st();
    bool was_visible, child, parent_hidden;
    DWORD style;
    {
        Lock lk(s.m);
        Window* w = find_window(h, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (h == s.desktop || h == s.message_root) {
            set_error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        was_visible = (w->style & WS_VISIBLE) != 0;
        child = !is_desktop_child(*w);
        parent_hidden = w->is_child() && !visible_chain(find_window(w->parent));
        style = w->style;
    }
    // Under a hidden parent, showing and hiding only flip WS_VISIBLE.
    auto flip_visible = [&](bool on) {
        Lock lk(s.m);
        Window* w = find_window(h);
        if (!w) return;
        if (on)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    };
    if (cmd == SW_HIDE) {
        if (!was_visible) return FALSE;
        send(h, WM_SHOWWINDOW, FALSE, 0);
        if (parent_hidden)
            flip_visible(false);
        else
            set_window_pos(h, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, false);
        return TRUE;
    }
    Target target;
    bool act;
    switch (cmd) {
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
        case SW_RESTORE:
            target = Target::Restore;
            act = true;
            break;
        case SW_SHOWNOACTIVATE:
            target = Target::Restore;
            act = false;
            break;
        case SW_SHOWMINIMIZED:
            target = Target::Minimize;
            act = true;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            target = Target::Minimize;
            act = false;
            break;
        case SW_SHOWMAXIMIZED:
            target = Target::Maximize;
            act = true;
            break;
        case SW_SHOW:
            target = Target::None;
            act = true;
            break;
        case SW_SHOWNA:
            target = Target::None;
            act = false;
            break;
        default:
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    const bool show = may_show;
    if (child || (!show && !was_visible)) act = false;
    const bool minimized = style & WS_MINIMIZE, maximized = style & WS_MAXIMIZE;
    if (target == Target::Restore && cmd == SW_RESTORE && minimized) {
        Lock lk(s.m);
        Window* w = find_window(h);
        if (w && w->restore_maximized) target = Target::Maximize;
    }
    bool in_state = target == Target::None || (target == Target::Minimize && minimized) ||
                    (target == Target::Maximize && maximized) ||
                    (target == Target::Restore && !minimized && !maximized);
    const bool appear = show && !was_visible;

    if (!in_state) {
        // A change of state comes without WM_SHOWWINDOW, even when it shows the window.
        if (target == Target::Minimize) {
            // A minimized window keeps no focus.
            bool had_focus;
            {
                Lock lk(s.m);
                Window* w = find_window(h);
                ThreadRec* t = w ? find_thread(w->tid) : nullptr;
                had_focus = t && t->input.focus && within(t->input.focus, h);
            }
            if (had_focus) set_focus(nullptr);
        } else if (minimized && !send(h, WM_QUERYOPEN, 0, 0)) {
            return was_visible;  // the window refuses to be opened
        }
        RECT r;
        if (!alive(h) || !target_rect(h, target, &r)) return was_visible;
        {
            Lock lk(s.m);
            Window* w = find_window(h);
            if (!w) return was_visible;
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->rect;
            w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
            if (target == Target::Minimize) {
                w->restore_maximized = maximized;
                w->ever_minimized = true;
                w->style |= WS_MINIMIZE;
            } else if (target == Target::Maximize) {
                w->style |= WS_MAXIMIZE;
            } else {
                w->restore_maximized = false;
            }
        }
        UINT flags =
            (act ? 0u : static_cast<UINT>(SWP_NOACTIVATE | SWP_NOZORDER)) | (appear ? SWP_SHOWWINDOW : 0u);
        set_window_pos(h, HWND_TOP, r.left, r.top, width(r), height(r), flags, true);
        bool active;
        {
            Lock lk(s.m);
            Window* w = find_window(h);
            active = w && thread_active(w->tid) == h;
        }
        if (target == Target::Minimize && active && cmd == SW_MINIMIZE) {
            // The next window takes over; with none, the minimized window stays active.
            if (HWND next = next_to_activate(h)) activate(next, WA_ACTIVE);
        } else if (minimized && target != Target::Minimize && active && !child) {
            // Opened from minimized: the window takes the focus and hears WM_ACTIVATE again.
            set_focus(h);
            if (alive(h)) send(h, WM_ACTIVATE, WA_ACTIVE, 0);
        }
    } else if (appear && parent_hidden) {
        send(h, WM_SHOWWINDOW, TRUE, 0);
        flip_visible(true);
        return FALSE;
    } else if (appear) {
        send(h, WM_SHOWWINDOW, TRUE, 0);
        if (!alive(h)) return FALSE;
        UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE |
                     (act ? 0u : static_cast<UINT>(SWP_NOACTIVATE | SWP_NOZORDER));
        set_window_pos(h, HWND_TOP, 0, 0, 0, 0, flags, false);
    } else if (act) {
        bool active;
        {
            Lock lk(s.m);
            Window* w = find_window(h);
            active = w && thread_active(w->tid) == h && s.foreground == h;
        }
        if (!active) activate(h, WA_ACTIVE);
    }
    if (show && alive(h)) send_held_size(h);
    return was_visible ? TRUE : FALSE;
}

}  // namespace

namespace kv::sub {

// A window created with WS_MAXIMIZE or WS_MINIMIZE takes that state hidden,
// then WS_VISIBLE shows it as ShowWindow(SW_SHOW) would.
void show_created(HWND h, DWORD requested) {
    if (requested & WS_MAXIMIZE)
        show_window(h, SW_SHOWMAXIMIZED, false);
    else if (requested & WS_MINIMIZE)
        show_window(h, SW_SHOWMINNOACTIVE, false);
    if ((requested & WS_VISIBLE) && alive(h)) show_window(h, SW_SHOW, true);
}

}  // namespace kv::sub

extern "C" BOOL ShowWindow(HWND hwnd, int cmdShow) { return show_window(hwnd, cmdShow, true); }

extern "C" BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return set_window_pos(hwnd, insertAfter, x, y, cx, cy, flags, false);
}

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return set_window_pos(hwnd, nullptr, x, y, width, height,
                          SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)),
                          false);
}

extern "C" BOOL BringWindowToTop(HWND hwnd) {
    HWND top;
    {
        Lock lk(st().m);
        if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
        top = top_level_of(hwnd);
    }
    if (!set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, false)) return FALSE;
    if (top && top != hwnd && alive(top)) activate(top, WA_ACTIVE);
    return TRUE;
}

// ---------------------------------------------------------------- placement

extern "C" BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return FALSE;
    if (!wp || wp->length != sizeof(WINDOWPLACEMENT)) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool minimized = w->style & WS_MINIMIZE, maximized = w->style & WS_MAXIMIZE;
    wp->flags = 0;
    wp->showCmd = maximized ? SW_SHOWMAXIMIZED : minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    wp->ptMinPosition = minimized ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    RECT r = (minimized || maximized) ? w->normal : w->rect;
    if (is_desktop_child(*w) && !(w->ex_style & WS_EX_TOOLWINDOW)) {
        r.left -= st().work.left;
        r.right -= st().work.left;
        r.top -= st().work.top;
        r.bottom -= st().work.top;
    }
    wp->rcNormalPosition = r;
    return TRUE;
}

extern "C" BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    State& s = st();
    RECT normal;
    bool minimized, maximized;
    {
        Lock lk(s.m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (!wp || wp->length != sizeof(WINDOWPLACEMENT)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        normal = wp->rcNormalPosition;
        if (is_desktop_child(*w) && !(w->ex_style & WS_EX_TOOLWINDOW)) {
            normal.left += s.work.left;
            normal.right += s.work.left;
            normal.top += s.work.top;
            normal.bottom += s.work.top;
        }
        if (is_desktop_child(*w)) {
            // A rectangle entirely off the work area is moved to its nearest edge,
            // on each axis where it lies outside.
            const RECT& a = s.work;
            if (normal.right <= a.left || normal.left >= a.right || normal.bottom <= a.top ||
                normal.top >= a.bottom) {
                int dx = 0, dy = 0;
                if (normal.right <= a.left) dx = a.left - normal.left;
                if (normal.left >= a.right) dx = a.right - normal.right;
                if (normal.bottom <= a.top) dy = a.top - normal.top;
                if (normal.top >= a.bottom) dy = a.bottom - normal.bottom;
                normal = RECT{normal.left + dx, normal.top + dy, normal.right + dx, normal.bottom + dy};
            }
        }
        w->normal = normal;
        w->restore_maximized = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
        minimized = w->style & WS_MINIMIZE;
        maximized = w->style & WS_MAXIMIZE;
    }
    const UINT cmd = wp->showCmd;
    if (cmd == SW_HIDE) {
        ShowWindow(hwnd, SW_HIDE);
        if (!minimized && !maximized)
            set_window_pos(hwnd, nullptr, normal.left, normal.top, width(normal), height(normal),
                           SWP_NOZORDER | SWP_NOACTIVATE, false);
        return TRUE;
    }
    if (cmd == SW_SHOWMAXIMIZED) {
        if (maximized) {
            RECT r;
            if (target_rect(hwnd, Target::Maximize, &r))
                set_window_pos(hwnd, nullptr, r.left, r.top, width(r), height(r),
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, false);
        } else {
            show_window(hwnd, SW_SHOWMAXIMIZED, true);
        }
    } else if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE ||
               cmd == SW_FORCEMINIMIZE) {
        show_window(hwnd, static_cast<int>(cmd), true);
    } else {
        if (minimized || maximized) {
            {
                Lock lk(s.m);
                if (Window* w = find_window(hwnd)) w->restore_maximized = false;
            }
            show_window(
                hwnd, cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL, true);
        } else {
            set_window_pos(hwnd, nullptr, normal.left, normal.top, width(normal), height(normal),
                           SWP_NOZORDER | SWP_NOACTIVATE, false);
            show_window(hwnd, cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA ? SW_SHOWNA : SW_SHOW, true);
        }
    }
    // Minimizing keeps the normal rectangle the placement gave.
    Lock lk(s.m);
    if (Window* w = find_window(hwnd))
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) w->normal = normal;
    return TRUE;
}

// ---------------------------------------------------------------- rectangles

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return FALSE;
    if (!rect) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    POINT o = parent_client_origin_on_screen(*w);
    *rect = RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
    return TRUE;
}

extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return FALSE;
    if (!rect) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = RECT{0, 0, width(w->client), height(w->client)};
    return TRUE;
}

namespace {

bool origin_of(HWND h, POINT* o) {  // lock held; NULL is the screen
    if (!h) {
        *o = POINT{0, 0};
        return true;
    }
    Window* w = find_window(h, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return false;
    *o = client_origin_on_screen(*w);
    return true;
}

}  // namespace

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Lock lk(st().m);
    POINT o;
    if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE) || !origin_of(hwnd, &o)) return FALSE;
    if (!point) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Lock lk(st().m);
    POINT o;
    if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE) || !origin_of(hwnd, &o)) return FALSE;
    if (!point) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

extern "C" int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    Lock lk(st().m);
    POINT a, b;
    if (!origin_of(from, &a) || !origin_of(to, &b)) return 0;
    const int dx = a.x - b.x, dy = a.y - b.y;
    if (points)
        for (UINT i = 0; i < count; ++i) {
            points[i].x += dx;
            points[i].y += dy;
        }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

extern "C" BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) {
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT in;
    {
        Lock lk(st().m);
        in = frame_insets(style, exStyle, menu != FALSE);
    }
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

extern "C" BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

extern "C" int GetSystemMetrics(int index) {
    Lock lk(st().m);
    return metric(index);
}

// ---------------------------------------------------------------- state queries

extern "C" BOOL IsWindowVisible(HWND hwnd) {
    State& s = st();
    Lock lk(s.m);
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    for (; w && w->h != s.desktop; w = find_window(w->parent))
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return w ? TRUE : FALSE;
}

extern "C" BOOL IsWindowEnabled(HWND hwnd) {
    Lock lk(st().m);
    Window* w = find_window(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

extern "C" BOOL IsZoomed(HWND hwnd) {
    Lock lk(st().m);
    Window* w = find_window(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

extern "C" BOOL IsIconic(HWND hwnd) {
    Lock lk(st().m);
    Window* w = find_window(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

extern "C" BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool was_disabled;
    {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        was_disabled = (w->style & WS_DISABLED) != 0;
    }
    if (!enable) send(hwnd, WM_CANCELMODE, 0, 0);
    bool changed;
    HWND lost_focus = nullptr;
    {
        Lock lk(st().m);
        Window* w = find_window(hwnd);
        if (!w) return was_disabled ? TRUE : FALSE;
        bool now_disabled = (w->style & WS_DISABLED) != 0;
        if (enable)
            w->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            w->style |= WS_DISABLED;
        changed = now_disabled != !enable;
        if (!enable) {
            ThreadRec* t = find_thread(w->tid);
            if (t && t->input.focus && within(t->input.focus, hwnd)) lost_focus = t->input.focus;
        }
    }
    if (lost_focus) set_focus(nullptr);
    if (changed) send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

// ---------------------------------------------------------------- activation and focus

extern "C" HWND SetActiveWindow(HWND hwnd) {
    HWND prev;
    {
        Lock lk(st().m);
        prev = current_thread().input.active;
        if (hwnd) {
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return nullptr;
            if (w->tid != current_identity().tid || !is_desktop_child(*w)) {
                set_error(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        }
    }
    activate(hwnd, WA_ACTIVE);
    return prev;
}

extern "C" HWND GetActiveWindow(void) {
    Lock lk(st().m);
    return current_thread().input.active;
}

extern "C" HWND GetForegroundWindow(void) {
    Lock lk(st().m);
    return st().foreground;
}

extern "C" BOOL SetForegroundWindow(HWND hwnd) {
    HWND top;
    {
        Lock lk(st().m);
        if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
        top = top_level_of(hwnd);
    }
    activate(top, WA_ACTIVE);
    return TRUE;
}

extern "C" HWND SetFocus(HWND hwnd) {
    if (hwnd) {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return nullptr;
        if (w->tid != current_identity().tid) {
            set_error(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    return set_focus(hwnd);
}

extern "C" HWND GetFocus(void) {
    Lock lk(st().m);
    return current_thread().input.focus;
}

// ---------------------------------------------------------------- painting

extern "C" BOOL UpdateWindow(HWND hwnd) {
    Lock lk(st().m);
    return find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE) ? TRUE : FALSE;
}

extern "C" BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    if (!hwnd) return TRUE;
    return UpdateWindow(hwnd);
}

extern "C" BOOL RedrawWindow(HWND hwnd, const RECT*, void*, UINT) {
    if (!hwnd) return TRUE;
    return UpdateWindow(hwnd);
}

extern "C" BOOL LockWindowUpdate(HWND hwnd) {
    Lock lk(st().m);
    State& s = st();
    if (!hwnd) {
        s.locked_update = nullptr;
        return TRUE;
    }
    if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
    if (s.locked_update && s.locked_update != hwnd) return FALSE;
    s.locked_update = hwnd;
    return TRUE;
}
