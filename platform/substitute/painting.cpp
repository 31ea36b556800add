// Painting: the update lock and the painting messages of RedrawWindow. The
// substitute keeps no update regions: a window is never waiting to be
// painted, so UpdateWindow and InvalidateRect only check the window, and
// RedrawWindow paints at once when told to invalidate and update now.
#include "surface.hpp"

using namespace kv::sub;

namespace {

// Whether a window and all its ancestors have WS_VISIBLE (lock held).
bool shown(const Window* w) {
    for (; w && w->h != st().desktop; w = find_window(w->parent))
        if (!(w->style & WS_VISIBLE)) return false;
    return w != nullptr;
}

// Sends a visible window the painting messages of `flags` and goes on to
// its children when they are painted too: with RDW_ALLCHILDREN, or unless
// RDW_NOCHILDREN or the window's WS_CLIPCHILDREN keeps them out (lock NOT held).
void paint_now(HWND h, UINT flags) {
    std::vector<HWND> children;
    bool clips_children;
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w || !shown(w)) return;
        children = w->children;
        clips_children = (w->style & WS_CLIPCHILDREN) != 0;
    }
    if (flags & RDW_FRAME) send(h, WM_NCPAINT, 1, 0);
    if ((flags & RDW_ERASE) && alive(h)) {
        HDC dc = GetDC(h);
        send(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(h, dc);
    }
    if (alive(h)) send(h, WM_PAINT, 0, 0);
    const bool with_children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !clips_children);
    if (!with_children) return;
    for (HWND c : children) paint_now(c, flags);
}

}  // namespace

extern "C" BOOL UpdateWindow(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        return find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE) ? TRUE : FALSE;
    });
}

extern "C" BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    return entry(FALSE, [&]() -> BOOL {
        if (!hwnd) return TRUE;
        return UpdateWindow(hwnd);
    });
}

// With RDW_INVALIDATE and RDW_UPDATENOW a visible window hears, before the
// call returns, WM_NCPAINT (RDW_FRAME), WM_ERASEBKGND (RDW_ERASE) and
// WM_PAINT, then its children as paint_now says. The rectangle and region
// are not looked at: the whole window counts as invalid. No window is the
// desktop window, whose children are every top-level window.
extern "C" BOOL RedrawWindow(HWND hwnd, const RECT*, void*, UINT flags) {
    return entry(FALSE, [&]() -> BOOL {
        if (!hwnd) hwnd = GetDesktopWindow();
        {
            Lock lk(st().m);
            if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
        }
        if ((flags & RDW_INVALIDATE) && (flags & RDW_UPDATENOW)) paint_now(hwnd, flags);
        return TRUE;
    });
}

// One window of the system can hold the lock; while it does, device contexts
// obtained for it or its descendants draw nothing (gdi.cpp).
extern "C" BOOL LockWindowUpdate(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        State& s = st();
        if (!hwnd) {
            s.locked_update = nullptr;
            return TRUE;
        }
        if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
        if (s.locked_update && s.locked_update != hwnd) return FALSE;
        s.locked_update = hwnd;
        return TRUE;
    });
}
