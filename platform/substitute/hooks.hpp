// Hooks: the thread keyboard hook (WH_KEYBOARD), called as a thread takes a
// key message from its queue, and the low-level keyboard hook
// (WH_KEYBOARD_LL), called for every keystroke of the desktop, as the thread
// that installed it. Other kinds are not modelled (NULL,
// ERROR_INVALID_HOOK_FILTER).
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

// WH_KEYBOARD for one thread (threadId), or for every thread with threadId 0
// (then a module handle is needed: ERROR_HOOK_NEEDS_HMOD); WH_KEYBOARD_LL
// with threadId 0 only (ERROR_INVALID_PARAMETER otherwise). The newest hook
// of a chain is called first; a thread's own hooks come before the global ones.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook of the chain being run; 0 past its end. The hook
// argument is ignored, as in Win32.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

}  // extern "C"
