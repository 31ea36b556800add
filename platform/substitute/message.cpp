// Sent and posted messages, the message queues and the message loop.
#include "keyboard_internal.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Each thread has a queue of posted messages and one of input, and a retrieval looks at posted
// messages, then input, then a pending quit, and last at timers that have come due. Time is a
// virtual clock: when nothing waits, the loops move it to the next timer instead of sleeping.
// GetMessageW does this for the calling thread, and kvsub_pump does it for the caller and the
// simulated threads together, up to a given time. The queues are guarded by the state lock, which
// is released while keyboard hooks and sent messages run, so a queue can change during those
// calls.
constexpr size_t kQueueLimit = 10000;
// Bounds one kvsub_pump call, which would otherwise never return if a window kept posting a new
// message for each one it handled.
constexpr int kPumpLimit = 1000000;

// Messages whose parameters carry pointers cannot be posted.
bool sync_only(UINT msg) {
    switch (msg) {
        case WM_CREATE:
        case WM_NCCREATE:
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETMINMAXINFO:
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
        case WM_NCCALCSIZE:
        case WM_STYLECHANGING:
        case WM_STYLECHANGED:
        case WM_COPYDATA:
            return true;
        default:
            return false;
    }
}

bool in_filter(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    // A window of -1 accepts only messages without a window, such as those of PostThreadMessageW.
    // A null window accepts all.
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (m.hwnd) return false;
    } else if (hwnd && m.hwnd != hwnd) {
        // Messages of the window's descendants match too.
        Window* w = find_window(m.hwnd);
        bool below = false;
        // The climb follows parents only while the window is a child, so ownership between
        // top-level windows does not count. If C is in B and B is in A, a filter on A accepts a
        // message for C at the second step. A window that no longer exists matches nothing.
        while (w && w->is_child()) {
            if (w->parent == hwnd) {
                below = true;
                break;
            }
            w = find_window(w->parent);
        }
        if (!below) return false;
    }
    // Two zeros mean no range. Otherwise both ends are included, so lo = hi = WM_TIMER accepts
    // that message alone.
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

// Takes the first matching message of one queue (lock held).
bool take_from(std::deque<QueuedMsg>& q, ThreadRec& t, LPMSG out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    // The search runs from the oldest message, and those that do not match stay in place and in
    // order.
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!in_filter(it->msg, hwnd, lo, hi)) continue;
        *out = it->msg;
        if (remove) {
            // The timer's pending mark is cleared only when its message leaves the queue, so a
            // message that was merely peeked at still counts as waiting.
            if (it->timer)
                for (auto& tm : st().timers)
                    if (tm->uid == it->timer) tm->pending = false;
            q.erase(it);
        }
        t.last_message_time = out->time;
        return true;
    }
    return false;
}

// Takes the first matching input message (lock held; released while the
// keyboard hooks run). A keystroke is first shown to the thread's WH_KEYBOARD
// hooks, which may swallow it; meanwhile a hook may take messages itself, so
// the keystroke is looked for again by its serial afterwards. Taking input
// moves the thread's key state.
bool take_input(Lock& lk, LPMSG out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    // Each pass starts from the front again, because hooks may have added or removed messages
    // while the lock was released.
    for (;;) {
        ThreadRec& t = current_thread();
        auto& q = t.input_queue;
        auto it = std::find_if(q.begin(), q.end(), [&](const QueuedMsg& m) { return in_filter(m.msg, hwnd, lo, hi); });
        if (it == q.end()) return false;
        if (it->keystroke && has_keyboard_hooks(t.tid)) {
            const uint64_t keystroke = it->keystroke;
            // A copy, since the queue entry may be gone by the time the hooks have it in hand.
            const MSG m = it->msg;
            // Hooks are application code and may call these functions, which take the lock
            // themselves.
            lk.unlock();
            const LRESULT swallowed = call_keyboard_hooks(remove ? HC_ACTION : HC_NOREMOVE, m.wParam, m.lParam);
            lk.lock();
            // The old iterator may be invalid after the unlocked stretch, so the entry is found
            // again by its serial, not by its position.
            it = std::find_if(q.begin(), q.end(), [&](const QueuedMsg& k) { return k.keystroke == keystroke; });
            if (it == q.end()) continue;  // a hook took it
            if (swallowed) {
                // A swallowed keystroke leaves the queue even on a peek without PM_REMOVE, and
                // input_taken is not called for it.
                q.erase(it);
                continue;
            }
        }
        *out = it->msg;
        t.last_message_time = out->time;
        // A peek must not move the key state, or the same keystroke would count twice when it is
        // taken later.
        if (remove) {
            input_taken(t, *out);
            q.erase(it);
        }
        return true;
    }
}

