// The caret: the text cursor of a thread, owned by one of its windows.
// As Win32 does, the substitute keeps one caret per thread; creating one
// replaces the thread's old caret, and a caret goes with its window.
#pragma once

#include "types.hpp"

extern "C" {

// A caret of width x height pixels (the bitmap is not drawn) for a window of
// the calling thread, at (0, 0) of its client area. FALSE for a NULL or
// invalid window, or a window of another thread.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
// Removes the thread's caret; TRUE also when there is none.
BOOL DestroyCaret(void);
// Moves the caret within its window's client area; TRUE also without a
// caret (nothing moves).
BOOL SetCaretPos(int x, int y);
// The caret's position in its window's client coordinates; (0, 0), and
// TRUE all the same, when the thread has no caret (GetGUIThreadInfo tells
// whether it has one).
BOOL GetCaretPos(LPPOINT point);

// The windows that take a thread's input (0: the calling thread): the active
// window, the focus, the capture, the caret's window and the caret's
// rectangle in that window's client coordinates. No menu or move/size loop
// is reported, and flags are 0. FALSE (ERROR_INVALID_PARAMETER) unless
// cbSize is sizeof(GUITHREADINFO), and for a thread that does not exist.
BOOL GetGUIThreadInfo(DWORD threadId, LPGUITHREADINFO info);

}  // extern "C"
