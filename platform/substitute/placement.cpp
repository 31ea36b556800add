// Visibility and window state: ShowWindow, minimized, maximized and restored
// windows, and the placement that records them.
#include "window_internal.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// What show_window makes of a command: None leaves the minimized, maximized or normal state alone
// and deals only with visibility and activation; the others name the state to reach.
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
        *out = RECT{kMinimizedPosition, kMinimizedPosition, kMinimizedPosition + metric(SM_CXMINIMIZED),
                    kMinimizedPosition + metric(SM_CYMINIMIZED)};
    else
        *out = w->normal;
    return true;
}

// Whether a window and all its ancestors have WS_VISIBLE (lock held).
bool visible_chain(const Window* w) {
    // The desktop ends the walk and its own style is not tested. A null window, or a chain that
    // breaks off before the desktop, counts as not visible.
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
        // Cleared before the messages are sent, so that a handler calling ShowWindow again does
        // not send them a second time.
        w->need_size = false;
        size_lp = MAKELPARAM(width(w->client), height(w->client));
        move_lp = MAKELPARAM(w->client.left, w->client.top);
        // The kind and both sizes are taken under one lock, so they describe the same moment.
        // WS_MINIMIZE is tested first and wins if both bits are set.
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
    // Opening a minimized window always leaves the iconic state, even when its
    // style also holds WS_MAXIMIZE (SetWindowLongPtrW can add that bit but
    // never take WS_MINIMIZE away). SW_SHOWNORMAL, SW_RESTORE and
    // SW_SHOWDEFAULT open a window that was marked to restore maximized as
    // maximized; SW_SHOWNOACTIVATE drops the mark and opens it normal.
    const bool opening = minimized && target == Target::Restore;
    if (opening) {
        Lock lk(s.m);
        Window* w = find_window(h);
        if (w && cmd == SW_SHOWNOACTIVATE) w->restore_maximized = false;
        if (w && w->restore_maximized) target = Target::Maximize;
    }
    bool in_state = !opening && (target == Target::None || (target == Target::Minimize && minimized) ||
                                 (target == Target::Maximize && maximized) ||
                                 (target == Target::Restore && !minimized && !maximized));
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
            // The place it had while minimized is the one the placement keeps.
            if (minimized) w->min_position = POINT{w->rect.left, w->rect.top};
            w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
            // The mark to restore maximized comes from the style, not the
            // size: a window whose style holds WS_MAXIMIZE is marked when it
            // is minimized. It stays until a window that is not maximized is
            // minimized (or SetWindowPlacement or SW_SHOWNOACTIVATE changes it).
            if (target == Target::Minimize) {
                w->restore_maximized = maximized;
                w->ever_minimized = true;
                w->style |= WS_MINIMIZE;
            } else if (target == Target::Maximize) {
                if (minimized) w->restore_maximized = true;
                w->style |= WS_MAXIMIZE;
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
    // WS_MAXIMIZE wins when both are requested. Neither call shows the window; without WS_VISIBLE
    // it stays hidden in its new state.
    if (requested & WS_MAXIMIZE)
        show_window(h, SW_SHOWMAXIMIZED, false);
    else if (requested & WS_MINIMIZE)
        show_window(h, SW_SHOWMINNOACTIVE, false);
    // SW_SHOW has no target state, so a window just maximized or minimized appears as it is.
    if ((requested & WS_VISIBLE) && alive(h)) show_window(h, SW_SHOW, true);
}

}  // namespace kv::sub

extern "C" BOOL ShowWindow(HWND hwnd, int cmdShow) {
    return entry(FALSE, [&]() -> BOOL { return show_window(hwnd, cmdShow, true); });
}

// ---------------------------------------------------------------- placement

namespace {

// Screen coordinates and the workspace coordinates of a placement: for a
// top-level window without WS_EX_TOOLWINDOW the placement's rectangle and
// points are relative to the work area (lock held).
POINT workspace_offset(const Window& w) {
    if (is_desktop_child(w) && !(w.ex_style & WS_EX_TOOLWINDOW)) return POINT{st().work.left, st().work.top};
    return POINT{0, 0};
}

RECT moved(RECT r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

}  // namespace

extern "C" BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (!wp || wp->length != sizeof(WINDOWPLACEMENT)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const bool minimized = w->style & WS_MINIMIZE, maximized = w->style & WS_MAXIMIZE;
        const POINT offset = workspace_offset(*w);
        wp->flags = w->restore_maximized ? WPF_RESTORETOMAXIMIZED : 0;
        wp->showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        if (minimized) w->min_position = POINT{w->rect.left, w->rect.top};
        wp->ptMinPosition = w->min_position;
        // The maximized position is known only while the window is maximized
        // and does not cover the whole work area; otherwise it reads -1, -1.
        const RECT& work = st().work;
        const bool covers = w->rect.left <= work.left && w->rect.top <= work.top && w->rect.right >= work.right &&
                            w->rect.bottom >= work.bottom;
        wp->ptMaxPosition = maximized && !minimized && !(is_desktop_child(*w) && covers)
                                ? POINT{w->rect.left - offset.x, w->rect.top - offset.y}
                                : POINT{-1, -1};
        wp->rcNormalPosition = moved((minimized || maximized) ? w->normal : w->rect, POINT{-offset.x, -offset.y});
        return TRUE;
    });
}

