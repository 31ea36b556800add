// KAVRO::Cursor: the mouse cursor's position, the rectangle it is confined
// to, whether it shows, and whether it lies over the host's main window or
// viewport. An optional last argument 2 gives positions relative to the
// viewport's client area (computed afresh at each call); any other mode is
// screen coordinates.
#include "core/args.hpp"
#include "core/define.hpp"
#include "core/modules.hpp"
#include "host/catalogue.hpp"
#include "platform/win32.hpp"

namespace kv {
namespace {

using sketchup::catalogue;

constexpr std::int32_t kViewportMode = 2;

bool viewport_mode(int argc, const VALUE* argv, int at) { return argc > at && arg_i32(argv[at]) == kViewportMode; }

VALUE rect_value(const RECT& r) {
    return rb_ary_new_from_args(4, INT2NUM(r.left), INT2NUM(r.top), INT2NUM(r.right), INT2NUM(r.bottom));
}

// A coordinate moved by a viewport edge, computed in 64 bits and wrapped to
// 32 as on Windows (an edge near the end of the 32-bit range plus the
// viewport's edge does not fit).
LONG plus(LONG a, LONG b) { return low_i32(static_cast<std::int64_t>(a) + b); }
LONG minus(LONG a, LONG b) { return low_i32(static_cast<std::int64_t>(a) - b); }

// In viewport coordinates (mode 2) every function needs the viewport's
// client area, computed afresh; without a viewport it answers false or nil
// and leaves the cursor alone.

VALUE get_pos(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 0, 1);
    const bool relative = viewport_mode(argc, argv, 0);
    RECT v{0, 0, 0, 0};
    if (relative && !sketchup::viewport_client_rect(&v)) return Qnil;
    POINT p{0, 0};
    GetCursorPos(&p);
    if (relative) p = POINT{minus(p.x, v.left), minus(p.y, v.top)};
    return rb_ary_new_from_args(2, INT2NUM(p.x), INT2NUM(p.y));
}

VALUE set_pos(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 3);
    int x = arg_i32(argv[0]);
    int y = arg_i32(argv[1]);
    if (viewport_mode(argc, argv, 2)) {
        RECT v{0, 0, 0, 0};
        if (!sketchup::viewport_client_rect(&v)) return Qfalse;
        x = plus(x, v.left);
        y = plus(y, v.top);
    }
    return SetCursorPos(x, y) ? Qtrue : Qfalse;
}

VALUE get_clip_rect(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 0, 1);
    const bool relative = viewport_mode(argc, argv, 0);
    RECT v{0, 0, 0, 0};
    if (relative && !sketchup::viewport_client_rect(&v)) return Qnil;
    RECT r{0, 0, 0, 0};
    GetClipCursor(&r);
    if (relative) r = RECT{minus(r.left, v.left), minus(r.top, v.top), minus(r.right, v.right), minus(r.bottom, v.bottom)};
    return rect_value(r);
}

VALUE set_clip_rect(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 4, 5);
    RECT r{arg_i32(argv[0]), arg_i32(argv[1]), arg_i32(argv[2]), arg_i32(argv[3])};
    if (viewport_mode(argc, argv, 4)) {
        RECT v{0, 0, 0, 0};
        if (!sketchup::viewport_client_rect(&v)) return Qfalse;
        r = RECT{plus(r.left, v.left), plus(r.top, v.top), plus(r.right, v.right), plus(r.bottom, v.bottom)};
    }
    return ClipCursor(&r) ? Qtrue : Qfalse;
}

// Without the window there is nothing to confine the cursor to: false, and
// the cursor stays as it is (not held at the screen's corner).
VALUE clip_to_main_window(VALUE) {
    RECT r{0, 0, 0, 0};
    if (!catalogue.main_window || !GetWindowRect(catalogue.main_window, &r)) return Qfalse;
    return ClipCursor(&r) ? Qtrue : Qfalse;
}

VALUE clip_to_viewport(VALUE) {
    RECT r{0, 0, 0, 0};
    if (!sketchup::viewport_client_rect(&r)) return Qfalse;
    return ClipCursor(&r) ? Qtrue : Qfalse;
}

VALUE clear_clip(VALUE) { return ClipCursor(nullptr) ? Qtrue : Qfalse; }

VALUE is_main_window_target(VALUE) {
    POINT p{0, 0};
    GetCursorPos(&p);
    const HWND main = catalogue.main_window;
    return main && WindowFromPoint(p) == main ? Qtrue : Qfalse;
}

VALUE is_viewport_target(VALUE) {
    POINT p{0, 0};
    GetCursorPos(&p);
    RECT v{0, 0, 0, 0};
    if (!sketchup::viewport_client_rect(&v)) return Qfalse;
    return p.x >= v.left && p.x <= v.right && p.y >= v.top && p.y <= v.bottom ? Qtrue : Qfalse;
}

bool cursor_showing() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    return info.flags == CURSOR_SHOWING;
}

VALUE is_visible(VALUE) { return cursor_showing() ? Qtrue : Qfalse; }

// The display counter is the system's: it is moved until the cursor is in
// the state asked for, however far other code has moved it.
VALUE show(VALUE, VALUE state) {
    const bool want = arg_flag(state);
    if (cursor_showing() == want) return Qfalse;
    if (want) {
        while (ShowCursor(TRUE) < 0) {
        }
    } else {
        while (ShowCursor(FALSE) >= 0) {
        }
    }
    return Qtrue;
}

const Function kFunctions[] = {
    fn<-1>("get_pos", get_pos),
    fn<-1>("set_pos", set_pos),
    fn<-1>("get_clip_rect", get_clip_rect),
    fn<-1>("set_clip_rect", set_clip_rect),
    fn<0>("clip_to_main_window", clip_to_main_window),
    fn<0>("clip_to_viewport", clip_to_viewport),
    fn<0>("clear_clip", clear_clip),
    fn<0>("is_main_window_target?", is_main_window_target),
    fn<0>("is_viewport_target?", is_viewport_target),
    fn<0>("is_visible?", is_visible),
    fn<1>("show", show),
};

}  // namespace

void init_cursor(VALUE mKavro) {
    VALUE mCursor = rb_define_module_under(mKavro, "Cursor");
    define_module_functions(mCursor, kFunctions);
}

}  // namespace kv
