// Posted messages, the queue, the virtual clock and timers.
#include "recorder.hpp"

namespace kvtest {
namespace {

class Messages : public SubstituteTest {
  protected:
    // Takes messages unfiltered, in the order the queue yields them, until none is left. Nothing
    // is dispatched, so no window procedure runs.
    std::vector<MSG> drain() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) out.push_back(m);
        return out;
    }
};

// Each peek picks by a different rule, and their order matters: the thread message, the range,
// then window a. The message for b is first looked at with PM_NOREMOVE and so remains for the
// dispatch at the end.
TEST_F(Messages, PeekFiltersByWindowAndRangeAndRemovesOnlyWhenAsked) {
    HWND a = make(WS_POPUP);
    HWND a_child = make(WS_CHILD, a);
    HWND b = make(WS_POPUP);
    ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 1, -1));
    ASSERT_TRUE(PostMessageW(b, WM_USER + 2, 2, 0));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 3, 3, 0));  // a thread message
    ASSERT_TRUE(PostMessageW(a_child, WM_USER + 4, 4, 0));
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER + 2), m.message);
    ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER + 3), m.message);
    EXPECT_EQ(nullptr, m.hwnd);
    EXPECT_FALSE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 4, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(a_child, m.hwnd);
    ASSERT_TRUE(PeekMessageW(&m, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER + 1), m.message);
    EXPECT_EQ(-1, m.lParam);
    // The time it was posted: the tick count then (on the virtual clock, now).
    const DWORD now = GetTickCount();
    EXPECT_LE(m.time, now);
    EXPECT_LT(now - m.time, 5000u);
    // Dispatch calls the window procedure.
    clear();
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&m);
    EXPECT_EQ((std::vector<UINT>{WM_USER + 2}), msgs(b));
    EXPECT_TRUE(drain().empty());
}

// PostQuitMessage comes first, yet WM_QUIT is read second: it marks the thread as quitting, and
// WM_QUIT appears once no matching posted message is left.
TEST_F(Messages, QuitComesLastWhateverTheFilter) {
    HWND h = make(WS_POPUP);
    PostQuitMessage(3);
    PostMessageW(h, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_USER), m.message);
    // The filter admits only WM_USER for h, yet WM_QUIT gets through. GetMessageW answers FALSE
    // for WM_QUIT, and wParam carries the exit code 3.
    EXPECT_EQ(FALSE, GetMessageW(&m, h, WM_USER, WM_USER));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), m.message);
    EXPECT_EQ(3u, m.wParam);
#ifndef _WIN32
    // Nothing can arrive any more: the substitute fails where Win32 would wait forever.
    SetLastError(0);
    EXPECT_EQ(-1, GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_TIMEOUT), GetLastError());
#endif
}

TEST_F(Messages, ThreadTimersGetFreshIdsAndAreReplacedByTheirOwnId) {
    // Without a window, an id that names no existing timer is ignored and the system picks one.
    // The returned id is the one that replaces or kills the timer.
    UINT_PTR a = SetTimer(nullptr, 5, 100, nullptr);
    UINT_PTR b = SetTimer(nullptr, 5, 100, nullptr);
    thread_timers_.insert(thread_timers_.end(), {a, b});
    EXPECT_NE(0u, a);
    EXPECT_NE(0u, b);
    EXPECT_NE(a, b);
    EXPECT_NE(5u, a);
    EXPECT_EQ(b, SetTimer(nullptr, b, 300, nullptr));  // replaced: same id, new interval
#ifndef _WIN32
    const ULONGLONG start = kvsub_clock();
#endif
    MSG m;
    // The queue is empty, so on the virtual clock the wait itself moves time to the next timer
    // due: a at start + 100, ahead of b at start + 300.
    ASSERT_EQ(TRUE, GetMessageW(&m, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_EQ(a, m.wParam);
    EXPECT_EQ(nullptr, m.hwnd);
#ifndef _WIN32
    EXPECT_EQ(start + 100, kvsub_clock());
    // a comes due again at start + 200 and start + 300. b is also due at start + 300, and a is
    // delivered first.
    ASSERT_EQ(TRUE, GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(a, m.wParam);
    ASSERT_EQ(TRUE, GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(a, m.wParam);
    EXPECT_EQ(start + 300, kvsub_clock());
    ASSERT_EQ(TRUE, GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(b, m.wParam);
#endif
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_FALSE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
    thread_timers_.clear();
}

TEST_F(Messages, WindowTimersAreKeyedByWindowAndIdAndClampedToTenMilliseconds) {
    HWND h = make(WS_POPUP);
    HWND other = make(WS_POPUP);
    EXPECT_EQ(7u, SetTimer(h, 7, 100, nullptr));
    // The 1 ms interval is raised to 10 ms. The id equals h's, but the window is part of the key,
    // so both timers live.
    EXPECT_EQ(7u, SetTimer(other, 7, 1, nullptr));
    EXPECT_EQ(7u, SetTimer(h, 7, 250, nullptr));  // replaces the first
    clear();
#ifndef _WIN32
    ULONGLONG start = kvsub_clock();
    // Other tests' windows may share the loop, so count what reached ours.
    EXPECT_GE(kvsub_pump(255), 25 + 1);  // other: every 10 ms; h: once, at 250
    EXPECT_EQ(start + 255, kvsub_clock());
    EXPECT_EQ(std::vector<UINT>(25, WM_TIMER), msgs(other));
    // A single message shows that the 100 ms timer was replaced: had it lived on, h would also
    // have heard WM_TIMER at 100 and 200.
    EXPECT_EQ(std::vector<UINT>{WM_TIMER}, msgs(h));
    EXPECT_EQ(7u, got(h, WM_TIMER).wp);
#endif
    EXPECT_TRUE(KillTimer(other, 7));
    EXPECT_FALSE(KillTimer(other, 7));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_FALSE(KillTimer(nullptr, 7));  // a window timer is no thread timer
}

TEST_F(Messages, WmTimerWaitsForAnEmptyQueueAndIsNeverPendingTwice) {
    HWND h = make(WS_POPUP);
    SetTimer(h, 1, 100, nullptr);
    // The 100 ms period has ended before WM_USER is posted, but WM_USER is still read first:
    // WM_TIMER is made only when nothing posted is waiting.
    let_time_pass(150);
    PostMessageW(h, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER), m.message);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_TIMER), m.message);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    // Several periods pass while nobody looks: still one WM_TIMER.
    let_time_pass(350);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    std::vector<MSG> all = drain();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(static_cast<UINT>(WM_TIMER), all[0].message);
}

TEST_F(Messages, KillingOrResettingATimerDropsItsWaitingWmTimer) {
    HWND h = make(WS_POPUP);
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "KillTimer" : "SetTimer again");
        SetTimer(h, 2, 100, nullptr);
        let_time_pass(150);
        MSG m;
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));  // a WM_TIMER waits
        EXPECT_EQ(static_cast<UINT>(WM_TIMER), m.message);
        if (kill)
            ASSERT_TRUE(KillTimer(h, 2));
        else
            ASSERT_EQ(2u, SetTimer(h, 2, 1000, nullptr));  // starts over
        // A reset timer is not due for 1000 ms, so a WM_TIMER found here could only be the old
        // one.
        EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    }
    KillTimer(h, 2);
}

