// Monitors: the layout (kvsub_set_monitors), enumeration, information, and
// the monitor of a point, a rectangle or a window.
#include "surface.hpp"

#include <climits>

using namespace kv::sub;

namespace {

// The primary monitor keeps its handle through every layout; the others get
// handles never given before, so a handle of an earlier layout is invalid.
const HMONITOR kPrimary = as_handle<HMONITOR>(0x00010001);
// Advanced by 2 for each secondary monitor, under the state's mutex, in kvsub_set_monitors.
uint64_t next_secondary = 0x00010003;

// One shape for the primary and the secondary monitors. These are copies, so a list from layout()
// stays usable after the lock is released, as EnumDisplayMonitors needs.
struct Mon {
    HMONITOR h;
    RECT area;
    RECT work;
};

// The layout, primary first (lock held).
std::vector<Mon> layout() {
    const State& s = st();
    std::vector<Mon> out;
    out.reserve(1 + s.secondary_monitors.size());
    // The primary is not stored as a record: it is built from the screen size, so its area starts
    // at (0, 0). Its place at the front also decides ties in monitor_of and the display numbers in
    // GetMonitorInfoW.
    out.push_back(Mon{kPrimary, RECT{0, 0, s.screen_cx, s.screen_cy}, s.work});
    for (const MonitorRec& m : s.secondary_monitors) out.push_back(Mon{m.h, m.area, m.work});
    return out;
}

bool empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Rectangles exclude their right and bottom edges, so ones that merely touch do not intersect, and
// out is then left alone. The result is built in r first, so out may be one of the inputs, as in
// EnumDisplayMonitors.
bool intersect(const RECT& a, const RECT& b, RECT* out) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (empty(r)) return false;
    *out = r;
    return true;
}

bool within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Squared distance between a rectangle and a monitor area (0 when they meet).
long long distance2(const RECT& r, const RECT& area) {
    // The + 1 counts from the last pixel inside one span to the first of the other: [0, 10) and
    // [10, 20) are 1 apart, not 0. Only spans that overlap give 0.
    auto gap = [](LONG a0, LONG a1, LONG b0, LONG b1) -> long long {
        if (a1 <= b0) return static_cast<long long>(b0) - a1 + 1;
        if (b1 <= a0) return static_cast<long long>(a0) - b1 + 1;
        return 0;
    };
    const long long dx = gap(r.left, r.right, area.left, area.right);
    const long long dy = gap(r.top, r.bottom, area.top, area.bottom);
    return dx * dx + dy * dy;
}

// The monitor sharing most of r; a rectangle without area counts as its
// top-left point (lock held).
HMONITOR monitor_of(RECT r, DWORD flags) {
    // The right and bottom given are ignored here: an empty rectangle at (5, 5) becomes the single
    // pixel from (5, 5) to (6, 6), which can share area with a monitor.
    if (empty(r)) r = RECT{r.left, r.top, r.left + 1, r.top + 1};
    const std::vector<Mon> mons = layout();
    HMONITOR best = nullptr;
    long long best_area = 0;
    for (const Mon& m : mons) {
        RECT common;
        if (!intersect(r, m.area, &common)) continue;
        // Widened before multiplying, since the area of a large rectangle can exceed 32 bits.
        const long long a = static_cast<long long>(width(common)) * height(common);
        // Strictly greater, so on equal shares the earlier monitor wins, the primary before the
        // rest.
        if (a > best_area) {
            best_area = a;
            best = m.h;
        }
    }
    if (best || flags == MONITOR_DEFAULTTONULL) return best;
    // Any other flag value, not just MONITOR_DEFAULTTOPRIMARY, falls back to the primary.
    if (flags != MONITOR_DEFAULTTONEAREST) return kPrimary;
    // Reached only when r shares area with no monitor. Equal distances again go to the earlier
    // one.
    long long nearest = LLONG_MAX;
    for (const Mon& m : mons) {
        const long long d = distance2(r, m.area);
        if (d < nearest) {
            nearest = d;
            best = m.h;
        }
    }
    return best;
}

}  // namespace

