// Monitors: the displays that make up the virtual screen.
//
// The layout is one monitor, the primary screen (kvsub_set_screen), until a
// test sets another with kvsub_set_monitors (sim_control.hpp). The primary
// monitor stands at the origin of the virtual screen; the others are placed
// around it, without overlapping. Each has its monitor area and a work area
// (the area less the taskbar and docked bars). The virtual-screen metrics
// (SM_XVIRTUALSCREEN ... SM_CYVIRTUALSCREEN) give the box around all monitor
// areas, SM_CMONITORS their number, SM_CXSCREEN and SM_CYSCREEN the primary
// monitor's size. A monitor handle stays valid while the layout is in force.
#pragma once

#include "constants.hpp"
#include "types.hpp"

// What MonitorFromPoint/Rect/Window answer when nothing is found.
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002

// MONITORINFO.dwFlags.
#define MONITORINFOF_PRIMARY 0x00000001

// Characters in MONITORINFOEXW.szDevice.
#define CCHDEVICENAME 32

extern "C" {

// Calls proc once per monitor, primary first: with hdc NULL and clip NULL
// with the monitor's area (virtual-screen coordinates); with clip, only for
// the monitors the clip rectangle meets, with their common part; with a
// device context, for the monitors its visible area meets, with their common
// part in the context's coordinates. FALSE when proc stops the enumeration
// by answering FALSE.
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);

// cbSize must be sizeof(MONITORINFO) or sizeof(MONITORINFOEXW); the extended
// form also gets the display's device name ("\\.\DISPLAY1", ...).
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);

// The monitor that holds the point; the one sharing most of the rectangle
// with the given one (a rectangle without area counts as its top-left
// point); the one of the window's rectangle (its restored rectangle while
// it is minimized). When there is none, `flags` decides: NULL, the primary
// monitor, or the nearest monitor. An invalid window handle sets
// ERROR_INVALID_WINDOW_HANDLE and gives NULL, or the primary monitor unless
// flags is MONITOR_DEFAULTTONULL.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);

}  // extern "C"
