// Threads and critical sections (kernel32), on real native threads.
//
// A thread made with CreateThread is a real thread of this process: its
// GetCurrentThreadId is its own kernel thread id, and what it does with
// windows and messages it does as itself. Waiting is in real time; the
// virtual clock of the message loop does not move for it.
#pragma once

#include "types.hpp"

#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define STILL_ACTIVE 0x00000103L

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

// The fields are the lock's own; callers only pass its address. Here the
// lock is LockCount (0 free, 1 held, 2 held with waiters), the owner's
// thread id is OwningThread and RecursionCount counts its entries.
typedef struct _RTL_CRITICAL_SECTION {
    void* DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;
    ULONG_PTR SpinCount;
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

static_assert(sizeof(SECURITY_ATTRIBUTES) == 24 && offsetof(SECURITY_ATTRIBUTES, lpSecurityDescriptor) == 8 &&
                  offsetof(SECURITY_ATTRIBUTES, bInheritHandle) == 16,
              "SECURITY_ATTRIBUTES");
static_assert(sizeof(CRITICAL_SECTION) == 40 && offsetof(CRITICAL_SECTION, LockCount) == 8 &&
                  offsetof(CRITICAL_SECTION, RecursionCount) == 12 &&
                  offsetof(CRITICAL_SECTION, OwningThread) == 16 &&
                  offsetof(CRITICAL_SECTION, LockSemaphore) == 24 && offsetof(CRITICAL_SECTION, SpinCount) == 32,
              "CRITICAL_SECTION");

extern "C" {

// Starts start(parameter) on a new thread (flags: 0 or CREATE_SUSPENDED,
// with STACK_SIZE_PARAM_IS_A_RESERVATION allowed); the thread id is known
// when it returns. The handle is signalled when the thread ends and keeps
// its exit code; CloseHandle releases the handle, not the thread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);
// The previous suspend count (1: it was suspended and now runs); 0xFFFFFFFF
// with ERROR_INVALID_HANDLE for what is no thread handle.
DWORD ResumeThread(HANDLE thread);
// Thread handles: WAIT_OBJECT_0 once the thread has ended, WAIT_TIMEOUT when
// it has not within ms milliseconds (INFINITE: no limit); WAIT_FAILED with
// ERROR_INVALID_HANDLE for other handles.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
// STILL_ACTIVE while the thread runs, then its start function's answer.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// Recursive: the owner may enter again and leaves once per entry.
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

}  // extern "C"
