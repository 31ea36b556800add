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

// ---- Controls of the substitute (no counterpart in Win32) ----

// The id the next new thread timer is given, if it is free (otherwise the
// next free one below it): thread timer ids count down from 0x7FFF, and an
// id is given again once its timer is killed. Lets a test make SetTimer
// hand out an id it gave before. FALSE for 0 or an id above 0x7FFF.
BOOL kvsub_set_next_thread_timer_id(UINT_PTR id);

}  // extern "C"