TEST_F(Messages, DestroyWindowKillsItsTimersAndDropsItsQueuedMessages) {
    HWND h = make(WS_POPUP);
    SetTimer(h, 3, 10, nullptr);
    PostMessageW(h, WM_USER, 0, 0);
    DestroyWindow(h);
    let_time_pass(100);
    // Other windows may still have messages, so the handle is checked, not an empty queue. A
    // surviving 10 ms timer would have come due by now.
    for (const MSG& m : drain()) EXPECT_NE(h, m.hwnd) << m.message;
}

#ifndef _WIN32
// The virtual clock and simulated threads: the substitute's own.

std::vector<std::pair<UINT_PTR, DWORD>> g_fired;
// A timer procedure gets no user pointer, so firings are gathered in a global, which a test has to
// clear before it starts its timers.
void CALLBACK on_timer(HWND, UINT msg, UINT_PTR id, DWORD now) {
    EXPECT_EQ(static_cast<UINT>(WM_TIMER), msg);
    EXPECT_EQ(GetTickCount(), now);
    g_fired.emplace_back(id, now);
}

TEST_F(Messages, PumpRunsTimersInTimeOrderAndCallsTimerProcsWithTheTickCount) {
    g_fired.clear();
    const DWORD start = GetTickCount();
    UINT_PTR slow = thread_timer(50, on_timer);
    UINT_PTR fast = thread_timer(30, on_timer);
    kvsub_pump(100);
    using Fired = std::vector<std::pair<UINT_PTR, DWORD>>;
    // The 30 ms timer fires at 30, 60 and 90, the 50 ms one at 50 and 100. The last shows that a
    // timer due exactly when the pump ends still runs.
    EXPECT_EQ((Fired{{fast, start + 30},
                     {slow, start + 50},
                     {fast, start + 60},
                     {fast, start + 90},
                     {slow, start + 100}}),
              g_fired);
    EXPECT_EQ(start + 100, GetTickCount());
    EXPECT_EQ(static_cast<ULONGLONG>(GetTickCount()), GetTickCount64() & 0xFFFFFFFFull);
}

TEST_F(Messages, PostedMessagesOfSimulatedThreadsRunAsThatThread) {
    DWORD pid = kvsub_create_process(KV_TEXT("C:\\Tools\\helper.exe"));
    DWORD tid = kvsub_create_thread(pid);
    // A window belongs to the thread that makes it, so the simulated identity is needed around
    // make and is popped straight after.
    ASSERT_TRUE(kvsub_push_identity(pid, tid));
    HWND h = make(WS_POPUP);
    kvsub_pop_identity();
    DWORD seen_tid = 0, seen_pid = 0;
    handler() = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_USER) {
            seen_tid = GetCurrentThreadId();
            seen_pid = GetCurrentProcessId();
        }
        return false;
    };
    ASSERT_TRUE(PostMessageW(h, WM_USER, 0, 0));
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));  // not in our queue
    EXPECT_GE(kvsub_pump(0), 1);
    EXPECT_EQ(tid, seen_tid);
    EXPECT_EQ(pid, seen_pid);
    // Sent messages also run as the window's thread.
    seen_tid = 0;
    SendMessageW(h, WM_USER, 0, 0);
    EXPECT_EQ(tid, seen_tid);
    // DestroyWindow works only for the thread that made the window, so that identity is taken on
    // again.
    ASSERT_TRUE(kvsub_push_identity(pid, tid));
    DestroyWindow(h);
    kvsub_pop_identity();
}
#endif

}  // namespace
}  // namespace kvtest
