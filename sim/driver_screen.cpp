// KavroSim: the screen — the monitors, and the pixels windows show.
//
//   set_monitors([{area: [l, t, r, b], work: [l, t, r, b]}, ...])
//       the monitor layout, primary first (at the origin); work defaults to
//       the area. The substitute only: NotImplementedError on real Win32,
//       ArgumentError for a layout that cannot be (overlapping monitors, ...).
//   monitors -> [{handle:, area:, work:, primary:}, ...] in the system's order
//   pixel(h, x, y)        -> the colour (0x00BBGGRR) at a point of the client
//                            area, nil outside it
//   window_pixel(h, x, y) -> the same in whole-window coordinates
#include "core/define.hpp"
#include "driver.hpp"
#include "screen_control.hpp"

namespace kv::sim {
namespace {

constexpr int kMaxMonitors = 16;

VALUE symbol(const char* name) { return ID2SYM(rb_intern(name)); }

RECT rect_arg(VALUE v) {
    VALUE a = rb_check_array_type(v);
    if (NIL_P(a) || RARRAY_LEN(a) != 4) rb_raise(rb_eArgError, "a rectangle is [left, top, right, bottom]");
    return RECT{int_arg(RARRAY_AREF(a, 0)), int_arg(RARRAY_AREF(a, 1)), int_arg(RARRAY_AREF(a, 2)),
                int_arg(RARRAY_AREF(a, 3))};
}

VALUE set_monitors(VALUE, VALUE layout) {
    if (!monitors_configurable())
        rb_raise(rb_eNotImpError, "real Win32 has the machine's monitors, which a test cannot lay out");
    Check_Type(layout, T_ARRAY);
    const long n = RARRAY_LEN(layout);
    if (n < 1 || n > kMaxMonitors) rb_raise(rb_eArgError, "from 1 to %d monitors", kMaxMonitors);
    RECT areas[kMaxMonitors], work[kMaxMonitors];
    for (long i = 0; i < n; ++i) {
        VALUE monitor = RARRAY_AREF(layout, i);
        Check_Type(monitor, T_HASH);
        areas[i] = rect_arg(rb_hash_lookup2(monitor, symbol("area"), Qnil));
        VALUE w = rb_hash_lookup2(monitor, symbol("work"), Qnil);
        work[i] = NIL_P(w) ? areas[i] : rect_arg(w);
    }
    if (!set_monitor_layout(static_cast<unsigned>(n), areas, work))
        rb_raise(rb_eArgError, "that monitor layout cannot be (the primary at the origin, no overlaps, "
                               "each work area within its monitor)");
    return Qnil;
}

struct Found {
    HMONITOR handles[kMaxMonitors];
    int count;
};

BOOL CALLBACK collect(HMONITOR m, HDC, LPRECT, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    if (found->count < kMaxMonitors) found->handles[found->count++] = m;
    return TRUE;
}

VALUE monitors(VALUE) {
    Found found{};
    EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&found));
    VALUE out = rb_ary_new();
    for (int i = 0; i < found.count; ++i) {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (!GetMonitorInfoW(found.handles[i], &mi)) continue;
        VALUE h = rb_hash_new();
        rb_hash_aset(h, symbol("handle"), handle_value(found.handles[i]));
        rb_hash_aset(h, symbol("area"), rect_value(mi.rcMonitor));
        rb_hash_aset(h, symbol("work"), rect_value(mi.rcWork));
        rb_hash_aset(h, symbol("primary"), (mi.dwFlags & MONITORINFOF_PRIMARY) ? Qtrue : Qfalse);
        rb_ary_push(out, h);
    }
    return out;
}

VALUE read_pixel(VALUE h, VALUE x, VALUE y, bool whole_window) {
    HWND hwnd = window_arg(h);
    const int px = int_arg(x), py = int_arg(y);
    HDC dc = whole_window ? GetWindowDC(hwnd) : GetDC(hwnd);
    if (!dc) return Qnil;
    const COLORREF c = GetPixel(dc, px, py);
    ReleaseDC(hwnd, dc);
    return c == CLR_INVALID ? Qnil : UINT2NUM(c);
}

VALUE pixel(VALUE, VALUE h, VALUE x, VALUE y) { return read_pixel(h, x, y, false); }
VALUE window_pixel(VALUE, VALUE h, VALUE x, VALUE y) { return read_pixel(h, x, y, true); }

const Function kFunctions[] = {
    fn<1>("set_monitors", set_monitors),
    fn<0>("monitors", monitors),
    fn<3>("pixel", pixel),
    fn<3>("window_pixel", window_pixel),
};

}  // namespace

void define_screen(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
