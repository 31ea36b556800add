// Windows: classes, creation and destruction, window data, the window tree,
// position and size, visibility, activation and focus.
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

// Classes.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
// The handle, class and window functions all take or return plain handles; a caller that keeps an
// HWND across calls can test it with IsWindow before using it again.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE hInstance);
BOOL GetClassInfoExW(HINSTANCE hInstance, LPCWSTR className, WNDCLASSEXW* wc);
int GetClassNameW(HWND hwnd, LPWSTR className, int maxCount);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR newValue);
DWORD GetClassLongW(HWND hwnd, int index);
DWORD SetClassLongW(HWND hwnd, int index, LONG newValue);

// Lifetime.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the children and the owned windows of the calling thread as well. Fails with
// ERROR_ACCESS_DENIED for the desktop, the message root and a window of another thread, and
// returns FALSE for a window whose destruction has already begun.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A null prevProc gives 0 and nothing is called. The handle goes to prevProc as it is, without a
// lookup.
LRESULT CallWindowProcW(WNDPROC prevProc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Window data.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
// Returns the previous value, or 0 on failure, so a result of 0 alone does not tell a failed call
// from a field that held 0.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR newValue);
LONG GetWindowLongW(HWND hwnd, int index);
// Touches 4 bytes of the extra window memory where the Ptr variant touches 8, and refuses
// GWLP_WNDPROC with ERROR_INVALID_INDEX.
LONG SetWindowLongW(HWND hwnd, int index, LONG newValue);
// Answers as IsWindow does: a live window counts as Unicode, a dead handle does not.
BOOL IsWindowUnicode(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// maxCount includes the terminating NUL, so a buffer of 8 units holds at most 7 units of text. A
// window of the calling process is asked with WM_GETTEXT, so its procedure can supply other text
// than the stored caption, which InternalGetWindowText reads.
int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount);
// For a window of the calling process this is the answer to WM_GETTEXTLENGTH, for one of another
// process the length of the stored caption.
int GetWindowTextLengthW(HWND hwnd);
// Reads the caption without sending a message.
int InternalGetWindowText(HWND hwnd, LPWSTR text, int maxCount);

// The tree.
HWND GetDesktopWindow(void);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// Rectangles and coordinates.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
int GetSystemMetrics(int index);

// Position, size and state.
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
BOOL BringWindowToTop(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);

// Activation and focus.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow(void);
HWND GetForegroundWindow(void);
BOOL SetForegroundWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus(void);

// Painting (painting.cpp): no update regions are kept; RedrawWindow with
// RDW_INVALIDATE | RDW_UPDATENOW sends the painting messages at once. What
// is drawn goes into the windows' pixel surfaces (gdi.hpp).
BOOL UpdateWindow(HWND hwnd);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL RedrawWindow(HWND hwnd, const RECT* update, void* region, UINT flags);
BOOL LockWindowUpdate(HWND hwnd);

}  // extern "C"
