// Threads on pthreads, and critical sections on a futex.
#include "threads.hpp"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>

#include "state.hpp"

using namespace kv::sub;

namespace {

// Runs each created thread as a detached pthread whose state is shared, through shared_ptr, by the
// thread itself and its kernel object. CreateThread waits until thread_main has published its id;
// thread_main then waits out any suspension, runs the start routine and records the exit code.
// Resuming, waiting and reading the exit code all go through thread_of, then use the state's own
// mutex and condition variable. Critical sections are separate: LockCount is the futex word, and
// OwningThread and RecursionCount let the owner enter again.
constexpr DWORD kThreadAllAccess = 0x001FFFFF;

// What a thread shares with its handles.
struct NativeThread {
    std::mutex m;
    std::condition_variable changed;
    LPTHREAD_START_ROUTINE start = nullptr;
    LPVOID parameter = nullptr;
    DWORD tid = 0;  // set by the thread before anything else
    // CreateThread sets this to 0 or 1 and ResumeThread only lowers it; the start routine runs
    // once it is 0.
    DWORD suspended = 0;
    bool done = false;
    DWORD exit_code = STILL_ACTIVE;
};

void* thread_main(void* arg) {
    // The thread's own reference: the state outlives every handle of it.
    std::shared_ptr<NativeThread> t(*static_cast<std::shared_ptr<NativeThread>*>(arg));
    {
        std::unique_lock<std::mutex> lk(t->m);
        // The id is published before the suspension wait, so CreateThread can return even for a
        // thread created suspended.
        t->tid = real_thread_id();
        t->changed.notify_all();
        t->changed.wait(lk, [&] { return t->suspended == 0; });
    }
    // Runs without the mutex, so others can query or wait on the thread meanwhile.
    const DWORD code = t->start(t->parameter);
    std::lock_guard<std::mutex> lk(t->m);
    // The flag and the exit code change under one lock, so a waiter that sees done also finds the
    // final code.
    t->done = true;
    t->exit_code = code;
    t->changed.notify_all();
    return nullptr;
}

// The state lock covers only the lookup. The returned reference keeps the thread's state alive if
// the handle is closed while a caller is still waiting on it.
std::shared_ptr<NativeThread> thread_of(HANDLE h) {
    Lock lk(st().m);
    const auto* k = st().handles.get<KernelObject>(hv(h), HandleKind::Thread);
    if (!k || !k->thread) {
        set_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<NativeThread>(k->thread);
}

// ---- The futex of a critical section: its LockCount.

long futex(LONG* word, int op, LONG value) {
    // No timeout is passed. A wait can also return without a wake, when the word no longer equals
    // value or a signal arrives, so the caller must check the word again.
    return syscall(SYS_futex, reinterpret_cast<int*>(word), op, value, nullptr, nullptr, 0);
}

HANDLE as_owner(DWORD tid) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(tid)); }

// Other threads store only their own id or 0 here, so a racing change cannot look like the
// caller's ownership.
bool owned_by_caller(LPCRITICAL_SECTION cs, DWORD me) {
    return __atomic_load_n(&cs->OwningThread, __ATOMIC_ACQUIRE) == as_owner(me);
}

// Call only after winning LockCount; RecursionCount is a plain field that the lock itself
// protects.
void take(LPCRITICAL_SECTION cs, DWORD me) {
    __atomic_store_n(&cs->OwningThread, as_owner(me), __ATOMIC_RELEASE);
    cs->RecursionCount = 1;
}

}  // namespace

