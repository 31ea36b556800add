// Position, size and Z order: SetWindowPos and what builds on it, and the
// tracking sizes of WM_GETMINMAXINFO.
#include "window_internal.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// First position in the desktop's Z order below the topmost windows (lock held).
std::vector<HWND>::iterator first_plain(std::vector<HWND>& c) {
    // Relies on the topmost windows standing at the front of the list. With [T1, T2, A, B], T1 and
    // T2 topmost, the scan stops at A, so an insert there lands behind T2; a list of topmost
    // windows alone gives the end.
    auto pos = c.begin();
    while (pos != c.end()) {
        Window* o = find_window(*pos);
        if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
        ++pos;
    }
    return pos;
}

}  // namespace

namespace kv::sub {

// Moves a window in its parent's Z order (lock held).
void reorder(Window& w, HWND after) {
    Window* p = find_window(w.parent);
    if (!p) return;
    auto& c = p->children;
    // Taken out first, so that the positions looked up below belong to a list without the window
    // and it is not entered twice.
    c.erase(std::remove(c.begin(), c.end(), w.h), c.end());
    const bool top_level = is_desktop_child(w);
    if (after == HWND_TOPMOST) {
        if (top_level) w.ex_style |= WS_EX_TOPMOST;
        c.insert(c.begin(), w.h);
    } else if (after == HWND_NOTOPMOST) {
        w.ex_style &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        c.insert(top_level ? first_plain(c) : c.begin(), w.h);
    } else if (after == HWND_TOP) {
        // A topmost window goes to the very front, a plain top-level one only below the topmost
        // run.
        c.insert((top_level && !(w.ex_style & WS_EX_TOPMOST)) ? first_plain(c) : c.begin(), w.h);
    } else if (after == HWND_BOTTOM) {
        w.ex_style &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        c.push_back(w.h);
    } else {
        // Index 0 is the top, so `it + 1` is directly below `after`. Moving C behind A in [A, B,
        // C] gives [A, B] after the erase, then [A, C, B].
        auto it = std::find(c.begin(), c.end(), after);
        c.insert(it == c.end() ? c.begin() : it + 1, w.h);
    }
}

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
    // Larger by the left inset on each side and shifted by it, so the side borders lie just
    // outside the area. A work area of 1920 x 1040 with b = 8 gives 1936 x 1056 at (-8, -8).
    mmi->ptMaxSize = POINT{aw + 2 * b, ah + 2 * b};
    mmi->ptMaxPosition = POINT{-b, -b};
    // A window with a caption can shrink to the caption's minimum, any other to its frame.
    if ((w->style & WS_CAPTION) == WS_CAPTION)
        mmi->ptMinTrackSize = POINT{metric(SM_CXMINTRACK), metric(SM_CYMINTRACK)};
    else
        mmi->ptMinTrackSize = POINT{2 * b, 2 * in.top};
    mmi->ptMaxTrackSize = POINT{metric(SM_CXMAXTRACK), metric(SM_CYMAXTRACK)};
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
    int new_cx = (f & SWP_NOSIZE) ? width(old_rect) : std::max(0, wp.cx);
    int new_cy = (f & SWP_NOSIZE) ? height(old_rect) : std::max(0, wp.cy);
    {
        // A minimized window keeps the minimized size, and a top-level one
        // parked off the screen stays there: only ShowWindow opens it.
        Lock lk(s.m);
        Window* w = find_window(h);
        if (!w) return FALSE;
        if (w->style & WS_MINIMIZE) {
            if (!(f & SWP_NOSIZE)) {
                new_cx = metric(SM_CXMINIMIZED);
                new_cy = metric(SM_CYMINIMIZED);
            }
            if (!(f & SWP_NOMOVE) && is_desktop_child(*w) && old_rect.left <= kMinimizedPosition &&
                old_rect.top <= kMinimizedPosition)
                nr.left = nr.top = kMinimizedPosition;
        }
    }
    nr.right = nr.left + new_cx;
    nr.bottom = nr.top + new_cy;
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

extern "C" BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return entry(FALSE,
                 [&]() -> BOOL { return set_window_pos(hwnd, insertAfter, x, y, cx, cy, flags, false); });
}

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return entry(FALSE, [&]() -> BOOL {
        // The null insertAfter equals HWND_TOP but has no effect, because SWP_NOZORDER goes with
        // it.
        return set_window_pos(
            hwnd, nullptr, x, y, width, height,
            SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)), false);
    });
}

extern "C" BOOL BringWindowToTop(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        HWND top;
        {
            Lock lk(st().m);
            if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
            top = top_level_of(hwnd);
        }
        // Without SWP_NOACTIVATE a top-level window is activated in this call. A child only gets
        // WM_CHILDACTIVATE, which is why its top-level window is activated separately below.
        if (!set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, false)) return FALSE;
        if (top && top != hwnd && alive(top)) activate(top, WA_ACTIVE);
        return TRUE;
    });
}
