// Win32 types and structures with their 64-bit Windows sizes and layouts.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// Supplies the Win32 scalar, handle, callback and structure types with the sizes they have on
// 64-bit Windows, whatever the compiler's own width for long or wchar_t. The scalars come first,
// and the handles, callbacks and structures are built from them, so changing one scalar moves
// fields in many structures. No packing is requested, so the offsets come from natural alignment,
// and the static_asserts after each group of structures stop the build when a layout drifts. A new
// structure needs its fields in Windows order and an assertion of its own.
typedef int BOOL;
typedef int INT;
typedef unsigned int UINT;
// Not long, which has 64 bits on 64-bit Linux and macOS: RECT would then grow from 16 to 32 bytes.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
// wchar_t has 32 bits on Linux and macOS. With char16_t, u"..." literals convert to LPCWSTR and
// one element is one UTF-16 code unit, so a character above U+FFFF takes two.
typedef char16_t WCHAR;
typedef uint16_t ATOM;
typedef DWORD COLORREF;
// Signed, so a failure code, which has its top bit set, tests as less than zero.
typedef LONG HRESULT;
typedef LONG LSTATUS;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORD64;

typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;

// 64 bits wide, so a pointer fits in a message parameter. WPARAM is unsigned and LPARAM signed: an
// int of -1 stays -1 in LPARAM, but a UINT of 0xFFFFFFFF arrives there as 4294967295.
typedef uint64_t WPARAM;
typedef int64_t LPARAM;
typedef int64_t LRESULT;
typedef int64_t LONG_PTR;
typedef uint64_t ULONG_PTR;
typedef int64_t INT_PTR;
typedef uint64_t UINT_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;

// Handles are distinct pointer types, as with STRICT.
#define KV_DECLARE_HANDLE(name) \
    struct name##__ {           \
        int unused;             \
    };                          \
    typedef struct name##__* name
// Each use makes a struct of its own to point at, so passing an HMENU where an HWND is expected
// does not compile. The handles are still ordinary 8-byte pointers, and the structures below count
// on that size.
KV_DECLARE_HANDLE(HWND);
KV_DECLARE_HANDLE(HMENU);
KV_DECLARE_HANDLE(HINSTANCE);
KV_DECLARE_HANDLE(HICON);
KV_DECLARE_HANDLE(HBRUSH);
KV_DECLARE_HANDLE(HBITMAP);
KV_DECLARE_HANDLE(HDC);
KV_DECLARE_HANDLE(HHOOK);
KV_DECLARE_HANDLE(HKEY);
KV_DECLARE_HANDLE(HMONITOR);
#undef KV_DECLARE_HANDLE
// The same type as HICON, not merely a similar one: the compiler accepts either for the other, and
// overloads cannot tell them apart.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
// The typed handles convert to this without a cast, but C++ needs a cast for the way back.
typedef void* HANDLE;

// CALLBACK expands to nothing, so these pointers use the compiler's default calling convention.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// The result is BOOL, an int. A function returning C++ bool has another type and does not convert
// to this pointer.
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

// By Win32 convention right and bottom lie just outside the rectangle, so the width is right -
// left: left 10 and right 110 make 100 pixels, 10 to 109.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

// Four bytes of padding follow message, because wParam must start at a multiple of 8: 8 + 4 gives
// 12, rounded up to 16.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    // Fills bytes 44 to 47. Without it the size would still round up to 48, so sizeof alone would
    // not show its absence.
    DWORD lPrivate;
} MSG, *LPMSG;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

typedef struct tagCREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of WINDOWPOS. A positional initializer
    // in the usual x, y order would compile and swap them.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;

typedef struct tagSTYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

typedef struct tagNCCALCSIZE_PARAMS {
    // The array sits at offset 0, so the structure's address is also that of its first RECT.
    // WM_NCCALCSIZE relies on this, as its lParam points to a lone RECT when wParam is FALSE.
    RECT rgrc[3];
    WINDOWPOS* lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

// Only 4-byte members, so the alignment is 4 and the size stays 44 instead of being rounded up to
// 48.
typedef struct tagWINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
} WINDOWPLACEMENT, *LPWINDOWPLACEMENT;

typedef struct tagWNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXW, *LPWNDCLASSEXW;

