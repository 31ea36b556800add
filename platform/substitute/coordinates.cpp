// Rectangles and coordinates: window and client rectangles, mapping points,
// frames and system metrics.
#include "state.hpp"

using namespace kv::sub;

// ---------------------------------------------------------------- rectangles

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (!rect) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // w->rect is relative to the parent's client area. With that area's origin at (100, 50) on
        // the screen, a rectangle starting at (10, 20) is reported as starting at (110, 70).
        POINT o = parent_client_origin_on_screen(*w);
        *rect = RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
        return TRUE;
    });
}

// The client rectangle is reported in its own coordinates, so its corner is (0, 0) and right and
// bottom are the width and height.
extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (!rect) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *rect = RECT{0, 0, width(w->client), height(w->client)};
        return TRUE;
    });
}

namespace {

bool origin_of(HWND h, POINT* o) {  // lock held; NULL is the screen
    if (!h) {
        *o = POINT{0, 0};
        return true;
    }
    Window* w = find_window(h, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return false;
    *o = client_origin_on_screen(*w);
    return true;
}

}  // namespace

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        POINT o;
        // origin_of takes NULL for the screen, so the handle goes through find_window first and a
        // failed lookup ends the call.
        if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE) || !origin_of(hwnd, &o)) return FALSE;
        if (!point) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        point->x += o.x;
        point->y += o.y;
        return TRUE;
    });
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        POINT o;
        if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE) || !origin_of(hwnd, &o)) return FALSE;
        if (!point) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        point->x -= o.x;
        point->y -= o.y;
        return TRUE;
    });
}

extern "C" int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        POINT a, b;
        // Both origins are resolved before a point is touched, so a bad handle leaves the array as
        // it was.
        if (!origin_of(from, &a) || !origin_of(to, &b)) return 0;
        // With origins a = (100, 50) and b = (30, 60), each point moves by (70, -10).
        const int dx = a.x - b.x, dy = a.y - b.y;
        if (points)
            for (UINT i = 0; i < count; ++i) {
                points[i].x += dx;
                points[i].y += dy;
            }
        // The shift is packed as two 16-bit halves, x low and y high: (70, -10) gives 0xFFF60046.
        // Windows with the same origin give 0, the same value as a failure.
        return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
    });
}

extern "C" BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    return entry(FALSE, [&]() -> BOOL {
        if (!rect) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        RECT in;
        {
            // The lock covers just the frame lookup; the caller's rectangle is changed after it is
            // released.
            Lock lk(st().m);
            in = frame_insets(style, exStyle, menu != FALSE);
        }
        // The rectangle grows outward from client to window size. With insets 8, 31, 8, 8, the
        // rectangle (0, 0, 100, 100) becomes (-8, -31, 108, 108).
        rect->left -= in.left;
        rect->top -= in.top;
        rect->right += in.right;
        rect->bottom += in.bottom;
        return TRUE;
    });
}

extern "C" BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return entry(FALSE, [&]() -> BOOL { return AdjustWindowRectEx(rect, style, menu, 0); });
}

extern "C" int GetSystemMetrics(int index) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        return metric(index);
    });
}