namespace kv::sub {

// The bounding box of all monitors. Left and top go negative when a monitor lies left of or above
// the primary, and the box can include areas no monitor covers. It takes no lock itself, so the
// caller must hold the state's mutex.
RECT virtual_screen() {
    const State& s = st();
    RECT box{0, 0, s.screen_cx, s.screen_cy};
    for (const MonitorRec& m : s.secondary_monitors) {
        box.left = std::min(box.left, m.area.left);
        box.top = std::min(box.top, m.area.top);
        box.right = std::max(box.right, m.area.right);
        box.bottom = std::max(box.bottom, m.area.bottom);
    }
    return box;
}

// Needs the state's mutex held, as monitor_of does. The nearest monitor supplies the work area
// even when r lies off every screen; the second query exists only to tell the caller, through met,
// which case it was.
RECT work_area_for(const RECT& r, bool* met) {
    const HMONITOR m = monitor_of(r, MONITOR_DEFAULTTONEAREST);
    *met = monitor_of(r, MONITOR_DEFAULTTONULL) != nullptr;
    for (const Mon& mon : layout())
        if (mon.h == m) return mon.work;
    return st().work;
}

}  // namespace kv::sub

extern "C" BOOL kvsub_set_monitors(UINT count, const KVSUB_MONITOR* monitors) {
    return entry(FALSE, [&]() -> BOOL {
        // The first entry becomes the primary, of which only the size is kept, so it must start at
        // the origin.
        if (count == 0 || !monitors || monitors[0].area.left != 0 || monitors[0].area.top != 0) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Everything is checked before any state changes, so a rejected list leaves the old layout
        // in place. Comparing each entry with the earlier ones covers every pair; areas side by
        // side, such as 0 to 1920 and 1920 to 3840, pass.
        for (UINT i = 0; i < count; ++i) {
            const KVSUB_MONITOR& m = monitors[i];
            RECT common;
            bool overlaps = false;
            for (UINT k = 0; k < i; ++k) overlaps = overlaps || intersect(m.area, monitors[k].area, &common);
            if (empty(m.area) || empty(m.work) || !within(m.work, m.area) || overlaps) {
                set_error(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
        }
        std::vector<MonitorRec> secondary;
        secondary.reserve(count - 1);
        for (UINT i = 1; i < count; ++i)
            secondary.push_back(MonitorRec{nullptr, monitors[i].area, monitors[i].work});
        State& s = st();
        Lock lk(s.m);
        // Handles are given out only now because next_secondary is shared and needs the lock.
        for (MonitorRec& m : secondary) {
            m.h = as_handle<HMONITOR>(next_secondary);
            next_secondary += 2;
        }
        s.screen_cx = width(monitors[0].area);
        s.screen_cy = height(monitors[0].area);
        s.work = monitors[0].work;
        // The old list moves into secondary, which outlives lk, so it is freed after the lock is
        // released.
        s.secondary_monitors.swap(secondary);
        // The desktop window covers the primary monitor only, not the whole virtual screen.
        if (Window* d = find_window(s.desktop)) d->rect = d->client = RECT{0, 0, s.screen_cx, s.screen_cy};
        return TRUE;
    });
}

extern "C" BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
    return entry(FALSE, [&]() -> BOOL {
        if (!proc) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // What each monitor is met by, in screen coordinates, and how to turn
        // that into the coordinates handed to proc.
        std::vector<Mon> mons;
        // Stands for no limit. Half the integer range keeps even the width of this rectangle
        // within an int.
        RECT area{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
        POINT offset{0, 0};
        {
            Lock lk(st().m);
            mons = layout();
            if (hdc) {
                DrawTarget t;
                if (!resolve_dc(hdc, &t)) {
                    set_error(ERROR_INVALID_HANDLE);
                    return FALSE;
                }
                // The visible area in screen coordinates; proc gets the
                // context's own coordinates.
                area = RECT{t.clip.left + t.screen.x, t.clip.top + t.screen.y, t.clip.right + t.screen.x,
                            t.clip.bottom + t.screen.y};
                offset = POINT{t.screen.x + t.origin.x, t.screen.y + t.origin.y};
            }
        }
        if (clip) {
            // The clip rectangle is in the context's coordinates (screen
            // coordinates without a context).
            RECT c{clip->left + offset.x, clip->top + offset.y, clip->right + offset.x, clip->bottom + offset.y};
            // Nothing visible to enumerate counts as success, with proc never called.
            if (!intersect(area, c, &area)) return TRUE;
        }
        for (const Mon& m : mons) {
            RECT common;
            if (!intersect(area, m.area, &common)) continue;
            // The part of the monitor inside area, moved back to the context's coordinates: with
            // offset (100, 50), screen point (100, 50) is handed over as (0, 0).
            RECT given{common.left - offset.x, common.top - offset.y, common.right - offset.x,
                       common.bottom - offset.y};
            // The lock is not held here, and mons is a copy, so a layout change made by proc does
            // not disturb the enumeration. A FALSE from proc stops it and becomes the result.
            if (!call_app([&] { return proc(m.h, hdc, &given, data); })) return FALSE;
        }
        return TRUE;
    });
}

extern "C" BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
    return entry(FALSE, [&]() -> BOOL {
        // cbSize says which of the two structures the caller passed, so it decides whether
        // szDevice may be written below.
        if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) return FALSE;
        Mon m{};
        int index = 0;
        {
            Lock lk(st().m);
            const std::vector<Mon> mons = layout();
            while (index < static_cast<int>(mons.size()) && mons[index].h != monitor) ++index;
            if (index == static_cast<int>(mons.size())) {
                set_error(ERROR_INVALID_HANDLE);
                return FALSE;
            }
            m = mons[index];
        }
        info->rcMonitor = m.area;
        info->rcWork = m.work;
        info->dwFlags = m.h == kPrimary ? MONITORINFOF_PRIMARY : 0;
        if (info->cbSize == sizeof(MONITORINFOEXW)) {
            // "\\.\DISPLAY1", "\\.\DISPLAY2", ...
            auto* ex = static_cast<MONITORINFOEXW*>(info);
            const char16_t prefix[] = u"\\\\.\\DISPLAY";
            size_t n = 0;
            for (; prefix[n]; ++n) ex->szDevice[n] = prefix[n];
            char16_t digits[12];
            size_t d = 0;
            // Digits come out lowest first and are then copied backwards: index 11 gives v = 12,
            // stored as '2', '1' and written as "12".
            for (int v = index + 1; v > 0; v /= 10) digits[d++] = static_cast<char16_t>(u'0' + v % 10);
            while (d > 0) ex->szDevice[n++] = digits[--d];
            ex->szDevice[n] = 0;
        }
        return TRUE;
    });
}

