// Controls of the Win32 substitute that real Win32 has no counterpart for:
// the virtual clock, simulated processes and threads, acting as one of them,
// and the screen. Used by the KavroSim driver and by native tests; the
// extension itself never includes this header.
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

// Makes the calling real thread act as a thread of a process: until the
// matching pop, GetCurrentProcessId/GetCurrentThreadId answer it, new windows
// and timers belong to it and its queue is the one served. threadId 0 means
// the process's primary thread. Pushes nest. FALSE when the thread does not
// belong to the process.
BOOL kvsub_push_identity(DWORD processId, DWORD threadId);
BOOL kvsub_pop_identity(void);

// Primary screen size; the work area becomes the screen less a 40-pixel
// taskbar at the bottom. The default is 1920x1080 with work area
// (0, 0, 1920, 1040).
void kvsub_set_screen(int width, int height);
// Work area in screen coordinates; FALSE if it is empty or leaves the screen.
BOOL kvsub_set_work_area(const RECT* area);
void kvsub_get_work_area(RECT* area);

}  // extern "C"
