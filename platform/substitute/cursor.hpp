// The mouse cursor: the rectangle it is confined to, whether it is shown,
// and what GetCursorInfo reports. Its position and the window under it are
// in mouse.hpp.
#pragma once

#include "types.hpp"

// CURSORINFO.flags.
#define CURSOR_SHOWING 0x00000001
#define CURSOR_SUPPRESSED 0x00000002

typedef struct tagCURSORINFO {
    DWORD cbSize;
    DWORD flags;
    HCURSOR hCursor;
    POINT ptScreenPos;
} CURSORINFO, *PCURSORINFO, *LPCURSORINFO;

static_assert(sizeof(CURSORINFO) == 24 && offsetof(CURSORINFO, flags) == 4 && offsetof(CURSORINFO, hCursor) == 8 &&
                  offsetof(CURSORINFO, ptScreenPos) == 16,
              "CURSORINFO");

extern "C" {

// Confines the cursor to the rectangle, as far as it lies on the virtual
// screen, and moves the cursor into it; NULL frees it. A rectangle whose
// right edge lies left of its left edge, or its bottom above its top, is
// refused (FALSE, ERROR_INVALID_PARAMETER) and the old one kept. The cursor
// can reach the left and top edges of the rectangle, not the right and
// bottom ones (a rectangle without width or height holds it at its corner).
BOOL ClipCursor(const RECT* rect);
// The rectangle the cursor is confined to; the virtual screen when free.
BOOL GetClipCursor(LPRECT rect);
// Adds 1 (show) or -1 to the display counter and answers the new value; the
// cursor shows while the counter is 0 or more. It starts at 0, as with a
// mouse installed.
int ShowCursor(BOOL show);
// cbSize must be sizeof(CURSORINFO). flags is CURSOR_SHOWING while the
// cursor shows, else 0; hCursor is NULL (the substitute draws no cursor).
BOOL GetCursorInfo(PCURSORINFO info);

}  // extern "C"
