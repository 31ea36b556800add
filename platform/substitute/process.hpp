// Processes, threads, modules, handles and the per-thread last error.
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

DWORD GetLastError(void);
void SetLastError(DWORD error);

// The real process id (getpid) and the real kernel thread id (gettid),
// unless the driver is acting as a simulated process or thread.
DWORD GetCurrentProcessId(void);
DWORD GetCurrentThreadId(void);
HANDLE GetCurrentProcess(void);
HANDLE GetCurrentThread(void);
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
BOOL CloseHandle(HANDLE handle);
HMODULE GetModuleHandleW(LPCWSTR moduleName);

}  // extern "C"