// Posted messages come before input (lock held).
bool take(Lock& lk, ThreadRec& t, LPMSG out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    // Input is looked at only when no posted message passes the filter; a posted message that the
    // filter excludes does not hold input back.
    return take_from(t.queue, t, out, hwnd, lo, hi, remove) || take_input(lk, out, hwnd, lo, hi, remove);
}

}  // namespace

namespace kv::sub {

bool post(ThreadRec& t, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Only posted messages count towards the limit. With 10000 waiting, the next one is refused
    // and the queue stays as it was.
    if (t.queue.size() >= kQueueLimit) {
        set_error(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    QueuedMsg q;
    // The message is stamped with the time and cursor position of posting, not of retrieval. The
    // time keeps the low 32 bits of the 64-bit clock, so it wraps after about 49.7 days.
    q.msg = MSG{hwnd, msg, wp, lp, static_cast<DWORD>(st().clock), st().cursor, 0};
    t.queue.push_back(q);
    return true;
}

}  // namespace kv::sub

extern "C" LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return entry(0, [&]() -> LRESULT {
        {
            // The lock covers only the check of the handle. The window procedure runs without it,
            // as it may call any of these functions.
            Lock lk(st().m);
            if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return 0;
        }
        return send(hwnd, msg, wParam, lParam);
    });
}

extern "C" BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        // Called for its effect: the calling thread has a record before the search below, so it
        // can post to itself ahead of its first message call.
        if (threadId == current_identity().tid) current_thread();
        ThreadRec* t = find_thread(threadId);
        if (!t) {
            set_error(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        if (sync_only(msg)) {
            set_error(ERROR_MESSAGE_SYNC_ONLY);
            return FALSE;
        }
        return post(*t, nullptr, msg, wParam, lParam) ? TRUE : FALSE;
    });
}

extern "C" BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return entry(FALSE, [&]() -> BOOL {
        // Passed on before the lock is taken, since PostThreadMessageW takes it itself.
        if (!hwnd) return PostThreadMessageW(current_identity().tid, msg, wParam, lParam);
        Lock lk(st().m);
        if (sync_only(msg)) {
            set_error(ERROR_MESSAGE_SYNC_ONLY);
            return FALSE;
        }
        if (hwnd == HWND_BROADCAST) {
            // The desktop's children are the top-level windows. Each gets its own copy, and a full
            // queue on one thread neither stops the others nor changes the TRUE answer.
            for (HWND t : find_window(st().desktop)->children) {
                Window* w = find_window(t);
                if (ThreadRec* tr = w ? find_thread(w->tid) : nullptr) post(*tr, t, msg, wParam, lParam);
            }
            return TRUE;
        }
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        ThreadRec* t = find_thread(w->tid);
        if (!t) {
            set_error(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        return post(*t, hwnd, msg, wParam, lParam) ? TRUE : FALSE;
    });
}

extern "C" void PostQuitMessage(int exitCode) {
    entry([&] {
        Lock lk(st().m);
        ThreadRec& t = current_thread();
        // The quit is a flag rather than a queued message, so messages already waiting come first,
        // and several calls give one WM_QUIT with the last exit code.
        t.quit_pending = true;
        t.quit_code = exitCode;
    });
}

extern "C" BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    return entry(FALSE, [&]() -> BOOL {
        if (!msg) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lk(st().m);
        ThreadRec& t = current_thread();
        const bool remove = (removeFlags & PM_REMOVE) != 0;
        if (take(lk, t, msg, hwnd, filterMin, filterMax, remove)) return TRUE;
        // The window and message filters do not apply to the quit. The exit code is widened with
        // its sign, so -1 fills the whole WPARAM.
        if (t.quit_pending) {
            *msg = MSG{nullptr,
                       WM_QUIT,
                       static_cast<WPARAM>(static_cast<LONG_PTR>(t.quit_code)),
                       0,
                       static_cast<DWORD>(st().clock),
                       st().cursor,
                       0};
            // A peek without PM_REMOVE leaves the quit pending, and the next call reports it
            // again.
            if (remove) t.quit_pending = false;
            return TRUE;
        }
        // Timers are the lowest priority: WM_TIMER is made only when nothing else waits.
        if (generate_timers(t) && take(lk, t, msg, hwnd, filterMin, filterMax, remove)) return TRUE;
        return FALSE;
    });
}

