// The mouse: the pointer, capture, leave tracking and the double-click time.
// The user's mouse is simulated with kvsub_mouse_input (sim_control.hpp).
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

BOOL GetCursorPos(LPPOINT point);
// Moves the pointer like the user does: the window under it hears WM_MOUSEMOVE.
BOOL SetCursorPos(int x, int y);
HWND WindowFromPoint(POINT point);
HWND SetCapture(HWND hwnd);
HWND GetCapture(void);
BOOL ReleaseCapture(void);
// TME_LEAVE, TME_CANCEL and TME_QUERY; hover and non-client tracking are not
// modelled (FALSE, ERROR_INVALID_FLAGS).
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
UINT GetDoubleClickTime(void);

}  // extern "C"