// Notifications of controls (WM_NOTIFY) start with this header.
typedef struct tagNMHDR {
    // Must stay the first member of any structure that extends it, since receivers read the header
    // before they know which notification they have. Four bytes of tail padding make it 24 bytes,
    // so an 8-byte field after it starts at 24.
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;

// An item of a tab control; the A form carries its text in the ANSI code page.
typedef struct tagTCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    // The three 4-byte fields before it end at 12, and alignment moves this pointer to 16.
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMW, *LPTCITEMW;

// Field for field the layout of TCITEMW. Only the type behind pszText differs, so a mix-up of the
// two forms garbles the text but not the other fields.
typedef struct tagTCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMA, *LPTCITEMA;

typedef struct tagTCHITTESTINFO {
    POINT pt;
    UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;

typedef struct tagTRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

// The layouts above must match 64-bit Windows byte for byte: the extension
// hands these structures across messages and reads them by offset.
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16, "POINT/SIZE/RECT");
// The offsets are checked as well as the size because a swap can leave the size alone: with pt
// before time, MSG would still have 48 bytes.
static_assert(sizeof(MSG) == 48 && offsetof(MSG, message) == 8 && offsetof(MSG, wParam) == 16 &&
                  offsetof(MSG, lParam) == 24 && offsetof(MSG, time) == 32 && offsetof(MSG, pt) == 36 &&
                  offsetof(MSG, lPrivate) == 44,
              "MSG");
static_assert(sizeof(WINDOWPOS) == 40 && offsetof(WINDOWPOS, hwndInsertAfter) == 8 &&
                  offsetof(WINDOWPOS, x) == 16 && offsetof(WINDOWPOS, y) == 20 &&
                  offsetof(WINDOWPOS, cx) == 24 && offsetof(WINDOWPOS, cy) == 28 &&
                  offsetof(WINDOWPOS, flags) == 32,
              "WINDOWPOS");
static_assert(sizeof(CREATESTRUCTW) == 80 && offsetof(CREATESTRUCTW, hInstance) == 8 &&
                  offsetof(CREATESTRUCTW, hMenu) == 16 && offsetof(CREATESTRUCTW, hwndParent) == 24 &&
                  offsetof(CREATESTRUCTW, cy) == 32 && offsetof(CREATESTRUCTW, cx) == 36 &&
                  offsetof(CREATESTRUCTW, y) == 40 && offsetof(CREATESTRUCTW, x) == 44 &&
                  offsetof(CREATESTRUCTW, style) == 48 && offsetof(CREATESTRUCTW, lpszName) == 56 &&
                  offsetof(CREATESTRUCTW, lpszClass) == 64 && offsetof(CREATESTRUCTW, dwExStyle) == 72,
              "CREATESTRUCTW");
static_assert(sizeof(STYLESTRUCT) == 8, "STYLESTRUCT");
static_assert(sizeof(MINMAXINFO) == 40 && offsetof(MINMAXINFO, ptMaxSize) == 8 &&
                  offsetof(MINMAXINFO, ptMaxPosition) == 16 && offsetof(MINMAXINFO, ptMinTrackSize) == 24 &&
                  offsetof(MINMAXINFO, ptMaxTrackSize) == 32,
              "MINMAXINFO");
// Three RECTs of 16 bytes put lppos at 48, already a multiple of 8.
static_assert(sizeof(NCCALCSIZE_PARAMS) == 56 && offsetof(NCCALCSIZE_PARAMS, lppos) == 48,
              "NCCALCSIZE_PARAMS");
static_assert(sizeof(WINDOWPLACEMENT) == 44 && offsetof(WINDOWPLACEMENT, showCmd) == 8 &&
                  offsetof(WINDOWPLACEMENT, ptMinPosition) == 12 &&
                  offsetof(WINDOWPLACEMENT, ptMaxPosition) == 20 &&
                  offsetof(WINDOWPLACEMENT, rcNormalPosition) == 28,
              "WINDOWPLACEMENT");
static_assert(sizeof(WNDCLASSEXW) == 80 && offsetof(WNDCLASSEXW, lpfnWndProc) == 8 &&
                  offsetof(WNDCLASSEXW, cbClsExtra) == 16 && offsetof(WNDCLASSEXW, cbWndExtra) == 20 &&
                  offsetof(WNDCLASSEXW, hInstance) == 24 && offsetof(WNDCLASSEXW, hIcon) == 32 &&
                  offsetof(WNDCLASSEXW, hCursor) == 40 && offsetof(WNDCLASSEXW, hbrBackground) == 48 &&
                  offsetof(WNDCLASSEXW, lpszMenuName) == 56 && offsetof(WNDCLASSEXW, lpszClassName) == 64 &&
                  offsetof(WNDCLASSEXW, hIconSm) == 72,
              "WNDCLASSEXW");
static_assert(sizeof(NMHDR) == 24 && offsetof(NMHDR, idFrom) == 8 && offsetof(NMHDR, code) == 16, "NMHDR");
static_assert(sizeof(TCITEMW) == 40 && offsetof(TCITEMW, dwState) == 4 &&
                  offsetof(TCITEMW, dwStateMask) == 8 && offsetof(TCITEMW, pszText) == 16 &&
                  offsetof(TCITEMW, cchTextMax) == 24 && offsetof(TCITEMW, iImage) == 28 &&
                  offsetof(TCITEMW, lParam) == 32,
              "TCITEMW");
static_assert(sizeof(TCITEMA) == 40 && offsetof(TCITEMA, pszText) == 16 && offsetof(TCITEMA, lParam) == 32,
              "TCITEMA");
static_assert(sizeof(TCHITTESTINFO) == 12 && offsetof(TCHITTESTINFO, flags) == 8, "TCHITTESTINFO");
static_assert(sizeof(TRACKMOUSEEVENT) == 24 && offsetof(TRACKMOUSEEVENT, dwFlags) == 4 &&
                  offsetof(TRACKMOUSEEVENT, hwndTrack) == 8 && offsetof(TRACKMOUSEEVENT, dwHoverTime) == 16,
              "TRACKMOUSEEVENT");

// ---------------------------------------------------------------- keyboard, hooks, synthetic input, menu items

typedef LRESULT(CALLBACK* HOOKPROC)(int, WPARAM, LPARAM);

typedef struct tagMOUSEINPUT {
    LONG dx;
    LONG dy;
    DWORD mouseData;
    DWORD dwFlags;
    DWORD time;
    // The five 4-byte fields end at 20, so 4 bytes of padding precede this one at 24.
    ULONG_PTR dwExtraInfo;
} MOUSEINPUT, *LPMOUSEINPUT;

typedef struct tagKEYBDINPUT {
    WORD wVk;
    WORD wScan;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} KEYBDINPUT, *LPKEYBDINPUT;

typedef struct tagHARDWAREINPUT {
    DWORD uMsg;
    WORD wParamL;
    WORD wParamH;
} HARDWAREINPUT, *LPHARDWAREINPUT;

typedef struct tagINPUT {
    // Tells which union member is valid; set it to match the one that is filled in.
    DWORD type;
    // Anonymous, so members are reached directly, as in input.ki.wVk. It is as large as
    // MOUSEINPUT, 32 bytes, and aligned to 8, so it starts at 8 and INPUT has 40 bytes for all
    // three kinds. Arrays therefore have a fixed stride.
    union {
        MOUSEINPUT mi;
        KEYBDINPUT ki;
        HARDWAREINPUT hi;
    };
} INPUT, *LPINPUT;

// What a low-level keyboard hook receives (lParam) for each keystroke.
typedef struct tagKBDLLHOOKSTRUCT {
    DWORD vkCode;
    DWORD scanCode;
    DWORD flags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} KBDLLHOOKSTRUCT, *LPKBDLLHOOKSTRUCT;

// Padding falls in two places: after wID, which ends at 20 before a handle at 24, and after cch,
// which ends at 68 before hbmpItem at 72.
typedef struct tagMENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
} MENUITEMINFOW, *LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;

