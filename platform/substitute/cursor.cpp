// The cursor's clip rectangle and display counter.
#include "state.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Guarded by the state's mutex.
struct CursorState {
    bool clipped = false;
    // Has a meaning only while clipped is true; freeing the cursor leaves the old values in place.
    RECT clip{};
    // Not limited in either direction: after two hides it is -2, and it takes two shows before the
    // cursor is visible again.
    int counter = 0;
};
CursorState g_cursor;

// Where the cursor may go (lock held).
RECT cursor_area() { return g_cursor.clipped ? g_cursor.clip : virtual_screen(); }

}  // namespace

namespace kv::sub {

// Needs the state's mutex held by the caller, because cursor_area reads g_cursor.
POINT cursor_within_clip(POINT p) {
    const RECT r = cursor_area();
    // Right and bottom are exclusive: an area from 10 to 20 allows x from 10 to 19. The inner max
    // covers an area without width, where right - 1 would lie left of the left edge.
    p.x = std::max(r.left, std::min(p.x, std::max(r.left, r.right - 1)));
    p.y = std::max(r.top, std::min(p.y, std::max(r.top, r.bottom - 1)));
    return p;
}

}  // namespace kv::sub

extern "C" BOOL ClipCursor(const RECT* rect) {
    return entry(FALSE, [&]() -> BOOL {
        POINT at;
        {
            Lock lk(st().m);
            if (!rect) {
                g_cursor.clipped = false;
                return TRUE;
            }
            if (rect->right < rect->left || rect->bottom < rect->top) {
                set_error(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            const RECT screen = virtual_screen();
            auto clamp = [](LONG v, LONG lo, LONG hi) { return std::max(lo, std::min(v, hi)); };
            // Edges are cut to the virtual screen one by one: on a screen ending at 1920, a
            // rectangle from 1900 to 2000 is stored as 1900 to 1920.
            g_cursor.clip = RECT{clamp(rect->left, screen.left, screen.right), clamp(rect->top, screen.top, screen.bottom),
                                 clamp(rect->right, screen.left, screen.right),
                                 clamp(rect->bottom, screen.top, screen.bottom)};
            g_cursor.clipped = true;
            // Copied under the lock so that SetCursorPos can be called after it is released.
            at = st().cursor;
        }
        // The cursor moves into the rectangle as if the user moved it there.
        SetCursorPos(at.x, at.y);
        return TRUE;
    });
}

extern "C" BOOL GetClipCursor(LPRECT rect) {
    return entry(FALSE, [&]() -> BOOL {
        if (!rect) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lk(st().m);
        *rect = cursor_area();
        return TRUE;
    });
}

extern "C" int ShowCursor(BOOL show) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        // The result is the counter after the change, not before.
        return g_cursor.counter += show ? 1 : -1;
    });
}

extern "C" BOOL GetCursorInfo(PCURSORINFO info) {
    return entry(FALSE, [&]() -> BOOL {
        if (!info || info->cbSize != sizeof(CURSORINFO)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lk(st().m);
        info->flags = g_cursor.counter >= 0 ? CURSOR_SHOWING : 0;
        info->hCursor = nullptr;
        info->ptScreenPos = st().cursor;
        return TRUE;
    });
}
