// The mouse: the pointer and what the user does with it (kvsub_mouse_input),
// the window under the pointer, mouse activation, double clicks, capture and
// leave tracking.
//
// Mouse input is queued to the thread of the window it is for, behind the
// posted messages, as Win32 queues hardware input; the message loop
// delivers it. WM_NCHITTEST and WM_SETCURSOR are not sent, and the pointer
// over a non-client area (a frame, a caption) gives no messages.
#include "keyboard_internal.hpp"
#include "window_internal.hpp"

#include <cstdlib>

using namespace kv::sub;

namespace {

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT on_screen(const Window& w) {  // lock held
    const POINT o = parent_client_origin_on_screen(w);
    return RECT{w.rect.left + o.x, w.rect.top + o.y, w.rect.right + o.x, w.rect.bottom + o.y};
}

RECT client_on_screen(const Window& w) {  // lock held
    const POINT o = client_origin_on_screen(w);
    return RECT{o.x, o.y, o.x + width(w.client), o.y + height(w.client)};
}

LPARAM client_point(const Window& w, POINT p) {  // lock held
    const POINT o = client_origin_on_screen(w);
    return MAKELPARAM(p.x - o.x, p.y - o.y);
}

// The two ways of finding the window under a point of the screen.
enum class Under {
    // Where mouse input goes: the topmost visible top-level window that
    // holds the point, then at each level the topmost visible child that
    // holds it within the client area. A disabled child leaves the point to
    // its parent; a disabled top-level window takes it, and nothing gets it.
    input,
    // What WindowFromPoint answers: the same top-level window, else the
    // desktop window. A disabled top-level window answers itself; below it,
    // at each level the topmost visible and enabled child that holds the
    // point within the client area (hidden and disabled children are passed
    // over for those beneath them).
    query,
};

// The first of the windows (topmost first) that is visible, holds the
// point and, with enabled_only, is enabled (lock held).
Window* topmost_holding(const std::vector<HWND>& windows, POINT p, bool enabled_only) {
    const DWORD mask = enabled_only ? (WS_VISIBLE | WS_DISABLED) : WS_VISIBLE;
    for (HWND h : windows) {
        Window* w = find_window(h);
        if (w && (w->style & mask) == WS_VISIBLE && contains(on_screen(*w), p)) return w;
    }
    return nullptr;
}

HWND window_under(POINT p, Under how) {  // lock held
    const bool input = how == Under::input;
    Window* hit = topmost_holding(find_window(st().desktop)->children, p, false);
    if (!hit) return input ? nullptr : st().desktop;
    if (hit->style & WS_DISABLED) return input ? nullptr : hit->h;
    for (;;) {
        if (!contains(client_on_screen(*hit), p)) return hit->h;
        Window* next = topmost_holding(hit->children, p, !input);
        if (!next || (next->style & WS_DISABLED)) return hit->h;
        hit = next;
    }
}

// The capture that mouse input goes to (lock held): that of the thread of
// the foreground window, else that of the calling thread.
HWND input_capture() {
    Window* fg = find_window(st().foreground);
    ThreadRec* t = fg ? find_thread(fg->tid) : nullptr;
    if (t && t->input.capture) return t->input.capture;
    return current_thread().input.capture;
}

// Where mouse input at the pointer goes (lock held): the capture window, or
// the window under the pointer when the pointer is over its client area.
HWND receiver(bool* captured) {
    const HWND capture = input_capture();
    *captured = capture != nullptr;
    if (capture) return capture;
    const HWND h = window_under(st().cursor, Under::input);
    Window* w = find_window(h);
    return w && contains(client_on_screen(*w), st().cursor) ? h : nullptr;
}

// The MK_ bits of the buttons and of Shift and Ctrl held (lock held).
UINT held_flags() { return st().mouse_buttons | modifier_mouse_flags(); }

// Queues mouse input for the window's thread (lock held). A move waiting
// behind another move for the same window replaces it: Win32 keeps only the
// latest position.
void queue_input(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = find_window(h);
    ThreadRec* t = w ? find_thread(w->tid) : nullptr;
    if (!t) return;
    QueuedMsg q;
    q.msg = MSG{h, msg, wp, lp, static_cast<DWORD>(st().clock), st().cursor, 0};
    auto& in = t->input_queue;
    if (msg == WM_MOUSEMOVE && !in.empty() && in.back().msg.message == WM_MOUSEMOVE &&
        in.back().msg.hwnd == h)
        in.back() = q;
    else
        in.push_back(q);
}

// A window tracking the pointer for WM_MOUSELEAVE that the pointer is no
// longer over — its client area, not one of its children — hears
// WM_MOUSELEAVE and stops tracking; one that holds the capture keeps
// tracking (lock held).
void check_leave() {
    const HWND under = window_under(st().cursor, Under::input);
    for (auto& kv : st().threads) {
        ThreadInput& in = kv.second->input;
        const HWND tracked = in.tracking;
        if (!tracked || in.capture == tracked) continue;
        Window* w = find_window(tracked);
        if (w && under == tracked && contains(client_on_screen(*w), st().cursor)) continue;
        in.tracking = nullptr;
        if (w) post(*kv.second, tracked, WM_MOUSELEAVE, 0, 0);
    }
}

// The pointer moves, within the rectangle it is confined to: the virtual
// screen unless ClipCursor set another (lock held).
void move_pointer(POINT p) {
    State& s = st();
    p = cursor_within_clip(p);
    if (p.x == s.cursor.x && p.y == s.cursor.y) return;
    s.cursor = p;
    bool captured;
    if (HWND to = receiver(&captured))
        queue_input(to, WM_MOUSEMOVE, held_flags(), client_point(*find_window(to), p));
    check_leave();
}

// A press on a window that is not the active one: the window is asked with
// WM_MOUSEACTIVATE (its default procedure asks its parent first), and its
// top-level window is activated unless the answer says not to. Answers
// whether the press is eaten (lock NOT held).
bool mouse_activate(HWND h, UINT msg) {
    HWND top;
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return true;
        if (thread_active(w->tid) == h) return false;
        top = top_level_of(h);
    }
    const LRESULT answer =
        send(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTCLIENT, msg));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
        bool needed;
        {
            Lock lk(st().m);
            Window* t = find_window(top);
            needed = t && is_desktop_child(*t) && !(t->style & WS_DISABLED) &&
                     (thread_active(t->tid) != top || st().foreground != top);
        }
        if (needed) activate(top, WA_CLICKACTIVE);
    }
    return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