static_assert(sizeof(MOUSEINPUT) == 32 && offsetof(MOUSEINPUT, mouseData) == 8 &&
                  offsetof(MOUSEINPUT, dwFlags) == 12 && offsetof(MOUSEINPUT, time) == 16 &&
                  offsetof(MOUSEINPUT, dwExtraInfo) == 24,
              "MOUSEINPUT");
static_assert(sizeof(KEYBDINPUT) == 24 && offsetof(KEYBDINPUT, wScan) == 2 && offsetof(KEYBDINPUT, dwFlags) == 4 &&
                  offsetof(KEYBDINPUT, time) == 8 && offsetof(KEYBDINPUT, dwExtraInfo) == 16,
              "KEYBDINPUT");
static_assert(sizeof(HARDWAREINPUT) == 8 && offsetof(HARDWAREINPUT, wParamL) == 4 &&
                  offsetof(HARDWAREINPUT, wParamH) == 6,
              "HARDWAREINPUT");
static_assert(sizeof(INPUT) == 40 && offsetof(INPUT, mi) == 8 && offsetof(INPUT, ki) == 8 &&
                  offsetof(INPUT, hi) == 8,
              "INPUT");
static_assert(sizeof(KBDLLHOOKSTRUCT) == 24 && offsetof(KBDLLHOOKSTRUCT, scanCode) == 4 &&
                  offsetof(KBDLLHOOKSTRUCT, flags) == 8 && offsetof(KBDLLHOOKSTRUCT, time) == 12 &&
                  offsetof(KBDLLHOOKSTRUCT, dwExtraInfo) == 16,
              "KBDLLHOOKSTRUCT");
