// KAVRO::Window: rectangles and points, placement, position and size,
// styles, and the window's and its class's data.
#include "core/args.hpp"
#include "core/define.hpp"
#include "win32/window.hpp"

namespace kv::window {
namespace {

// ---- Arrays of coordinates

void check_array(VALUE value, const char* message) {
    // This must run before rb_ary_entry touches the value, since that call does not check that it
    // was given an Array.
    if (!RB_TYPE_P(value, T_ARRAY)) rb_raise(rb_eTypeError, "%s", message);
}

// Reading past the end of the array yields nil, so a short array hands nil to arg_i32; extra
// elements are ignored.
LONG element(VALUE array, long i) { return arg_i32(rb_ary_entry(array, i)); }

// The caller has already run check_array. Braces evaluate left to right, so the elements are
// converted in the order left, top, right, bottom and the first bad one raises.
RECT rect_arg(VALUE array) {
    return RECT{element(array, 0), element(array, 1), element(array, 2), element(array, 3)};
}

POINT point_arg(VALUE array) { return POINT{element(array, 0), element(array, 1)}; }

// ---- Rectangles and points

VALUE get_rect(VALUE, VALUE w) {
    // The result of GetWindowRect is not looked at, so the zeros set here are the answer when the
    // call fails, as it does for the null window.
    RECT r{0, 0, 0, 0};
    GetWindowRect(window_arg(w), &r);
    return rect_value(r);
}

VALUE get_client_rect(VALUE, VALUE w) {
    // A client rectangle starts at 0, 0, so its right and bottom are the client area's width and
    // height.
    RECT r{0, 0, 0, 0};
    GetClientRect(window_arg(w), &r);
    return rect_value(r);
}

// These are screen coordinates even for a child window, whereas set_origin places a child relative
// to its parent's client area.
VALUE get_origin(VALUE, VALUE w) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(window_arg(w), &r);
    return point_value(r.left, r.top);
}

VALUE get_size(VALUE, VALUE w) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(window_arg(w), &r);
    // The right and bottom edges lie just outside the window, so the plain difference is the size:
    // left 100 and right 900 give 800.
    return point_value(r.right - r.left, r.bottom - r.top);
}

// The window rectangle that holds a client rectangle; the rectangle given
// when the adjustment fails.
VALUE adjust_rect(VALUE, VALUE rect, VALUE style, VALUE has_menu, VALUE ex_style) {
    check_array(rect, "Expected an array for the 'rect' parameter!");
    const RECT given = rect_arg(rect);
    const DWORD style_bits = arg_u32(style);
    const DWORD ex_style_bits = arg_u32(ex_style);
    RECT r = given;
    if (!AdjustWindowRectEx(&r, style_bits, arg_flag(has_menu) ? TRUE : FALSE, ex_style_bits)) r = given;
    return rect_value(r);
}

VALUE client_to_screen(VALUE, VALUE w, VALUE x, VALUE y) {
    const HWND h = window_arg(w);
    POINT p{arg_i32(x), arg_i32(y)};
    ClientToScreen(h, &p);
    return point_value(p.x, p.y);
}

VALUE screen_to_client(VALUE, VALUE w, VALUE x, VALUE y) {
    const HWND h = window_arg(w);
    POINT p{arg_i32(x), arg_i32(y)};
    ScreenToClient(h, &p);
    return point_value(p.x, p.y);
}

VALUE map_point(VALUE, VALUE from, VALUE to, VALUE x, VALUE y) {
    const HWND from_window = window_arg(from);
    // The null window stands for the screen on either side, so nil as the source converts from
    // screen to client coordinates, and nil as the target does the reverse.
    const HWND to_window = window_arg(to);
    POINT p{arg_i32(x), arg_i32(y)};
    MapWindowPoints(from_window, to_window, &p, 1);
    return point_value(p.x, p.y);
}

// ---- Placement

VALUE get_placement(VALUE, VALUE w) {
    WINDOWPLACEMENT p{};
    // Windows checks the structure by its length, so it is set before the call. It is also the
    // first element returned, even when the call fails and the rest stays zero.
    p.length = sizeof p;
    GetWindowPlacement(window_arg(w), &p);
    // Apart from the leading length, the order is that of set_placement's arguments, so the values
    // can be passed back. For an ordinary top-level window the normal rectangle is in workspace
    // coordinates, which differ from get_rect's when a taskbar sits at the top or left.
    return rb_ary_new_from_args(6, UINT2NUM(p.length), UINT2NUM(p.flags), UINT2NUM(p.showCmd),
                                point_value(p.ptMinPosition.x, p.ptMinPosition.y),
                                point_value(p.ptMaxPosition.x, p.ptMaxPosition.y), rect_value(p.rcNormalPosition));
}

