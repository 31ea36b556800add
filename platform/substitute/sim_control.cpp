// The substitute's own controls: clock and screen (the message pump is in
// message.cpp, simulated processes in process.cpp).
#include "state.hpp"

using namespace kv::sub;

extern "C" ULONGLONG kvsub_clock(void) {
    return entry(0, [&]() -> ULONGLONG {
        Lock lk(st().m);
        return st().clock;
    });
}

extern "C" void kvsub_advance(DWORD ms) {
    entry([&] {
        Lock lk(st().m);
        st().clock += ms;
    });
}

extern "C" void kvsub_set_screen(int width, int height) {
    entry([&] {
        // A zero or negative size is ignored with no report; screen, work area and monitors stay
        // as they were.
        if (width <= 0 || height <= 0) return;
        State& s = st();
        Lock lk(s.m);
        s.screen_cx = width;
        s.screen_cy = height;
        // A screen of 40 pixels or less keeps its full height, since taking 40 off would leave an
        // empty area: 1080 gives a bottom of 1040, 40 gives 40.
        s.work = RECT{0, 0, width, height > 40 ? height - 40 : height};
        s.secondary_monitors.clear();
        if (Window* d = find_window(s.desktop)) d->rect = d->client = RECT{0, 0, width, height};
    });
}

extern "C" BOOL kvsub_set_work_area(const RECT* area) {
    return entry(FALSE, [&]() -> BOOL {
        State& s = st();
        Lock lk(s.m);
        // Right and bottom may equal the screen size: at 1920x1080 a right of 1920 passes, 1921 is
        // refused.
        if (!area || area->left >= area->right || area->top >= area->bottom || area->left < 0 ||
            area->top < 0 || area->right > s.screen_cx || area->bottom > s.screen_cy)
            return FALSE;
        s.work = *area;
        return TRUE;
    });
}

extern "C" void kvsub_get_work_area(RECT* area) {
    entry([&] {
        if (!area) return;
        // Held through the copy, so a concurrent setter cannot mix old and new edges.
        Lock lk(st().m);
        *area = st().work;
    });
}