// Keeps the rectangle and positions, moves the window to the one that
// belongs to its present state, then applies the show command as
// ShowWindow does. WPF_RESTORETOMAXIMIZED marks a window that is minimized
// afterwards to be restored maximized; without it the mark stays as it was.
extern "C" BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    return entry(FALSE, [&]() -> BOOL {
        State& s = st();
        RECT normal;
        POINT max_at;
        bool minimized, maximized;
        {
            Lock lk(s.m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return FALSE;
            if (!wp || wp->length != sizeof(WINDOWPLACEMENT)) {
                set_error(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            const POINT offset = workspace_offset(*w);
            normal = moved(wp->rcNormalPosition, offset);
            if (is_desktop_child(*w)) {
                // A rectangle on no monitor's work area is moved to the nearest
                // edge of the nearest monitor's, on each axis where it lies outside.
                bool met = false;
                const RECT a = work_area_for(normal, &met);
                if (!met || normal.right <= a.left || normal.left >= a.right || normal.bottom <= a.top ||
                    normal.top >= a.bottom) {
                    int dx = 0, dy = 0;
                    if (normal.right <= a.left) dx = a.left - normal.left;
                    if (normal.left >= a.right) dx = a.right - normal.right;
                    if (normal.bottom <= a.top) dy = a.top - normal.top;
                    if (normal.top >= a.bottom) dy = a.bottom - normal.bottom;
                    normal = moved(normal, POINT{dx, dy});
                }
            }
            w->normal = normal;
            if (wp->flags & WPF_SETMINPOSITION) w->min_position = wp->ptMinPosition;
            // -1, as GetWindowPlacement gives it, counts as the work area's edge.
            max_at = POINT{(wp->ptMaxPosition.x == -1 ? 0 : wp->ptMaxPosition.x) + offset.x,
                           (wp->ptMaxPosition.y == -1 ? 0 : wp->ptMaxPosition.y) + offset.y};
            minimized = w->style & WS_MINIMIZE;
            maximized = w->style & WS_MAXIMIZE;
        }
        constexpr UINT kQuiet = SWP_NOZORDER | SWP_NOACTIVATE;
        if (minimized) {
            if (wp->flags & WPF_SETMINPOSITION)
                set_window_pos(hwnd, nullptr, wp->ptMinPosition.x, wp->ptMinPosition.y, 0, 0, SWP_NOSIZE | kQuiet,
                               false);
        } else if (maximized) {
            // Maximized (its style says so): the window keeps its size and
            // goes to the maximized position.
            set_window_pos(hwnd, nullptr, max_at.x, max_at.y, 0, 0, SWP_NOSIZE | kQuiet, false);
        } else {
            set_window_pos(hwnd, nullptr, normal.left, normal.top, width(normal), height(normal), kQuiet, false);
        }
        if (alive(hwnd)) show_window(hwnd, static_cast<int>(wp->showCmd), true);
        Lock lk(s.m);
        if (Window* w = find_window(hwnd)) {
            // Minimizing keeps the normal rectangle the placement gave.
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) w->normal = normal;
            if ((w->style & WS_MINIMIZE) && (wp->flags & WPF_RESTORETOMAXIMIZED)) w->restore_maximized = true;
        }
        return TRUE;
    });
}

// ---------------------------------------------------------------- state queries

extern "C" BOOL IsWindowVisible(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        State& s = st();
        Lock lk(s.m);
        Window* w = find_window(hwnd);
        if (!w) return FALSE;
        // A window with WS_VISIBLE set still answers FALSE when an ancestor is hidden.
        for (; w && w->h != s.desktop; w = find_window(w->parent))
            if (!(w->style & WS_VISIBLE)) return FALSE;
        return w ? TRUE : FALSE;
    });
}

extern "C" BOOL IsZoomed(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd);
        // Minimizing clears WS_MAXIMIZE, so a maximized window that was then minimized answers
        // FALSE here. A hidden window can answer TRUE.
        return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
    });
}

extern "C" BOOL IsIconic(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd);
        return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
    });
}