// The last press, for double clicks (guarded by the state's mutex).
struct Press {
    HWND hwnd = nullptr;
    UINT button = 0;  // MK_ bit; 0: none
    uint64_t time = 0;
    POINT pt{};
};
Press g_last_press;

// A button goes down or up (lock NOT held). `down_msg` is the button's
// WM_xBUTTONDOWN; its up and double-click messages follow it.
void button(UINT mk, bool down, UINT down_msg, WORD xbutton) {
    State& s = st();
    HWND to;
    bool captured;
    {
        Lock lk(s.m);
        if (down)
            s.mouse_buttons |= mk;
        else
            s.mouse_buttons &= ~mk;
        to = receiver(&captured);
        if (!to) return;
    }
    UINT msg = down ? down_msg : down_msg + 1;
    if (down && !captured && mouse_activate(to, msg)) return;
    Lock lk(s.m);
    Window* w = find_window(to);
    if (!w) return;
    if (down) {
        // A second press of the same button on the same window of a class
        // with CS_DBLCLKS, soon enough and close enough, is a double click.
        const Press& last = g_last_press;
        const bool twice = (w->cls->style & CS_DBLCLKS) && last.button == mk && last.hwnd == to &&
                           s.clock - last.time <= s.double_click_time &&
                           std::abs(s.cursor.x - last.pt.x) <= metric(SM_CXDOUBLECLK) / 2 &&
                           std::abs(s.cursor.y - last.pt.y) <= metric(SM_CYDOUBLECLK) / 2;
        if (twice) {
            msg = down_msg + 2;
            g_last_press = Press{};
        } else {
            g_last_press = Press{to, mk, s.clock, s.cursor};
        }
    }
    const WPARAM wp = xbutton ? MAKEWPARAM(held_flags(), xbutton) : held_flags();
    queue_input(to, msg, wp, client_point(*w, s.cursor));
}

// The wheel turns: the focus window of the foreground thread hears it, or
// its active window when none has the focus (lock NOT held).
void wheel(UINT msg, DWORD data) {
    State& s = st();
    Lock lk(s.m);
    Window* fg = find_window(s.foreground);
    ThreadRec* t = fg ? find_thread(fg->tid) : &current_thread();
    if (!t) return;
    const HWND to = t->input.focus ? t->input.focus : t->input.active;
    if (!find_window(to)) return;
    const auto delta = static_cast<WORD>(static_cast<short>(static_cast<int>(data)));
    queue_input(to, msg, MAKEWPARAM(held_flags(), delta), MAKELPARAM(s.cursor.x, s.cursor.y));
}

}  // namespace

namespace kv::sub {

HWND set_capture(HWND h) {
    HWND old;
    {
        Lock lk(st().m);
        ThreadRec& t = current_thread();
        old = t.input.capture;
        t.input.capture = h;
    }
    if (old && old != h && alive(old)) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
    return old;
}

}  // namespace kv::sub

