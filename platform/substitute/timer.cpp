// Timers on the virtual clock.
#include "state.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Keeps timers in the shared state and turns those that are due on the virtual clock into WM_TIMER
// messages in their thread's queue. SetTimer adds or restarts a timer, generate_timers queues its
// message and sets the next due time, and KillTimer removes it together with any waiting message.
// The pending flag ties timer and queue together: while it is set, no second message is made for
// that timer. The entry points take the state lock themselves; the helpers expect it to be held.
constexpr UINT_PTR kThreadTimerIds = 0x7FFF;

// Removes the WM_TIMER of a timer that waits in its thread's queue (lock held).
void drop_pending(Timer& tm) {
    if (!tm.pending) return;
    tm.pending = false;
    // Queued messages are matched by uid, which stays distinct where timer ids repeat across
    // windows or threads. If the thread's record is gone, clearing the flag is all there is to do.
    if (ThreadRec* t = find_thread(tm.tid)) {
        auto& q = t->queue;
        for (auto it = q.begin(); it != q.end();) {
            if (it->timer == tm.uid)
                it = q.erase(it);
            else
                ++it;
        }
    }
}

}  // namespace

namespace kv::sub {

// Queues one message for each due timer of this thread and tells whether there were any.
bool generate_timers(ThreadRec& t) {
    State& s = st();
    std::vector<Timer*> due;
    for (auto& tm : s.timers)
        if (tm->tid == t.tid && !tm->pending && tm->due <= s.clock) due.push_back(tm.get());
    // Messages go out in order of due time; for equal times, the timer created first wins.
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
        return a->due != b->due ? a->due < b->due : a->uid < b->uid;
    });
    for (Timer* tm : due) {
        QueuedMsg q;
        q.msg.hwnd = tm->hwnd;
        q.msg.message = WM_TIMER;
        q.msg.wParam = tm->id;
        q.msg.lParam = reinterpret_cast<LPARAM>(tm->proc);
        q.msg.time = static_cast<DWORD>(s.clock);
        q.msg.pt = s.cursor;
        q.timer = tm->uid;
        t.queue.push_back(q);
        tm->pending = true;
        // Counted from now, not from the missed due time, so late timers do not catch up. With
        // elapse 100 and due 100, reading at clock 350 queues one message and sets due to 450.
        tm->due = s.clock + tm->elapse;
    }
    return !due.empty();
}

// Finds the earliest due time among the given threads' timers, passing over those with a message
// waiting. On false, *due is left untouched.
bool next_timer_due(const std::vector<DWORD>& tids, uint64_t* due) {
    bool found = false;
    for (auto& tm : st().timers) {
        if (tm->pending || std::find(tids.begin(), tids.end(), tm->tid) == tids.end()) continue;
        if (!found || tm->due < *due) *due = tm->due;
        found = true;
    }
    return found;
}

}  // namespace kv::sub

extern "C" UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC proc) {
    return entry(0, [&]() -> UINT_PTR {
        State& s = st();
        // An elapse of 0 becomes USER_TIMER_MINIMUM, so due always lies ahead of the clock.
        elapse = std::max<UINT>(USER_TIMER_MINIMUM, std::min<UINT>(elapse, USER_TIMER_MAXIMUM));
        Lock lk(s.m);
        const DWORD tid = current_identity().tid;
        current_thread();
        if (hwnd) {
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return 0;
            if (w->tid != tid) {
                set_error(ERROR_ACCESS_DENIED);
                return 0;
            }
        }
        // An existing timer with the same key is replaced: window timers are keyed
        // by (window, id), thread timers by the id SetTimer gave them.
        // A WM_TIMER it had waiting is dropped: the timer starts over.
        for (auto& tm : s.timers) {
            // Window timers may have id 0 and still match here; a thread timer matches only for
            // the calling thread and a nonzero id.
            if (tm->hwnd == hwnd && tm->id == idEvent && (hwnd || (tm->tid == tid && idEvent != 0))) {
                tm->elapse = elapse;
                tm->proc = proc;
                tm->due = s.clock + elapse;
                drop_pending(*tm);
                // 0 means failure, so a window timer with id 0 reports 1. Its key is still 0, and
                // KillTimer must be given 0.
                return idEvent ? idEvent : 1;
            }
        }
        auto tm = std::make_shared<Timer>();
        tm->uid = s.next_timer_uid++;
        tm->hwnd = hwnd;
        tm->tid = tid;
        tm->elapse = elapse;
        tm->proc = proc;
        tm->due = s.clock + elapse;
        if (hwnd) {
            tm->id = idEvent;
        } else {
            // A new thread timer gets a fresh id counting down from 0x7FFF; the id
            // asked for is ignored.
            auto in_use = [&](UINT_PTR id) {
                // Ids need to be unique only within a thread, though all threads draw from one
                // counter.
                for (auto& o : s.timers)
                    if (!o->hwnd && o->tid == tid && o->id == id) return true;
                return false;
            };
            UINT_PTR id = s.next_thread_timer_id;
            // Steps down past ids in use and wraps from 1 to 0x7FFF. After 0x7FFF steps every id
            // has been tried, so one still in use means none is free.
            for (UINT_PTR tries = 0; tries < kThreadTimerIds && (id == 0 || in_use(id)); ++tries)
                id = id <= 1 ? kThreadTimerIds : id - 1;
            if (in_use(id)) {
                set_error(ERROR_NOT_ENOUGH_MEMORY);
                return 0;
            }
            s.next_thread_timer_id = id <= 1 ? kThreadTimerIds : id - 1;
            tm->id = id;
        }
        // Read before the move below empties tm.
        UINT_PTR result = tm->id ? tm->id : 1;
        s.timers.push_back(std::move(tm));
        return result;
    });
}

extern "C" BOOL KillTimer(HWND hwnd, UINT_PTR idEvent) {
    return entry(FALSE, [&]() -> BOOL {
        State& s = st();
        Lock lk(s.m);
        if (hwnd && !find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
        const DWORD tid = current_identity().tid;
        for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
            Timer& tm = **it;
            if (tm.hwnd == hwnd && tm.id == idEvent && (hwnd || tm.tid == tid)) {
                // WM_TIMER is made when the queue is read: a killed timer has none waiting.
                drop_pending(tm);
                // drop_pending needs the timer's uid and tid, so erasing comes last; it also ends
                // the use of tm and the iterator, hence the return.
                s.timers.erase(it);
                return TRUE;
            }
        }
        set_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    });
}

extern "C" DWORD GetTickCount(void) {
    return entry(0, [&]() -> DWORD {
        Lock lk(st().m);
        // Keeps the low 32 bits, so the count wraps: clock 0x100000005 reads as 5.
        return static_cast<DWORD>(st().clock);
    });
}

extern "C" ULONGLONG GetTickCount64(void) {
    return entry(0, [&]() -> ULONGLONG {
        Lock lk(st().m);
        return st().clock;
    });
}

extern "C" BOOL kvsub_set_next_thread_timer_id(UINT_PTR id) {
    return entry(FALSE, [&]() -> BOOL {
        // Only ids that the countdown itself can reach are accepted, 1 to 0x7FFF.
        if (id == 0 || id > kThreadTimerIds) return FALSE;
        Lock lk(st().m);
        st().next_thread_timer_id = id;
        return TRUE;
    });
}