extern "C" HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                               LPVOID parameter, DWORD flags, LPDWORD threadId) {
    return entry(nullptr, [&]() -> HANDLE {
        if (!start || (flags & ~static_cast<DWORD>(CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION)) != 0) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto t = std::make_shared<NativeThread>();
        t->start = start;
        t->parameter = parameter;
        t->suspended = (flags & CREATE_SUSPENDED) ? 1 : 0;
        auto k = std::make_shared<KernelObject>();
        k->pid = current_identity().pid;
        k->access = kThreadAllAccess;
        k->thread = t;
        auto arg = std::make_unique<std::shared_ptr<NativeThread>>(t);
        uint64_t handle;
        {
            // The handle is made before the thread, so running out of handles leaves no thread to
            // undo; if pthread_create fails, the handle is removed again.
            Lock lk(st().m);
            handle = st().handles.add(HandleKind::Thread, k);
        }
        if (!handle) {
            set_error(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        // pthreads rejects sizes below PTHREAD_STACK_MIN, so small requests are raised to it; 0
        // keeps the default size.
        if (stackSize) pthread_attr_setstacksize(&attr, std::max<SIZE_T>(stackSize, PTHREAD_STACK_MIN));
        pthread_t native;
        const int failed = pthread_create(&native, &attr, thread_main, arg.get());
        pthread_attr_destroy(&attr);
        if (failed) {
            Lock lk(st().m);
            st().handles.remove(handle);
            set_error(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        pthread_detach(native);
        {
            std::unique_lock<std::mutex> lk(t->m);
            // arg must stay alive until thread_main has copied the reference it points to. That
            // copy comes before tid is set, so a nonzero tid shows that arg can go.
            t->changed.wait(lk, [&] { return t->tid != 0; });
        }
        arg.reset();  // the thread holds its own reference now
        {
            Lock lk(st().m);
            k->tid = t->tid;
        }
        if (threadId) *threadId = t->tid;
        return as_handle<HANDLE>(handle);
    });
}

extern "C" DWORD ResumeThread(HANDLE thread) {
    return entry(0xFFFFFFFF, [&]() -> DWORD {
        auto t = thread_of(thread);
        if (!t) return 0xFFFFFFFF;
        std::lock_guard<std::mutex> lk(t->m);
        const DWORD previous = t->suspended;
        // Only the step from 1 to 0 wakes the thread. Resuming a running thread returns 0 and
        // changes nothing.
        if (previous > 0 && --t->suspended == 0) t->changed.notify_all();
        return previous;
    });
}

extern "C" DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    return entry(WAIT_FAILED, [&]() -> DWORD {
        auto t = thread_of(handle);
        if (!t) return WAIT_FAILED;
        std::unique_lock<std::mutex> lk(t->m);
        // INFINITE needs its own branch: as a plain number of milliseconds it would time out after
        // about 49.7 days.
        if (ms == INFINITE) {
            t->changed.wait(lk, [&] { return t->done; });
            return WAIT_OBJECT_0;
        }
        // With ms 0 this only polls: the predicate is checked and the answer comes at once.
        return t->changed.wait_for(lk, std::chrono::milliseconds(ms), [&] { return t->done; }) ? WAIT_OBJECT_0
                                                                                                 : WAIT_TIMEOUT;
    });
}

extern "C" BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    return entry(FALSE, [&]() -> BOOL {
        auto t = thread_of(thread);
        if (!t) return FALSE;
        std::lock_guard<std::mutex> lk(t->m);
        if (exitCode) *exitCode = t->exit_code;
        return TRUE;
    });
}

// ---- Critical sections: nothing here allocates or throws.

extern "C" void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    *section = CRITICAL_SECTION{};
}

extern "C" void EnterCriticalSection(LPCRITICAL_SECTION section) {
    const DWORD me = real_thread_id();
    if (owned_by_caller(section, me)) {
        ++section->RecursionCount;
        return;
    }
    LONG* word = &section->LockCount;
    LONG c = 0;
    // The free case needs no system call: 0 becomes 1. On failure, c receives the value found.
    if (!__atomic_compare_exchange_n(word, &c, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED)) {
        // Storing 2 announces a waiter, and getting 0 back means the lock was free and is now
        // ours. Example: A holds it at 1; B swaps in 2, reads 1 and sleeps; A leaves, reads 2 and
        // wakes B; B swaps in 2 again, reads 0 and owns it. The word stays 2 because others may
        // still sleep.
        if (c != 2) c = __atomic_exchange_n(word, 2, __ATOMIC_ACQUIRE);
        while (c != 0) {
            futex(word, FUTEX_WAIT_PRIVATE, 2);
            c = __atomic_exchange_n(word, 2, __ATOMIC_ACQUIRE);
        }
    }
    take(section, me);
}

extern "C" BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    const DWORD me = real_thread_id();
    if (owned_by_caller(section, me)) {
        ++section->RecursionCount;
        return TRUE;
    }
    LONG c = 0;
    if (!__atomic_compare_exchange_n(&section->LockCount, &c, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
        return FALSE;
    take(section, me);
    return TRUE;
}

extern "C" void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    if (--section->RecursionCount > 0) return;
    // The owner is cleared before LockCount is released; afterwards, the store could erase the
    // next owner's id.
    __atomic_store_n(&section->OwningThread, as_owner(0), __ATOMIC_RELEASE);
    // Only a 2 calls for a wake, and one waiter is enough, since it puts the 2 back for the rest.
    if (__atomic_exchange_n(&section->LockCount, 0, __ATOMIC_RELEASE) == 2)
        futex(&section->LockCount, FUTEX_WAKE_PRIVATE, 1);
}

extern "C" void DeleteCriticalSection(LPCRITICAL_SECTION section) { *section = CRITICAL_SECTION{}; }