extern "C" HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    return entry(static_cast<HMONITOR>(nullptr), [&]() -> HMONITOR {
        Lock lk(st().m);
        // A one-pixel rectangle, so a point on a shared edge belongs to one monitor: x = 1920 is
        // outside a primary 1920 wide and inside the neighbour starting there.
        return monitor_of(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
    });
}

extern "C" HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
    return entry(static_cast<HMONITOR>(nullptr), [&]() -> HMONITOR {
        if (!rect) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        Lock lk(st().m);
        return monitor_of(*rect, flags);
    });
}

extern "C" HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    return entry(static_cast<HMONITOR>(nullptr), [&]() -> HMONITOR {
        Lock lk(st().m);
        Window* w = find_window(hwnd);
        if (!w) {
            // NULL gives the fallback without an error, while an unknown handle also sets one.
            // With no rectangle to measure from, MONITOR_DEFAULTTONEAREST answers the primary too.
            if (hwnd) set_error(ERROR_INVALID_WINDOW_HANDLE);
            return flags == MONITOR_DEFAULTTONULL ? nullptr : kPrimary;
        }
        // A minimized window is judged by the rectangle it is restored to.
        RECT r = (w->style & WS_MINIMIZE) ? w->normal : w->rect;
        // The window's rectangles are relative to its parent's client area, but monitor areas are
        // in screen coordinates.
        const POINT o = parent_client_origin_on_screen(*w);
        r = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
        return monitor_of(r, flags);
    });
}
