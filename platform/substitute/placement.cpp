// Visibility and window state: ShowWindow, minimized, maximized and restored
// windows, and the placement that records them.
#include "window_internal.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Left and top of every minimized window, as target_rect places it. With a minimized width of 160,
// say, the window would span -32000 to -31840, and several minimized windows share one rectangle.
constexpr int kMinimizedPos = -32000;

// What show_window makes of a command: None leaves the minimized, maximized or normal state alone
// and deals only with visibility and activation; the others name the state to reach.
enum class Target { None, Minimize, Maximize, Restore };

// The rectangle of the window in the target state (lock NOT held).
bool target_rect(HWND h, Target target, RECT* out) {
    // The window can change its maximized size and position in WM_GETMINMAXINFO, starting from the
    // defaults. The message goes out without the lock, since its handler may call back into
    // functions that take it, and the window is looked up only afterwards because the handler may
    // have destroyed it.
    if (target == Target::Maximize) {
        MINMAXINFO mmi;
        default_minmax(h, &mmi);
        send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return false;
        // ptMaxPosition counts from the work area for a top-level window and from the parent's
        // origin for a child. With a work area starting at (0, 40), position (-4, -4) and size 808
        // x 608 give the rectangle (-4, 36, 804, 644).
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
    // Restoring answers the normal rectangle, saved when the window last left the normal state or
    // set by SetWindowPlacement.
    if (target == Target::Minimize)
        *out = RECT{kMinimizedPos, kMinimizedPos, kMinimizedPos + metric(SM_CXMINIMIZED),
                    kMinimizedPos + metric(SM_CYMINIMIZED)};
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
    // Works in short locked steps with messages sent between them, so the caller must not hold the
    // lock and each step looks the window up again. On success the answer is the visibility from
    // before the call, not whether the call worked.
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
        // A snapshot that the later decisions use, even if a message handler changes the window in
        // between.
        was_visible = (w->style & WS_VISIBLE) != 0;
        child = !is_desktop_child(*w);
        parent_hidden = w->is_child() && !visible_chain(find_window(w->parent));
        style = w->style;
    }
    // Under a hidden parent, showing and hiding only flip WS_VISIBLE.
    auto flip_visible = [&](bool on) {
        Lock lk(s.m);
        // WM_SHOWWINDOW was sent just before, and its handler may have destroyed the window.
        Window* w = find_window(h);
        if (!w) return;
        if (on)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    };
    if (cmd == SW_HIDE) {
        // Hiding a hidden window sends nothing and changes nothing.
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
    // Each command splits into a target state and whether to activate: SW_SHOWMINIMIZED and
    // SW_MINIMIZE reach the same state, but only the first asks for activation.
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
    // A child window is not activated here, nor is a window that takes its state while staying
    // hidden.
    if (child || (!show && !was_visible)) act = false;
    const bool minimized = style & WS_MINIMIZE, maximized = style & WS_MAXIMIZE;
    // Only SW_RESTORE returns a minimized window to maximized. After maximize and then minimize,
    // SW_RESTORE maximizes it again, while SW_SHOWNORMAL takes it straight to its normal
    // rectangle.
    if (target == Target::Restore && cmd == SW_RESTORE && minimized) {
        Lock lk(s.m);
        Window* w = find_window(h);
        if (w && w->restore_maximized) target = Target::Maximize;
    }
    // True when only visibility or activation is left to settle. SW_SHOW on a minimized window
    // counts as in state, so the window stays minimized.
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
                // The focus may be on a descendant, so it is the whole window tree that is
                // checked. The focus is then dropped outside the lock.
                had_focus = t && t->input.focus && within(t->input.focus, h);
            }
            if (had_focus) set_focus(nullptr);
        } else if (minimized && !send(h, WM_QUERYOPEN, 0, 0)) {
            return was_visible;  // the window refuses to be opened
        }
        RECT r;
        // The messages sent so far, and WM_GETMINMAXINFO inside target_rect, can destroy the
        // window; nothing of its state has been changed yet.
        if (!alive(h) || !target_rect(h, target, &r)) return was_visible;
        {
            Lock lk(s.m);
            Window* w = find_window(h);
            if (!w) return was_visible;
            // Saved only when leaving the normal state. A window at (100, 100, 500, 400) that is
            // maximized and then minimized keeps that rectangle; saving again on the second step
            // would replace it with the maximized one.
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->rect;
            // Both bits go before one is set, so a window is never left minimized and maximized at
            // once.
            w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
            if (target == Target::Minimize) {
                // Remembers for a later SW_RESTORE whether the window was maximized when it was
                // minimized.
                w->restore_maximized = maximized;
                w->ever_minimized = true;
                w->style |= WS_MINIMIZE;
            } else if (target == Target::Maximize) {
                w->style |= WS_MAXIMIZE;
            } else {
                w->restore_maximized = false;
            }
        }
        // Without activation SWP_NOZORDER makes HWND_TOP below count for nothing. SWP_SHOWWINDOW
        // is added only when the window is to appear, so a state taken during creation leaves it
        // hidden.
        UINT flags =
            (act ? 0u : static_cast<UINT>(SWP_NOACTIVATE | SWP_NOZORDER)) | (appear ? SWP_SHOWWINDOW : 0u);
        set_window_pos(h, HWND_TOP, r.left, r.top, width(r), height(r), flags, true);
        bool active;
        {
            // Read afresh, because set_window_pos may have changed which window is active.
            Lock lk(s.m);
            Window* w = find_window(h);
            active = w && thread_active(w->tid) == h;
        }
        // Only SW_MINIMIZE passes activation on; SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE and
        // SW_FORCEMINIMIZE do not look for a next window.
        if (target == Target::Minimize && active && cmd == SW_MINIMIZE) {
            // The next window takes over; with none, the minimized window stays active.
            if (HWND next = next_to_activate(h)) activate(next, WA_ACTIVE);
        } else if (minimized && target != Target::Minimize && active && !child) {
            // Opened from minimized: the window takes the focus and hears WM_ACTIVATE again.
            set_focus(h);
            if (alive(h)) send(h, WM_ACTIVATE, WA_ACTIVE, 0);
        }
    } else if (appear && parent_hidden) {
        // This path returns before send_held_size, so a held WM_SIZE and WM_MOVE stay held until a
        // later call gets that far.
        send(h, WM_SHOWWINDOW, TRUE, 0);
        flip_visible(true);
        return FALSE;
    } else if (appear) {
        send(h, WM_SHOWWINDOW, TRUE, 0);
        if (!alive(h)) return FALSE;
        // The position and size passed below are zeros that SWP_NOMOVE and SWP_NOSIZE make
        // meaningless.
        UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE |
                     (act ? 0u : static_cast<UINT>(SWP_NOACTIVATE | SWP_NOZORDER));
        set_window_pos(h, HWND_TOP, 0, 0, 0, 0, flags, false);
    } else if (act) {
        bool active;
        {
            Lock lk(s.m);
            Window* w = find_window(h);
            // Being active in its own thread is not enough: the window must also be the foreground
            // window, or it is activated again.
            active = w && thread_active(w->tid) == h && s.foreground == h;
        }
        if (!active) activate(h, WA_ACTIVE);
    }
    // During creation `show` is false, so the held messages wait for the call that really shows
    // the window.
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