extern "C" BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    return entry(-1, [&]() -> BOOL {
        if (!msg) {
            set_error(ERROR_INVALID_PARAMETER);
            return -1;
        }
        for (;;) {
            if (PeekMessageW(msg, hwnd, filterMin, filterMax, PM_REMOVE))
                return msg->message == WM_QUIT ? FALSE : TRUE;
            // Taken only after PeekMessageW has returned, because that call locks for itself.
            Lock lk(st().m);
            uint64_t due;
            if (!next_timer_due({current_identity().tid}, &due)) {
                // Nothing can ever arrive: fail rather than wait forever.
                set_error(ERROR_TIMEOUT);
                return -1;
            }
            // The clock never goes back: at 100, a timer due at 150 moves it to 150, and one due
            // at 90 leaves it alone.
            if (due > st().clock) st().clock = due;
        }
    });
}

// Key messages are translated into characters (keyboard.cpp).
extern "C" BOOL TranslateMessage(const MSG* msg) {
    return entry(FALSE, [&]() -> BOOL { return msg ? translate_key(*msg) : FALSE; });
}

extern "C" LRESULT DispatchMessageW(const MSG* msg) {
    return entry(0, [&]() -> LRESULT {
        if (!msg) return 0;
        // A timer set with a callback carries it in lParam and is called directly, even without a
        // window. With an lParam of 0 the message goes to the window procedure like others.
        if (msg->message == WM_TIMER && msg->lParam) {
            const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
            const DWORD now = GetTickCount();
            call_app([&] { proc(msg->hwnd, WM_TIMER, msg->wParam, now); });
            return 0;
        }
        // A thread message has no window procedure to go to, so the message loop itself must
        // handle it before this call.
        if (!msg->hwnd) return 0;
        return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    });
}

extern "C" DWORD GetMessageTime(void) {
    return entry(0, [&]() -> DWORD {
        Lock lk(st().m);
        // Set by peeks as well as removals, but not by the WM_QUIT made from the pending flag.
        return current_thread().last_message_time;
    });
}

extern "C" int kvsub_pump(DWORD ms) {
    return entry(-1, [&]() -> int {
        State& s = st();
        uint64_t end;
        Identity self = current_identity();
        {
            Lock lk(s.m);
            current_thread();
            // The end is fixed once, so timers handled on the way do not extend the run.
            end = s.clock + ms;
        }
        int dispatched = 0;
        for (;;) {
            // Built anew on each pass, because handlers may start or end simulated threads. The
            // caller comes first and is not listed twice.
            std::vector<Identity> served{self};
            {
                Lock lk(s.m);
                for (DWORD tid : s.simulated_threads) {
                    ThreadRec* t = find_thread(tid);
                    if (t && tid != self.tid) served.push_back(Identity{t->pid, tid});
                }
            }
            bool any = false;
            for (const Identity& who : served) {
                // PeekMessageW and the handlers go by the current thread, so each queue is served
                // under its own thread's identity until the end of this turn.
                IdentityScope scope(who.pid, who.tid);
                MSG m;
                while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                    any = true;
                    // The quit is removed and dropped uncounted, so it ends neither this thread's
                    // turn nor the pump.
                    if (m.message == WM_QUIT) continue;
                    TranslateMessage(&m);
                    DispatchMessageW(&m);
                    if (++dispatched >= kPumpLimit) return dispatched;
                }
            }
            // A handler may have posted to a thread whose turn was over, so time moves only after
            // a pass that found nothing for anyone.
            if (any) continue;
            Lock lk(s.m);
            std::vector<DWORD> tids;
            for (const Identity& who : served) tids.push_back(who.tid);
            uint64_t due;
            // A timer due exactly at the end still runs. From clock 1000 with ms 100, one due at
            // 1040 moves the clock there and is served; if the next is due at 1140, the clock goes
            // to 1100 and the pump returns.
            if (next_timer_due(tids, &due) && due <= end) {
                if (due > s.clock) s.clock = due;
                continue;
            }
            // A handler may have moved the clock past the end with its own GetMessageW, and it is
            // not turned back.
            if (end > s.clock) s.clock = end;
            return dispatched;
        }
    });
}
