// Painting: the substitute draws nothing, so these only check the window.
#include "state.hpp"

using namespace kv::sub;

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

extern "C" BOOL RedrawWindow(HWND hwnd, const RECT*, void*, UINT) {
    return entry(FALSE, [&]() -> BOOL {
        if (!hwnd) return TRUE;
        return UpdateWindow(hwnd);
    });
}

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