// The three Arrays are checked before any number is converted.
VALUE set_placement(VALUE, VALUE w, VALUE flags, VALUE show_command, VALUE min_pt, VALUE max_pt, VALUE rect) {
    const HWND h = window_arg(w);
    check_array(min_pt, "Expected an array for the 'min_pt' parameter!");
    check_array(max_pt, "Expected an array for the 'max_pt' parameter!");
    check_array(rect, "Expected an array for the 'rect' parameter!");
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    p.flags = arg_u32(flags);
    p.showCmd = arg_u32(show_command);
    p.ptMinPosition = point_arg(min_pt);
    p.ptMaxPosition = point_arg(max_pt);
    p.rcNormalPosition = rect_arg(rect);
    return bool_result(SetWindowPlacement(h, &p));
}

// ---- Position and size

VALUE set_pos(VALUE, VALUE w, VALUE insert_after, VALUE x, VALUE y, VALUE width, VALUE height, VALUE flags) {
    const HWND h = window_arg(w);
    // Unchecked, for HWND_TOPMOST (-1) and HWND_NOTOPMOST (-2).
    const HWND after = reinterpret_cast<HWND>(static_cast<std::intptr_t>(arg_i64(insert_after)));
    // These conversions and that of the flags finish before SetWindowPos runs, so an argument that
    // raises moves nothing.
    const int px = arg_i32(x), py = arg_i32(y), cx = arg_i32(width), cy = arg_i32(height);
    return bool_result(SetWindowPos(h, after, px, py, cx, cy, arg_u32(flags)));
}

VALUE move(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 5, 6);
    const HWND h = window_arg(argv[0]);
    const int x = arg_i32(argv[1]), y = arg_i32(argv[2]), cx = arg_i32(argv[3]), cy = arg_i32(argv[4]);
    const bool repaint = argc < 6 || arg_flag(argv[5]);
    return bool_result(MoveWindow(h, x, y, cx, cy, repaint ? TRUE : FALSE));
}

// set_rect, set_origin and set_size: one SetWindowPos at the top of the Z
// order that also shows the window; without activation the Z order stays.
constexpr UINT kPlaceFlags = SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED;  // 0x260
constexpr UINT kQuietFlags = SWP_NOACTIVATE | SWP_NOZORDER;                          // 0x14

// With activation and no extra flag the result is 0x260. For set_size without activation it is
// 0x260 | 0x2 | 0x14 = 0x276.
UINT place_flags(bool activate, UINT extra) { return kPlaceFlags | extra | (activate ? 0 : kQuietFlags); }

VALUE set_rect(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 5, 6);
    const HWND h = window_arg(argv[0]);
    const int left = arg_i32(argv[1]), top = arg_i32(argv[2]), right = arg_i32(argv[3]), bottom = arg_i32(argv[4]);
    const bool activate = argc < 6 || arg_flag(argv[5]);
    // The size in 64 bits, wrapped to 32 as Windows computes it: a rectangle
    // wider than the 32-bit range gives Win32 the negative size it takes as 0.
    const int cx = low_i32(static_cast<std::int64_t>(right) - left);
    const int cy = low_i32(static_cast<std::int64_t>(bottom) - top);
    return bool_result(SetWindowPos(h, nullptr, left, top, cx, cy, place_flags(activate, 0)));
}

VALUE set_origin(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 3, 4);
    const HWND h = window_arg(argv[0]);
    const int x = arg_i32(argv[1]), y = arg_i32(argv[2]);
    const bool activate = argc < 4 || arg_flag(argv[3]);
    // SWP_NOSIZE makes Windows ignore the two zero sizes.
    return bool_result(SetWindowPos(h, nullptr, x, y, 0, 0, place_flags(activate, SWP_NOSIZE)));
}