extern "C" UINT kvsub_mouse_input(DWORD flags, int x, int y, DWORD data) {
    return entry(0u, [&]() -> UINT {
        const DWORD known = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP |
                            MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_MIDDLEDOWN |
                            MOUSEEVENTF_MIDDLEUP | MOUSEEVENTF_XDOWN | MOUSEEVENTF_XUP | MOUSEEVENTF_WHEEL |
                            MOUSEEVENTF_HWHEEL | MOUSEEVENTF_MOVE_NOCOALESCE | MOUSEEVENTF_VIRTUALDESK |
                            MOUSEEVENTF_ABSOLUTE;
        // The wheels and the extra buttons share `data`: one of them per event.
        const DWORD shared =
            flags & (MOUSEEVENTF_WHEEL | MOUSEEVENTF_HWHEEL | MOUSEEVENTF_XDOWN | MOUSEEVENTF_XUP);
        const bool xbutton = (flags & (MOUSEEVENTF_XDOWN | MOUSEEVENTF_XUP)) != 0;
        if ((flags & ~known) || (shared & (shared - 1)) ||
            (xbutton && data != XBUTTON1 && data != XBUTTON2)) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        {
            Lock lk(st().m);
            move_pointer(POINT{x, y});
        }
        // In the order Win32 takes the parts of one mouse input record.
        struct Step {
            DWORD flag;
            UINT mk;
            bool down;
            UINT down_msg;
        };
        static const Step steps[] = {
            {MOUSEEVENTF_LEFTDOWN, MK_LBUTTON, true, WM_LBUTTONDOWN},
            {MOUSEEVENTF_LEFTUP, MK_LBUTTON, false, WM_LBUTTONDOWN},
            {MOUSEEVENTF_RIGHTDOWN, MK_RBUTTON, true, WM_RBUTTONDOWN},
            {MOUSEEVENTF_RIGHTUP, MK_RBUTTON, false, WM_RBUTTONDOWN},
            {MOUSEEVENTF_MIDDLEDOWN, MK_MBUTTON, true, WM_MBUTTONDOWN},
            {MOUSEEVENTF_MIDDLEUP, MK_MBUTTON, false, WM_MBUTTONDOWN},
        };
        for (const Step& step : steps)
            if (flags & step.flag) button(step.mk, step.down, step.down_msg, 0);
        if (xbutton) {
            const UINT mk = data == XBUTTON1 ? MK_XBUTTON1 : MK_XBUTTON2;
            button(mk, (flags & MOUSEEVENTF_XDOWN) != 0, WM_XBUTTONDOWN, static_cast<WORD>(data));
        }
        if (flags & MOUSEEVENTF_WHEEL) wheel(WM_MOUSEWHEEL, data);
        if (flags & MOUSEEVENTF_HWHEEL) wheel(WM_MOUSEHWHEEL, data);
        return 1;
    });
}

extern "C" BOOL GetCursorPos(LPPOINT point) {
    return entry(FALSE, [&]() -> BOOL {
        if (!point) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lk(st().m);
        *point = st().cursor;
        return TRUE;
    });
}

extern "C" BOOL SetCursorPos(int x, int y) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        move_pointer(POINT{x, y});
        return TRUE;
    });
}

extern "C" HWND WindowFromPoint(POINT point) {
    return entry(nullptr, [&]() -> HWND {
        Lock lk(st().m);
        return window_under(point, Under::query);
    });
}

extern "C" HWND SetCapture(HWND hwnd) {
    return entry(nullptr, [&]() -> HWND {
        if (hwnd) {
            Lock lk(st().m);
            if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return nullptr;
        }
        return set_capture(hwnd);
    });
}

extern "C" HWND GetCapture(void) {
    return entry(nullptr, [&]() -> HWND {
        Lock lk(st().m);
        return current_thread().input.capture;
    });
}

extern "C" BOOL ReleaseCapture(void) {
    return entry(FALSE, [&]() -> BOOL {
        set_capture(nullptr);
        return TRUE;
    });
}

extern "C" BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    return entry(FALSE, [&]() -> BOOL {
        if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        State& s = st();
        Lock lk(s.m);
        const DWORD flags = track->dwFlags;
        if (flags & TME_QUERY) {
            ThreadInput& in = current_thread().input;
            track->dwFlags = in.tracking ? TME_LEAVE : 0;
            track->hwndTrack = in.tracking;
            track->dwHoverTime = 0;
            return TRUE;
        }
        if ((flags & ~static_cast<DWORD>(TME_LEAVE | TME_CANCEL)) || !(flags & TME_LEAVE)) {
            set_error(ERROR_INVALID_FLAGS);  // hover and non-client tracking are not modelled
            return FALSE;
        }
        Window* w = find_window(track->hwndTrack, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        ThreadRec* t = find_thread(w->tid);
        if (!t) return FALSE;
        if (flags & TME_CANCEL) {
            if (t->input.tracking == w->h) t->input.tracking = nullptr;
            return TRUE;
        }
        // A pointer that is not over the window's client area has left it already.
        if (window_under(s.cursor, Under::input) == w->h && contains(client_on_screen(*w), s.cursor)) {
            t->input.tracking = w->h;
        } else {
            if (t->input.tracking == w->h) t->input.tracking = nullptr;
            post(*t, w->h, WM_MOUSELEAVE, 0, 0);
        }
        return TRUE;
    });
}

extern "C" UINT GetDoubleClickTime(void) {
    return entry(0u, [&]() -> UINT {
        Lock lk(st().m);
        return st().double_click_time;
    });
}
