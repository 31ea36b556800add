// gdi32: device contexts, brushes, and the pixels windows show.
//
// Every window has a pixel surface that covers its whole window rectangle,
// non-client area included (surface.hpp tells how it is kept). A device
// context draws into one: GetDC into the window's client area (coordinates
// from the client area's top-left corner, drawing clipped to it), GetWindowDC
// into the whole window (coordinates from the window's top-left corner), and
// GetDC(NULL) or GetWindowDC(NULL) into the screen's. What is drawn can be
// read back with GetPixel. The substitute paints nothing on its own: a
// surface starts black and keeps what was drawn into it.
#pragma once

#include "constants.hpp"
#include "types.hpp"

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

// What GetPixel answers for a point outside the drawing area.
#define CLR_INVALID 0xFFFFFFFF

// System colours (GetSysColor); a brush argument may also be COLOR_ + 1,
// which paints with that colour.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

extern "C" {

// A device context of the window's client area, of the whole window, or
// (hwnd NULL) of the screen; NULL for a window that does not exist. A
// context obtained while the window or one of its ancestors is locked
// (LockWindowUpdate) has an empty visible area: it draws nothing.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// 1 when the context was released, 0 when it is no window or screen
// context; afterwards the handle is invalid.
int ReleaseDC(HWND hwnd, HDC hdc);

HBRUSH CreateSolidBrush(COLORREF color);
// Fills left/top inclusive, right/bottom exclusive, clipped to the
// context's visible area. Nonzero on success, also when nothing was inside.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL DeleteObject(HGDIOBJ object);

// CLR_INVALID outside the context's visible area.
COLORREF GetPixel(HDC hdc, int x, int y);
// Answers the colour set, or CLR_INVALID when the point is outside.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// The colours of the default Windows 10 theme; 0 for an unknown index.
DWORD GetSysColor(int index);

// How many GDI objects (device contexts, brushes, bitmaps) a process holds;
// only the calling process is known (0 for any other), and only
// GR_GDIOBJECTS is counted.
#define GR_GDIOBJECTS 0
DWORD GetGuiResources(HANDLE process, DWORD flags);

}  // extern "C"