VALUE set_size(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 3, 4);
    const HWND h = window_arg(argv[0]);
    const int cx = arg_i32(argv[1]), cy = arg_i32(argv[2]);
    const bool activate = argc < 4 || arg_flag(argv[3]);
    // SWP_NOMOVE makes Windows ignore the zero position, so the window grows or shrinks from its
    // top left corner.
    return bool_result(SetWindowPos(h, nullptr, 0, 0, cx, cy, place_flags(activate, SWP_NOMOVE)));
}

// Gives the window a sizing frame or takes it away; false, touching
// nothing, when it already has the frame asked for.
VALUE set_resizeable(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 3);
    const HWND h = window_arg(argv[0]);
    const bool state = arg_flag(argv[1]);
    const bool activate = argc < 3 || arg_flag(argv[2]);
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    // The masked bit is turned into a bool first, because WS_THICKFRAME is not 1 and would never
    // equal a true state directly.
    if (((style & WS_THICKFRAME) != 0) == state) return Qfalse;
    // Only one window at a time can be locked against drawing, so nothing between here and the
    // unlocking call may return or raise.
    LockWindowUpdate(h);
    // The mask is widened to LONG_PTR before it is inverted, so the other style bits are all kept.
    SetWindowLongPtrW(h, GWL_STYLE, state ? (style | WS_THICKFRAME) : (style & ~static_cast<LONG_PTR>(WS_THICKFRAME)));
    LockWindowUpdate(nullptr);
    // Windows caches the frame, so the new style shows only after SWP_FRAMECHANGED. Unlike
    // place_flags, SWP_NOZORDER is set here even when activating. A hidden window is shown as
    // well.
    const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOOWNERZORDER |
                       (activate ? 0 : SWP_NOACTIVATE);
    return bool_result(SetWindowPos(h, nullptr, 0, 0, 0, 0, flags));
}

// ---- Window and class data

VALUE get_long(VALUE, VALUE w, VALUE index) {
    const HWND h = window_arg(w);
    // A zero may be the stored value or a failed call; the answer does not tell them apart.
    return LL2NUM(GetWindowLongPtrW(h, arg_i32(index)));
}

VALUE set_long(VALUE, VALUE w, VALUE index, VALUE value) {
    const HWND h = window_arg(w);
    const int i = arg_i32(index);
    // The answer is the previous value, which a caller can keep to restore it later. A changed
    // frame style takes effect only after a set_pos with SWP_FRAMECHANGED.
    return LL2NUM(SetWindowLongPtrW(h, i, static_cast<LONG_PTR>(arg_i64(value))));
}

VALUE get_class_long(VALUE, VALUE w, VALUE index) {
    const HWND h = window_arg(w);
    // Class values are returned unsigned, unlike those of get_long.
    return ULL2NUM(GetClassLongPtrW(h, arg_i32(index)));
}

VALUE set_class_long(VALUE, VALUE w, VALUE index, VALUE value) {
    const HWND h = window_arg(w);
    const int i = arg_i32(index);
    // The value belongs to the window class, so the change reaches every window of that class, not
    // just the one named.
    return ULL2NUM(SetClassLongPtrW(h, i, static_cast<LONG_PTR>(arg_i64(value))));
}

// The number in fn<> counts the Ruby arguments without self. Functions with -1 receive argc and
// argv and check the count themselves through check_argc, so a new optional argument means
// changing that range too.
const Function kFunctions[] = {
    // Rectangles and points.
    fn<1>("get_rect", get_rect),
    fn<1>("get_client_rect", get_client_rect),
    fn<1>("get_origin", get_origin),
    fn<1>("get_size", get_size),
    fn<4>("adjust_rect", adjust_rect),
    fn<3>("client_to_screen", client_to_screen),
    fn<3>("screen_to_client", screen_to_client),
    fn<4>("map_point", map_point),
    // Placement.
    fn<1>("get_placement", get_placement),
    fn<6>("set_placement", set_placement),
    // Position and size.
    fn<7>("set_pos", set_pos),
    fn<-1>("move", move),
    fn<-1>("set_rect", set_rect),
    fn<-1>("set_origin", set_origin),
    fn<-1>("set_size", set_size),
    fn<-1>("set_resizeable", set_resizeable),
    // Window and class data.
    fn<2>("get_long", get_long),
    fn<3>("set_long", set_long),
    fn<2>("get_class_long", get_class_long),
    fn<3>("set_class_long", set_class_long),
};

}  // namespace

void define_geometry_functions(VALUE mWindow) { define_module_functions(mWindow, kFunctions); }

}  // namespace kv::window
