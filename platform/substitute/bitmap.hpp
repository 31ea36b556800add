// gdi32: memory device contexts and bitmaps, and copying pixels between
// contexts (BitBlt). Bitmaps are surfaces of their own (surface.hpp), 32
// bits a pixel whatever context they are made compatible with.
#pragma once

#include "types.hpp"

// Raster operation of BitBlt: the source copied as it is.
#define SRCCOPY 0x00CC0020
// Screen captures include layered windows (accepted, no further effect).
#define CAPTUREBLT 0x40000000

struct HPALETTE__ {
    int unused;
};
typedef struct HPALETTE__* HPALETTE;

extern "C" {

// A memory context with a 1×1 bitmap of its own selected; hdc may be NULL
// (the screen) or any context. NULL for a handle that is no context.
HDC CreateCompatibleDC(HDC hdc);
// A bitmap of cx × cy black pixels (1 × 1 when either is 0); NULL with
// ERROR_INVALID_PARAMETER for no context, a negative size, or one too large
// to hold.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// Selects a bitmap into a memory context and answers the one selected
// before; NULL for what is no memory context or no bitmap, or for a bitmap
// selected into another context.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Copies cx × cy pixels from (sx, sy) of src to (x, y) of dst (SRCCOPY,
// optionally with CAPTUREBLT); only pixels visible in both contexts are
// copied. FALSE for a context that is no context (or whose window is gone)
// and for any other raster operation.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop);
// Frees a memory context; its selected bitmap stays.
BOOL DeleteDC(HDC hdc);

}  // extern "C"

namespace kv::sub {

// The pixels of a bitmap, for GDI+ (lock held): false for a handle that is
// no bitmap. The surface's pixels are 0x00RRGGBB, rows from the top.
bool bitmap_pixels(HBITMAP bitmap, int* width, int* height, const unsigned** pixels);

}  // namespace kv::sub