static_assert(sizeof(MENUITEMINFOW) == 80 && offsetof(MENUITEMINFOW, fMask) == 4 &&
                  offsetof(MENUITEMINFOW, fType) == 8 && offsetof(MENUITEMINFOW, fState) == 12 &&
                  offsetof(MENUITEMINFOW, wID) == 16 && offsetof(MENUITEMINFOW, hSubMenu) == 24 &&
                  offsetof(MENUITEMINFOW, hbmpChecked) == 32 && offsetof(MENUITEMINFOW, hbmpUnchecked) == 40 &&
                  offsetof(MENUITEMINFOW, dwItemData) == 48 && offsetof(MENUITEMINFOW, dwTypeData) == 56 &&
                  offsetof(MENUITEMINFOW, cch) == 64 && offsetof(MENUITEMINFOW, hbmpItem) == 72,
              "MENUITEMINFOW");
// ---------------------------------------------------------------- a thread's input windows (caret.hpp)

typedef struct tagGUITHREADINFO {
    // By Win32 convention the caller stores sizeof(GUITHREADINFO), 72, here before the call.
    DWORD cbSize;
    DWORD flags;
    HWND hwndActive;
    HWND hwndFocus;
    HWND hwndCapture;
    HWND hwndMenuOwner;
    HWND hwndMoveSize;
    HWND hwndCaret;
    RECT rcCaret;
} GUITHREADINFO, *LPGUITHREADINFO;

static_assert(sizeof(GUITHREADINFO) == 72 && offsetof(GUITHREADINFO, hwndActive) == 8 &&
                  offsetof(GUITHREADINFO, hwndCaret) == 48 && offsetof(GUITHREADINFO, rcCaret) == 56,
              "GUITHREADINFO");

// ---------------------------------------------------------------- monitors (monitor.hpp)

typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);

typedef struct tagMONITORINFO {
    // Also tells the two forms apart in Win32: 40 means this structure, 104 the extended one with
    // the device name.
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

// The extended form: the fields above, then the display's device name. As
// in the Windows headers it derives from MONITORINFO, so its address passes
// where a MONITORINFO* is expected.
typedef struct tagMONITORINFOEXW : public tagMONITORINFO {
    // 32 code units including the terminating zero, so at most 31 for the name.
    WCHAR szDevice[32];
} MONITORINFOEXW, *LPMONITORINFOEXW;

static_assert(sizeof(MONITORINFO) == 40 && offsetof(MONITORINFO, rcMonitor) == 4 &&
                  offsetof(MONITORINFO, rcWork) == 20 && offsetof(MONITORINFO, dwFlags) == 36,
              "MONITORINFO");
// 40 bytes of MONITORINFO plus 64 of szDevice make 104, which leaves no room for a gap. With data
// members in both base and derived class this is not a standard-layout type, and C++ supports
// offsetof on it only conditionally.
static_assert(sizeof(MONITORINFOEXW) == 104, "MONITORINFOEXW");

// ---------------------------------------------------------------- GDI objects (gdi.hpp)

// Any GDI object: brushes (and, later, bitmaps) are deleted through it.
typedef void* HGDIOBJ;