extern "C" BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        // The caller must fill in `length` beforehand. The handle is checked first, so a bad
        // handle is reported even when the structure is bad too.
        if (!wp || wp->length != sizeof(WINDOWPLACEMENT)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const bool minimized = w->style & WS_MINIMIZE, maximized = w->style & WS_MAXIMIZE;
        wp->flags = 0;
        wp->showCmd = maximized ? SW_SHOWMAXIMIZED : minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
        wp->ptMinPosition = minimized ? POINT{w->rect.left, w->rect.top} : w->min_position;
        wp->ptMaxPosition = POINT{-1, -1};
        // While the window is in its normal state `rect` is the current value, and `normal` may be
        // left over from an earlier change of state.
        RECT r = (minimized || maximized) ? w->normal : w->rect;
        // Top-level windows other than tool windows use workspace coordinates, counted from the
        // work area's corner: with a work area starting at top 40, a window at screen top 100
        // reports 60. SetWindowPlacement adds the same offset back, so the two must agree on which
        // windows it applies to.
        if (is_desktop_child(*w) && !(w->ex_style & WS_EX_TOOLWINDOW)) {
            r.left -= st().work.left;
            r.right -= st().work.left;
            r.top -= st().work.top;
            r.bottom -= st().work.top;
        }
        wp->rcNormalPosition = r;
        return TRUE;
    });
}

