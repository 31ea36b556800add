// Threads started suspended and resumed, waiting for them, and the
// critical section that guards what several threads share.
#include "recorder.hpp"

#include <atomic>
#include <chrono>
#include <thread>

namespace kvtest {
namespace {

// Checks thread start-up and locking by handing each worker a pointer to a struct on the test's
// stack and reading back what the worker left there. Because the workers borrow that struct, a
// test must see them finish with it before returning, by waiting on the handle or polling a
// counter. Results cross threads through atomics, except one plain counter that relies on the
// critical section under test.
class Threads : public SubstituteTest {};

struct Started {
    std::atomic<int> runs{0};
    std::atomic<DWORD> tid{0};
};

DWORD WINAPI note_start(LPVOID p) {
    auto* s = static_cast<Started*>(p);
    s->tid = GetCurrentThreadId();
    // Counted after tid is stored, so a poller that sees runs at 1 can rely on tid, and the worker
    // no longer touches the struct.
    ++s->runs;
    return 42;
}

TEST_F(Threads, ASuspendedThreadRunsOnlyOnceResumed) {
    Started started;
    DWORD tid = 0;
    HANDLE h = CreateThread(nullptr, 0, note_start, &started, CREATE_SUSPENDED, &tid);
    ASSERT_NE(nullptr, h);
    EXPECT_NE(0u, tid);
    EXPECT_NE(GetCurrentThreadId(), tid);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(h, 50));
    EXPECT_EQ(0, started.runs.load());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), code);

    // ResumeThread returns the suspend count from before the call: 1 here, which drops to 0 and
    // lets the thread run.
    EXPECT_EQ(1u, ResumeThread(h));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(h, INFINITE));
    EXPECT_EQ(1, started.runs.load());
    EXPECT_EQ(tid, started.tid.load());
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(42u, code);
    EXPECT_EQ(0u, ResumeThread(h));  // no longer suspended
    EXPECT_TRUE(CloseHandle(h));

    // Cleared first so that a leftover error code cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(0xFFFFFFFFu, ResumeThread(h));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    EXPECT_EQ(static_cast<DWORD>(WAIT_FAILED), WaitForSingleObject(h, 0));
}

TEST_F(Threads, AThreadOutlivesItsHandle) {
    Started started;
    HANDLE h = CreateThread(nullptr, 0, note_start, &started, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(nullptr, h);
    HANDLE again = h;
    EXPECT_EQ(1u, ResumeThread(again));
    EXPECT_TRUE(CloseHandle(h));
    // With the handle closed there is nothing to wait on, so runs is polled, up to 500 times with
    // 2 ms sleeps.
    for (int i = 0; i < 500 && started.runs.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(1, started.runs.load());
}

struct Shared {
    CRITICAL_SECTION lock;
    long counter = 0;
    std::atomic<bool> held_elsewhere{false};
};

DWORD WINAPI count_up(LPVOID p) {
    auto* s = static_cast<Shared*>(p);
    for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&s->lock);
        EnterCriticalSection(&s->lock);  // entered again by its owner
        // Read and write are split so that a broken lock shows: if both threads read 7, both store
        // 8 and the total falls short of 40000.
        const long v = s->counter;
        s->counter = v + 1;
        LeaveCriticalSection(&s->lock);
        LeaveCriticalSection(&s->lock);
    }
    return 0;
}

DWORD WINAPI try_enter(LPVOID p) {
    auto* s = static_cast<Shared*>(p);
    // Written on success and refusal alike, so a second probe does not inherit the first one's
    // answer.
    s->held_elsewhere = TryEnterCriticalSection(&s->lock) == FALSE;
    return 0;
}

TEST_F(Threads, ACriticalSectionLetsOneThreadInAtATime) {
    Shared shared;
    InitializeCriticalSection(&shared.lock);
    HANDLE a = CreateThread(nullptr, 0, count_up, &shared, 0, nullptr);
    HANDLE b = CreateThread(nullptr, 0, count_up, &shared, 0, nullptr);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(a, INFINITE));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(b, INFINITE));
    EXPECT_EQ(40000, shared.counter);

    // Held here, it is refused to another thread; entered again here, it
    // stays held until left as often as entered.
    ASSERT_TRUE(TryEnterCriticalSection(&shared.lock));
    EnterCriticalSection(&shared.lock);
    // The probe needs another thread, since the owner would simply enter again. The lock is two
    // deep here, and one deep for the next probe.
    HANDLE c = CreateThread(nullptr, 0, try_enter, &shared, 0, nullptr);
    WaitForSingleObject(c, INFINITE);
    EXPECT_TRUE(shared.held_elsewhere.load());
    LeaveCriticalSection(&shared.lock);
    HANDLE d = CreateThread(nullptr, 0, try_enter, &shared, 0, nullptr);
    WaitForSingleObject(d, INFINITE);
    EXPECT_TRUE(shared.held_elsewhere.load());
    LeaveCriticalSection(&shared.lock);
    DeleteCriticalSection(&shared.lock);
    for (HANDLE h : {a, b, c, d}) CloseHandle(h);
}

}  // namespace
}  // namespace kvtest
