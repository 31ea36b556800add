// Controls of the Win32 substitute that real Win32 has no counterpart for:
// the virtual clock, simulated processes and threads, acting as one of them,
// the screen, and what the user does with the mouse and in modal loops. Used
// by the KavroSim driver and by native tests; the extension itself never
// includes this header.
#pragma once

#include "types.hpp"

extern "C" {

// Milliseconds on the virtual clock (what GetTickCount64 answers). It starts
// at 1,000,000 and moves only through kvsub_pump and an idle GetMessageW.
ULONGLONG kvsub_clock(void);

// Moves the virtual clock forward without running anything: due timers and
// posted messages wait for the next message loop.
void kvsub_advance(DWORD ms);

// Runs the message loop of the calling thread, and serves the queues of the
// simulated threads, for `ms` virtual milliseconds: posted messages are
// dispatched, timers fall due in time order (the clock is set to each due
// time in turn) and their WM_TIMER messages are dispatched. A WM_QUIT taken
// from a queue is dropped. Answers the number of messages dispatched.
// A loop that keeps posting to itself stops after 1,000,000 dispatches.
// -1 (last error ERROR_NOT_ENOUGH_MEMORY) when the substitute runs out of
// memory. Like every entry point, it lets an exception thrown by the
// application's own procedures pass through to its caller.
int kvsub_pump(DWORD ms);

// A simulated process with its executable path and a first (primary) thread.
// Process and thread ids come from 0x00800000 upwards in steps of 4, beyond
// any real Linux pid. Answers the process id, or 0 for a NULL/empty path.
DWORD kvsub_create_process(LPCWSTR exePath);
// A further simulated thread of a simulated process or of this real process.
// Answers the thread id, or 0 when the process is unknown.
DWORD kvsub_create_thread(DWORD processId);
// The first thread of a simulated process (0 when unknown). For the real
// process: the thread that first called into the substitute.
DWORD kvsub_primary_thread(DWORD processId);
// Path of a process's executable, as GetModuleFileName would give it;
// answers the length copied (NUL excluded), 0 when the pid is unknown.
DWORD kvsub_process_path(DWORD processId, LPWSTR buffer, DWORD size);

// The rights OpenProcess refuses for a process from now on (0: none), as
// for a process of another user or a protected one; FALSE for an unknown
// pid. The system process that owns the desktop refuses reading from the
// start.
BOOL kvsub_deny_process_access(DWORD processId, DWORD rights);

// Makes the calling real thread act as a thread of a process: until the
// matching pop, GetCurrentProcessId/GetCurrentThreadId answer it, new windows
// and timers belong to it and its queue is the one served. threadId 0 means
// the process's primary thread. Pushes nest. FALSE when the thread does not
// belong to the process.
BOOL kvsub_push_identity(DWORD processId, DWORD threadId);
BOOL kvsub_pop_identity(void);

// Primary screen size; the work area becomes the screen less a 40-pixel
// taskbar at the bottom, and the primary screen becomes the only monitor.
// The default is 1920x1080 with work area (0, 0, 1920, 1040).
void kvsub_set_screen(int width, int height);
// Work area in screen coordinates; FALSE if it is empty or leaves the screen.
BOOL kvsub_set_work_area(const RECT* area);
void kvsub_get_work_area(RECT* area);

// ---------------------------------------------------------------- the user's mouse

// The user moves the mouse, presses or releases buttons, or turns a wheel,
// with the pointer at (x, y), screen pixels — one mouse input record, as
// SendInput takes it on Windows. `flags` are MOUSEEVENTF_ bits; MOVE,
// ABSOLUTE, VIRTUALDESK and MOVE_NOCOALESCE are accepted and change nothing,
// as the position is always absolute. `data` is the wheel's turn for WHEEL
// and HWHEEL (a multiple of WHEEL_DELTA; positive: away from the user, or to
// the right) and XBUTTON1 or XBUTTON2 for XDOWN and XUP.
//
// What happens, in this order:
//   1. The pointer moves to (x, y), kept within the screen. If it moved, the
//      window under it hears WM_MOUSEMOVE, and a window tracked with
//      TrackMouseEvent(TME_LEAVE) that the pointer is no longer over (its
//      client area, not one of its children) hears WM_MOUSELEAVE.
//   2. Buttons: left down, left up, right down, right up, middle down,
//      middle up, then the extra button. A press on a window other than the
//      active one first sends it WM_MOUSEACTIVATE and activates its top-level
//      window (WA_CLICKACTIVE) unless the answer says otherwise; an ...EAT
//      answer swallows the press. A second press of the same button on the
//      same window within GetDoubleClickTime() and SM_CXDOUBLECLK x
//      SM_CYDOUBLECLK of the first is a WM_xBUTTONDBLCLK when the window's
//      class has CS_DBLCLKS.
//   3. The wheel: WM_MOUSEWHEEL or WM_MOUSEHWHEEL to the focus window of the
//      foreground thread (or its active window), lParam in screen coordinates.
// Button and move messages go to the window that holds the mouse capture, if
// any, else to the window under the pointer when the pointer is over its
// client area (over a frame or a caption nothing is sent: the non-client
// messages are not modelled, nor WM_NCHITTEST and WM_SETCURSOR). They carry
// client coordinates and the MK_ bits of the buttons held after the event
// (MK_SHIFT and MK_CONTROL never: there is no keyboard state yet).
// The messages are queued to the window's thread behind its posted messages
// and reach the window when the loop runs (kvsub_pump); consecutive moves to
// one window are merged, as in Win32. Answers 1, or 0 (ERROR_INVALID_PARAMETER)
// for unknown flags, more than one of WHEEL, HWHEEL, XDOWN and XUP, or an
// extra button that is neither XBUTTON1 nor XBUTTON2.
UINT kvsub_mouse_input(DWORD flags, int x, int y, DWORD data);

// ---------------------------------------------------------------- modal loops

// The user moves (edge 0) or sizes (edge WMSZ_LEFT .. WMSZ_BOTTOMRIGHT) a
// window with the mouse through `count` steps; each step is the window
// rectangle, in screen coordinates, that the pointer would give (for sizing
// it is first kept within the window's tracking sizes by moving the dragged
// edges). The window is sent WM_SYSCOMMAND(SC_MOVE | HTCAPTION or
// SC_SIZE | edge, lParam = pointer position); when its procedure passes that
// on, DefWindowProcW runs the modal loop:
//   WM_GETMINMAXINFO, the window takes the mouse capture (WM_CAPTURECHANGED
//   to a window that had it), WM_ENTERSIZEMOVE; for each step WM_MOVING
//   (wParam 0) or WM_SIZING (wParam edge) with a RECT* the procedure may
//   edit, then the window is put where the edited rectangle says, as
//   SetWindowPos puts it (WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE, WM_SIZE);
//   the capture is let go (WM_CAPTURECHANGED, lParam 0), WM_EXITSIZEMOVE.
// Answers TRUE when the loop ran; FALSE with last error 0 when the window
// handled WM_SYSCOMMAND itself, FALSE with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_PARAMETER (edge above 8, path NULL with count > 0) otherwise.
BOOL kvsub_drag_window(HWND hwnd, const RECT* path, UINT count, UINT edge);

// The user clicks the window's menu bar and picks `command` from it (an item
// id anywhere in the bar's popups), or, with 0, leaves the menu without
// picking anything. The window is sent WM_SYSCOMMAND(SC_MOUSEMENU, lParam a
// point on the menu bar); when its procedure passes that on, DefWindowProcW
// runs the menu loop:
//   WM_ENTERMENULOOP(FALSE), the window takes the mouse capture, WM_INITMENU
//   (the bar); for each popup on the way to the item WM_MENUSELECT (its
//   position, MF_POPUP | MF_HILITE | MF_MOUSESELECT; the menu it is in) and
//   WM_INITMENUPOPUP (the popup, its position); WM_MENUSELECT for the item
//   (its id, MF_HILITE | MF_MOUSESELECT and its grayed/checked state); the
//   capture is let go (WM_CAPTURECHANGED); WM_UNINITMENUPOPUP for each popup,
//   innermost first; WM_MENUSELECT(0xFFFF0000, 0) as the menu closes;
//   WM_EXITMENULOOP(FALSE). Then WM_COMMAND(id, 0) is posted, unless the
//   item was grayed when it was picked (a WM_INITMENUPOPUP handler may gray
//   it). A WM_SYSCOMMAND(SC_KEYMENU or SC_MOUSEMENU) that did not come from
//   here runs the loop with nothing picked.
// Answers TRUE when the loop ran; FALSE with last error 0 when the window
// handled WM_SYSCOMMAND itself; FALSE with ERROR_INVALID_WINDOW_HANDLE,
// ERROR_INVALID_MENU_HANDLE (no menu bar) or ERROR_MENU_ITEM_NOT_FOUND (no
// such command in it) before anything is sent.
BOOL kvsub_menu_loop(HWND hwnd, UINT command);

// ---------------------------------------------------------------- monitors

// A monitor of a layout: its area and its work area, virtual-screen coordinates.
typedef struct KVSUB_MONITOR {
    RECT area;
    RECT work;
} KVSUB_MONITOR;

// Sets the monitor layout (monitor.hpp). The first monitor is the primary
// one and must stand at the origin; it becomes the primary screen and its
// work area the work area (kvsub_set_screen, kvsub_set_work_area). Every
// area must be non-empty, each work area non-empty and within its area, and
// no two areas may overlap; otherwise FALSE (ERROR_INVALID_PARAMETER) and the
// layout stays as it was. Monitor handles of the layout before become invalid,
// except the primary one's.
BOOL kvsub_set_monitors(UINT count, const KVSUB_MONITOR* monitors);

}  // extern "C"
