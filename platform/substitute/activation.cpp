// Activation, the foreground window, keyboard focus and enabling.
#include "window_internal.hpp"

using namespace kv::sub;

namespace {

bool iconic(HWND h) {
    Lock lk(st().m);
    Window* w = find_window(h);
    return w && (w->style & WS_MINIMIZE);
}

}  // namespace

namespace kv::sub {

// The caller must hold the lock. A thread without a record gives null, just like one with no
// active window.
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
    // The test holds for the owner and for the other candidates alike, so a hidden, disabled or
    // minimized owner is passed over and the search goes on among the desktop's children.
    auto ok = [&](Window* o) {
        return o && o->h != h && o->tid == w->tid && (o->style & WS_VISIBLE) &&
               !(o->style & (WS_DISABLED | WS_MINIMIZE)) && !o->is_child();
    };
    if (ok(find_window(w->owner))) return w->owner;
    for (HWND t : find_window(st().desktop)->children)
        if (ok(find_window(t))) return t;
    return nullptr;
}

// The climb ends at the first window that is no child, so ownership does not count. A button in a
// panel of frame F is within F, but a dialog owned by F is not. A handle that names no window is
// within nothing.
bool within(HWND inner, HWND outer) {  // inner is outer or one of its descendants (lock held)
    for (Window* w = find_window(inner); w; w = w->is_child() ? find_window(w->parent) : nullptr)
        if (w->h == outer) return true;
    return false;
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
    // These are noted under the lock and used after it is released. The new active and foreground
    // windows are recorded before a message goes out, so a handler that asks for them already gets
    // the new answer.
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
        // A window that is active but whose thread is not in the foreground must go on, since its
        // thread still has to be brought forward. For a null window, having no active window is
        // enough to stop.
        if (t->input.active == h && (!h || s.foreground == h)) return;
        // Leaving the foreground: the active window of another thread loses it.
        Window* fg = find_window(s.foreground);
        // Read before the foreground changes below; afterwards it could no longer be told whether
        // the thread is leaving the foreground.
        was_foreground = fg && fg->tid == tid;
        if (fg && fg->tid != tid) {
            old_fg = fg->h;
            old_fg_tid = fg->tid;
            if (ThreadRec* ft = find_thread(fg->tid)) {
                // Saved because the record is cleared just below, while WM_KILLFOCUS goes out only
                // later.
                if (ft->input.focus && within(ft->input.focus, old_fg)) old_focus_fg = ft->input.focus;
                ft->input.active = nullptr;
                ft->input.focus = nullptr;
            }
        } else if (fg) {
            // Makes both thread ids equal, which keeps WM_ACTIVATEAPP from being sent for a switch
            // within one thread.
            old_fg_tid = fg->tid;
        }
        // Null when h was already its thread's active window, so that h is not told it is losing
        // activation to itself.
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
        // The list is a copy, and a handler may destroy windows further along in it, hence the
        // check before each message.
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
        // Sent from here because the set_focus call at the end looks only at the new window's
        // thread and would not find this focus.
        if (old_focus_fg && alive(old_focus_fg))
            send(old_focus_fg, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    }
    if (old_active) deactivate(old_active);
    if (!h) {
        // With a null window tid is the calling thread, which is also the thread whose focus
        // set_focus(nullptr) clears.
        if (was_foreground) app_message(tid, FALSE, 0);
        set_focus(nullptr);
        return;
    }
    // The handlers run so far may have destroyed the new window.
    if (!alive(h)) return;
    // From thread 5 to thread 7 the windows of 7 are told, with 5 as the other thread. Between two
    // windows of 7 nothing is sent. With no foreground window before, they are told with 0.
    if (old_fg_tid != tid || !old_fg_tid) app_message(tid, TRUE, old_fg_tid);
    HWND other = old_active ? old_active : old_fg;
    send(h, WM_NCACTIVATE, TRUE, static_cast<LPARAM>(hv(other)));
    send(h, WM_ACTIVATE, MAKEWPARAM(how, iconic(h) ? 1 : 0), static_cast<LPARAM>(hv(other)));
    // The focus goes into the new active window if its WM_ACTIVATE left it outside.
    bool move_focus;
    {
        // The state is read afresh, because a WM_ACTIVATE handler may have activated another
        // window, destroyed this one or put the focus on one of its children. In each of these
        // cases the focus is left alone.
        Lock lk(s.m);
        ThreadRec* t = find_thread(tid);
        move_focus =
            t && t->input.active == h && find_window(h) && !(t->input.focus && within(t->input.focus, h));
    }
    if (move_focus) set_focus(h);
}