extern "C" BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    return entry(FALSE, [&]() -> BOOL {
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
                // A rectangle on no monitor's work area is moved to the nearest
                // edge of the nearest monitor's, on each axis where it lies outside.
                bool met = false;
                const RECT a = work_area_for(normal, &met);
                if (!met || normal.right <= a.left || normal.left >= a.right || normal.bottom <= a.top ||
                    normal.top >= a.bottom) {
                    // The shift keeps the size. With a work area of (0, 0, 1920, 1040), the
                    // rectangle (2000, 100, 2400, 400) gets dx = 1920 - 2400 = -480 and becomes
                    // (1520, 100, 1920, 400). One that overlaps the area even partly is left
                    // alone.
                    int dx = 0, dy = 0;
                    if (normal.right <= a.left) dx = a.left - normal.left;
                    if (normal.left >= a.right) dx = a.right - normal.right;
                    if (normal.bottom <= a.top) dy = a.top - normal.top;
                    if (normal.top >= a.bottom) dy = a.bottom - normal.bottom;
                    normal = RECT{normal.left + dx, normal.top + dy, normal.right + dx, normal.bottom + dy};
                }
            }
            // Stored before any show_window call, because target_rect reads it when a minimized or
            // maximized window is restored.
            w->normal = normal;
            // For a window that is minimized and stays so, this decides what a later SW_RESTORE
            // does.
            w->restore_maximized = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
            if (wp->flags & WPF_SETMINPOSITION) w->min_position = wp->ptMinPosition;
            minimized = w->style & WS_MINIMIZE;
            maximized = w->style & WS_MAXIMIZE;
        }
        const UINT cmd = wp->showCmd;
        // Hidden first, then moved, so the move is not seen. A minimized or maximized window is
        // not moved: it takes the new rectangle when it is next restored.
        if (cmd == SW_HIDE) {
            ShowWindow(hwnd, SW_HIDE);
            if (!minimized && !maximized)
                set_window_pos(hwnd, nullptr, normal.left, normal.top, width(normal), height(normal),
                               SWP_NOZORDER | SWP_NOACTIVATE, false);
            return TRUE;
        }
        if (cmd == SW_SHOWMAXIMIZED) {
            if (maximized) {
                // Already maximized (its style says so): the window keeps its
                // size and goes to the maximized position, in workspace
                // coordinates (-1, as GetWindowPlacement gives it, counts as 0).
                POINT at{wp->ptMaxPosition.x == -1 ? 0 : wp->ptMaxPosition.x,
                         wp->ptMaxPosition.y == -1 ? 0 : wp->ptMaxPosition.y};
                {
                    Lock lk(s.m);
                    Window* w = find_window(hwnd);
                    if (w && is_desktop_child(*w) && !(w->ex_style & WS_EX_TOOLWINDOW)) {
                        at.x += s.work.left;
                        at.y += s.work.top;
                    }
                }
                set_window_pos(hwnd, nullptr, at.x, at.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, false);
            } else {
                show_window(hwnd, SW_SHOWMAXIMIZED, true);
            }
        } else if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE ||
                   cmd == SW_FORCEMINIMIZE) {
            show_window(hwnd, static_cast<int>(cmd), true);
        } else {
            // Every remaining command, SW_RESTORE included, ends in the normal state here: the
            // window is opened with SW_SHOWNORMAL or its variant without activation, which do not
            // look at restore_maximized.
            if (minimized || maximized) {
                {
                    Lock lk(s.m);
                    if (Window* w = find_window(hwnd)) w->restore_maximized = false;
                }
                show_window(hwnd,
                            cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL,
                            true);
            } else {
                // Moved before it is shown, so a hidden window appears at its new place.
                // Activation is left to the show_window call that follows.
                set_window_pos(hwnd, nullptr, normal.left, normal.top, width(normal), height(normal),
                               SWP_NOZORDER | SWP_NOACTIVATE, false);
                show_window(hwnd, cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA ? SW_SHOWNA : SW_SHOW, true);
            }
        }
        // Minimizing keeps the normal rectangle the placement gave.
        Lock lk(s.m);
        // If the window was in its normal state, show_window has just saved its old rectangle over
        // the one stored above, so it is written again. A window now in its normal state needs no
        // such entry, as its `rect` is what counts.
        if (Window* w = find_window(hwnd))
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) w->normal = normal;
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
