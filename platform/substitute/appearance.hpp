// How a window looks beyond its frame: the attributes of a layered window,
// and icons loaded from ".ico" files for WM_SETICON.
#pragma once

#include "types.hpp"

// SetLayeredWindowAttributes flags.
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002

// LoadImageW: the kinds of image, and how to load one.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_LOADFROMFILE 0x00000010
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

// An icon handle that names no icon.
#define ERROR_INVALID_ICON_HANDLE 1414L

extern "C" {

// The colour key, opacity and LWA_ flags of a window with WS_EX_LAYERED
// (child windows too). FALSE (ERROR_INVALID_PARAMETER) for a window without
// the style. The attributes last while the window keeps the style: a window
// that loses WS_EX_LAYERED has none when it gets the style again.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
// FALSE until SetLayeredWindowAttributes gave the window its attributes;
// each pointer may be NULL.
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// Only icons from files are modelled: IMAGE_ICON with LR_LOADFROMFILE
// (instance NULL, name a path with "\" or "/"). The file is an icon
// directory — a 6-byte header (0, type 1 or 2, image count of at least 1)
// and a 16-byte entry per image giving its width, height (0 for 256) and
// where its bytes lie — followed by the images, each a PNG file or a
// bitmap header with its pixels. A file whose header or directory is cut
// short, or with an entry whose bytes lie outside the file, is refused
// (NULL, ERROR_INVALID_PARAMETER); so is a chosen image that is neither
// PNG nor a bitmap. The image chosen is the one nearest the size asked for
// (cx by cy, or SM_CXICON by SM_CYICON with LR_DEFAULTSIZE, or its own size
// for 0); the icon has that size. A missing file answers NULL with
// ERROR_FILE_NOT_FOUND; any other kind of image or way of loading NULL with
// ERROR_INVALID_PARAMETER.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// FALSE (ERROR_INVALID_ICON_HANDLE) for a handle that names no icon.
BOOL DestroyIcon(HICON icon);

}  // extern "C"