// Works in two steps: first the window's top-level window is activated if needed, then the focus
// is swapped. With an inactive frame F, focusing its edit box usually gives F the focus first, so
// F gets WM_KILLFOCUS and is the window returned.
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
            // Also ends the mutual calls with activate, which records the active window before it
            // calls back here.
            if (thread_active(tid) == top) top = nullptr;
        } else {
            tid = current_identity().tid;
        }
    }
    if (top) activate(top, WA_ACTIVE);
    HWND old;
    {
        Lock lk(st().m);
        // Activation ran window procedures, so the window is looked up again.
        if (h && !find_window(h)) return nullptr;
        ThreadRec* t = find_thread(tid);
        if (!t) t = &current_thread();
        old = t->input.focus;
        // Nothing moves, so neither focus message is sent.
        if (old == h) return old;
        t->input.focus = h;
    }
    if (old && alive(old)) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    if (h && alive(h)) send(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

}  // namespace kv::sub

extern "C" BOOL IsWindowEnabled(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd);
        return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
    });
}

extern "C" BOOL EnableWindow(HWND hwnd, BOOL enable) {
    return entry(FALSE, [&]() -> BOOL {
        bool was_disabled;
        {
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return FALSE;
            // The answer is the state before the call, not success, and is kept from here whatever
            // the handlers do.
            was_disabled = (w->style & WS_DISABLED) != 0;
        }
        if (!enable) send(hwnd, WM_CANCELMODE, 0, 0);
        bool changed;
        HWND lost_focus = nullptr;
        {
            Lock lk(st().m);
            // The WM_CANCELMODE handler may have destroyed the window or changed its style, so
            // both are read again.
            Window* w = find_window(hwnd);
            if (!w) return was_disabled ? TRUE : FALSE;
            bool now_disabled = (w->style & WS_DISABLED) != 0;
            if (enable)
                w->style &= ~static_cast<DWORD>(WS_DISABLED);
            else
                w->style |= WS_DISABLED;
            // Disabling a window that is already disabled compares true with true, so no WM_ENABLE
            // follows; enabling it compares true with false, and one does.
            changed = now_disabled != !enable;
            if (!enable) {
                ThreadRec* t = find_thread(w->tid);
                if (t && t->input.focus && within(t->input.focus, hwnd)) lost_focus = t->input.focus;
            }
        }
        if (lost_focus) set_focus(nullptr);
        if (changed) send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        return was_disabled ? TRUE : FALSE;
    });
}

// ---------------------------------------------------------------- activation and focus

extern "C" HWND SetActiveWindow(HWND hwnd) {
    return entry(nullptr, [&]() -> HWND {
        HWND prev;
        {
            Lock lk(st().m);
            prev = current_thread().input.active;
            if (hwnd) {
                Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
                if (!w) return nullptr;
                // Only top-level windows of the calling thread are accepted. A null handle skips
                // these checks and takes activation away from the thread.
                if (w->tid != current_identity().tid || !is_desktop_child(*w)) {
                    set_error(ERROR_INVALID_PARAMETER);
                    return nullptr;
                }
            }
        }
        activate(hwnd, WA_ACTIVE);
        return prev;
    });
}

extern "C" HWND GetActiveWindow(void) {
    return entry(nullptr, [&]() -> HWND {
        Lock lk(st().m);
        return current_thread().input.active;
    });
}

extern "C" HWND GetForegroundWindow(void) {
    return entry(nullptr, [&]() -> HWND {
        Lock lk(st().m);
        return st().foreground;
    });
}

extern "C" BOOL SetForegroundWindow(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        HWND top;
        {
            Lock lk(st().m);
            if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
            // A child window stands for its top-level window, which is the one activated.
            top = top_level_of(hwnd);
        }
        activate(top, WA_ACTIVE);
        return TRUE;
    });
}

extern "C" HWND SetFocus(HWND hwnd) {
    return entry(nullptr, [&]() -> HWND {
        if (hwnd) {
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return nullptr;
            // set_focus itself accepts windows of any thread; the limit to the caller's own is
            // kept here.
            if (w->tid != current_identity().tid) {
                set_error(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        return set_focus(hwnd);
    });
}

extern "C" HWND GetFocus(void) {
    return entry(nullptr, [&]() -> HWND {
        Lock lk(st().m);
        return current_thread().input.focus;
    });
}
