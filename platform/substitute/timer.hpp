// Timers and the tick count. Time is virtual: it starts at a fixed value and
// moves only when the message loop is run (see sim_control.hpp).
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR idEvent);
DWORD GetTickCount(void);
ULONGLONG GetTickCount64(void);

}  // extern "C"
