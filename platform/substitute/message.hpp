// Sent and posted messages and the message loop.
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks like Win32 only as long as something can still arrive: when the
// queue is empty it advances the virtual clock to the next timer of the
// thread; with no timer left it answers -1 (ERROR_TIMEOUT) instead of
// waiting forever.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
DWORD GetMessageTime(void);

}  // extern "C"
