// KavroSim: the cursor, mouse capture, the caret, keyboard focus, and what
// a test sets of the system.
//
//   cursor_pos -> [x, y], clip_rect -> [l, t, r, b], cursor_showing?,
//   show_cursor(flag) -> display counter, set_cursor_pos(x, y),
//   clip_cursor([l, t, r, b]) / clip_cursor(nil) (free) -> true/false,
//   capture, set_capture(h) -> previous, release_capture,
//   create_caret(h, width, height), set_caret_pos(x, y), destroy_caret,
//   focus, set_focus(h) -> previous, foreground -> the foreground window,
//   set_conversion_mode(mode) -> true/false   the conversion mode (IME_CMODE_)
//                               of the focused window's input-method context
//   windows_version -> [major, minor], set_windows_version(major, minor),
//   set_adapters([[description, [bytes]], ...]), use_machine_adapters,
//   set_next_timer_id(id)
//
// The settings raise NotImplementedError where the machine decides (real Win32).
#include "core/define.hpp"
#include "driver.hpp"
#include "system_control.hpp"

namespace kv::sim {
namespace {

VALUE bool_value(BOOL b) { return b ? Qtrue : Qfalse; }

void need_configurable(const char* what) {
    if (!system_configurable()) rb_raise(rb_eNotImpError, "%s cannot be set on real Win32", what);
}

// ---- Cursor

VALUE cursor_pos(VALUE) {
    POINT p{0, 0};
    GetCursorPos(&p);
    return rb_ary_new_from_args(2, INT2NUM(p.x), INT2NUM(p.y));
}

VALUE clip_rect(VALUE) {
    RECT r{0, 0, 0, 0};
    GetClipCursor(&r);
    return rect_value(r);
}

VALUE cursor_showing(VALUE) {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    return info.flags == CURSOR_SHOWING ? Qtrue : Qfalse;
}

VALUE show_cursor(VALUE, VALUE show) { return INT2NUM(ShowCursor(RTEST(show) ? TRUE : FALSE)); }

VALUE set_cursor_pos(VALUE, VALUE x, VALUE y) { return bool_value(SetCursorPos(int_arg(x), int_arg(y))); }

VALUE clip_cursor(VALUE, VALUE rect) {
    if (NIL_P(rect)) return bool_value(ClipCursor(nullptr));
    Check_Type(rect, T_ARRAY);
    if (RARRAY_LEN(rect) != 4) rb_raise(rb_eArgError, "a rectangle is [left, top, right, bottom]");
    RECT r{int_arg(rb_ary_entry(rect, 0)), int_arg(rb_ary_entry(rect, 1)), int_arg(rb_ary_entry(rect, 2)),
           int_arg(rb_ary_entry(rect, 3))};
    return bool_value(ClipCursor(&r));
}

// ---- Capture, caret, focus

VALUE capture(VALUE) { return handle_value(GetCapture()); }
VALUE set_capture(VALUE, VALUE h) { return handle_value(SetCapture(window_arg(h))); }
VALUE release_capture(VALUE) { return bool_value(ReleaseCapture()); }

VALUE create_caret(VALUE, VALUE h, VALUE width, VALUE height) {
    const HWND window = window_arg(h);
    return bool_value(CreateCaret(window, nullptr, int_arg(width), int_arg(height)));
}
VALUE set_caret_pos(VALUE, VALUE x, VALUE y) { return bool_value(SetCaretPos(int_arg(x), int_arg(y))); }
VALUE destroy_caret(VALUE) { return bool_value(DestroyCaret()); }

VALUE focus(VALUE) { return handle_value(GetFocus()); }
VALUE set_focus(VALUE, VALUE h) { return handle_value(SetFocus(window_arg(h))); }
VALUE foreground(VALUE) { return handle_value(GetForegroundWindow()); }

// ---- System

VALUE windows_version(VALUE) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExW(&info);
    return rb_ary_new_from_args(2, UINT2NUM(info.dwMajorVersion), UINT2NUM(info.dwMinorVersion));
}

VALUE set_windows_version(VALUE, VALUE major, VALUE minor) {
    need_configurable("the Windows version");
    system_set_windows_version(u32_arg(major), u32_arg(minor), 9200);
    return Qnil;
}

// [[description, [byte, ...]], ...]: checked and copied into plain storage
// (nothing here owns a destructor while Ruby may raise) before it is handed on.
VALUE set_adapters(VALUE, VALUE list) {
    need_configurable("network adapters");
    constexpr long kMax = 16;
    Check_Type(list, T_ARRAY);
    const long count = RARRAY_LEN(list);
    if (count > kMax) rb_raise(rb_eArgError, "at most 16 adapters");
    VALUE keep = rb_ary_new();
    AdapterSetup setup[kMax] = {};
    for (long i = 0; i < count; ++i) {
        VALUE entry = rb_ary_entry(list, i);
        Check_Type(entry, T_ARRAY);
        VALUE description = rb_str_dup(StringValue(RARRAY_PTR(entry)[0]));
        VALUE bytes = rb_ary_entry(entry, 1);
        Check_Type(bytes, T_ARRAY);
        if (RARRAY_LEN(bytes) > 8) rb_raise(rb_eArgError, "an address has at most 8 bytes");
        rb_ary_push(keep, description);
        setup[i].description = StringValueCStr(description);
        setup[i].length = static_cast<unsigned>(RARRAY_LEN(bytes));
        for (unsigned b = 0; b < setup[i].length; ++b)
            setup[i].address[b] = static_cast<std::uint8_t>(int_arg(rb_ary_entry(bytes, b)));
    }
    const bool ok = system_set_adapters(setup, static_cast<unsigned>(count));
    RB_GC_GUARD(keep);
    return ok ? Qtrue : Qfalse;
}

VALUE use_machine_adapters(VALUE) {
    system_use_machine_adapters();
    return Qnil;
}

// The id the next thread timer gets, when it is free: lets a test see an id
// given out a second time.
VALUE set_next_timer_id(VALUE, VALUE id) {
    need_configurable("thread timer ids");
    return system_set_next_timer_id(u32_arg(id)) ? Qtrue : Qfalse;
}

// As the user switches the input method to native input, or back: the
// context of the window that has the focus gets the conversion mode.
VALUE set_conversion_mode(VALUE, VALUE mode) {
    const DWORD conversion = u32_arg(mode);
    HWND h = GetFocus();
    HIMC context = h ? ImmGetContext(h) : nullptr;
    if (!context) return Qfalse;
    DWORD old_conversion = 0, sentence = 0;
    const bool done =
        ImmGetConversionStatus(context, &old_conversion, &sentence) && ImmSetConversionStatus(context, conversion, sentence);
    ImmReleaseContext(h, context);
    return done ? Qtrue : Qfalse;
}

const Function kFunctions[] = {
    fn<1>("set_conversion_mode", set_conversion_mode),
    fn<0>("cursor_pos", cursor_pos),
    fn<0>("clip_rect", clip_rect),
    fn<0>("cursor_showing?", cursor_showing),
    fn<1>("show_cursor", show_cursor),
    fn<2>("set_cursor_pos", set_cursor_pos),
    fn<1>("clip_cursor", clip_cursor),
    fn<0>("capture", capture),
    fn<1>("set_capture", set_capture),
    fn<0>("release_capture", release_capture),
    fn<3>("create_caret", create_caret),
    fn<2>("set_caret_pos", set_caret_pos),
    fn<0>("destroy_caret", destroy_caret),
    fn<0>("focus", focus),
    fn<1>("set_focus", set_focus),
    fn<0>("foreground", foreground),
    fn<0>("windows_version", windows_version),
    fn<2>("set_windows_version", set_windows_version),
    fn<1>("set_adapters", set_adapters),
    fn<0>("use_machine_adapters", use_machine_adapters),
    fn<1>("set_next_timer_id", set_next_timer_id),
};

}  // namespace

void define_system(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
