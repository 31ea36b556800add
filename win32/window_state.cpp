// KAVRO::Window: what state a window is in, activation and focus, the
// capture and the caret, showing, enabling and closing.
#include "core/args.hpp"
#include "core/define.hpp"
#include "host/layout.hpp"
#include "win32/window.hpp"

namespace kv::window {
namespace {

// ---- State queries

VALUE is_valid(VALUE, VALUE handle) {
    // The number is cast to a handle here instead of going through window_arg, so IsWindow itself
    // gives the answer. Windows reuses handles, so a valid one may by now belong to a different
    // window.
    return bool_result(IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(arg_u64(handle)))));
}

// GetActiveWindow looks only at the calling thread's message queue, so a window of another thread
// gives false even while it is in the foreground.
VALUE is_active(VALUE, VALUE w) { return window_arg(w) == GetActiveWindow() ? Qtrue : Qfalse; }
// IsWindowVisible tests the visible style of the window and its parents, so a window wholly
// covered by others still counts as visible.
VALUE is_visible(VALUE, VALUE w) { return bool_result(IsWindowVisible(window_arg(w))); }
VALUE is_unicode(VALUE, VALUE w) { return bool_result(IsWindowUnicode(window_arg(w))); }
VALUE is_maximized(VALUE, VALUE w) { return bool_result(IsZoomed(window_arg(w))); }
VALUE is_minimized(VALUE, VALUE w) { return bool_result(IsIconic(window_arg(w))); }

// Restored means neither minimized nor maximized. Visibility is not tested, so a hidden window of
// normal size gives true as well.
VALUE is_restored(VALUE, VALUE w) {
    const HWND h = window_arg(w);
    return !IsIconic(h) && !IsZoomed(h) ? Qtrue : Qfalse;
}

// IsChild takes the parent first, the reverse of the order here. Descendants at any depth count,
// not just direct children.
VALUE is_child(VALUE, VALUE w, VALUE parent) {
    const HWND child = window_arg(w);
    return bool_result(IsChild(window_arg(parent), child));
}

VALUE is_input_enabled(VALUE, VALUE w) { return bool_result(IsWindowEnabled(window_arg(w))); }

VALUE is_resizeable(VALUE, VALUE w) {
    return (GetWindowLongPtrW(window_arg(w), GWL_STYLE) & WS_THICKFRAME) ? Qtrue : Qfalse;
}

// ---- Activation, focus, capture and caret

VALUE get_active(VALUE) { return handle_result(GetActiveWindow()); }
// The result is the window that was active before, not the one just activated.
VALUE set_active(VALUE, VALUE w) { return handle_result(SetActiveWindow(window_arg(w))); }
VALUE get_foreground_window(VALUE) { return handle_result(GetForegroundWindow()); }
VALUE get_keyboard_focus(VALUE) { return handle_result(GetFocus()); }
// As with set_active, the result is the previous holder, here of the keyboard focus.
VALUE set_keyboard_focus(VALUE, VALUE w) { return handle_result(SetFocus(window_arg(w))); }
VALUE get_capture_window(VALUE) { return handle_result(GetCapture()); }

// The window under the caret. The caret's position is in the client
// coordinates of the caret's own window (which the thread's input state
// names), so it is taken to the screen first; without a caret there is no
// window to answer.
VALUE get_caret_window(VALUE) {
    POINT p{0, 0};
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // GetCaretPos answers a point also when the thread has no caret.
    if (!GetCaretPos(&p) || !GetGUIThreadInfo(GetCurrentThreadId(), &info) || !info.hwndCaret) return Qnil;
    if (!ClientToScreen(info.hwndCaret, &p)) return Qnil;
    return handle_result(WindowFromPoint(p));
}

VALUE bring_to_top(VALUE, VALUE w) { return bool_result(BringWindowToTop(window_arg(w))); }

// ---- Showing, enabling, closing

VALUE show(VALUE, VALUE w, VALUE command) {
    const HWND h = window_arg(w);
    return INT2NUM(ShowWindow(h, arg_i32(command)));
}

#if !KAVRO_REDUCED
// ShowWindow answers whether the window was visible, not whether it acted:
// any window counts as acted on, the null window (nil) as not.
VALUE show_in_state(VALUE w, int command) {
    const HWND h = window_arg(w);
    if (!h) return Qfalse;
    ShowWindow(h, command);
    return Qtrue;
}

VALUE maximize(VALUE, VALUE w) { return show_in_state(w, SW_SHOWMAXIMIZED); }
VALUE minimize(VALUE, VALUE w) { return show_in_state(w, SW_MINIMIZE); }
VALUE restore(VALUE, VALUE w) { return show_in_state(w, SW_RESTORE); }
#endif

VALUE enable_input(VALUE, VALUE w, VALUE state) {
    const HWND h = window_arg(w);
    // EnableWindow returns nonzero if the window was disabled before the call. The result is thus
    // the earlier state, not success: disabling a window that was enabled gives zero.
    return bool_result(EnableWindow(h, arg_flag(state) ? TRUE : FALSE));
}

// Windows keeps at most one window locked at a time, so the call fails while another is locked.
VALUE lock_update(VALUE, VALUE w) { return bool_result(LockWindowUpdate(window_arg(w))); }

// A request sent to no window (nil) returns 0 as well; it closed nothing.
VALUE close(VALUE, VALUE w) {
    const HWND h = window_arg(w);
    return h && SendMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0) == 0 ? Qtrue : Qfalse;
}

// The window lays itself out again, as the host main window does after a
// bar is shown or hidden, and is redrawn.
VALUE refresh(VALUE, VALUE w) { return sketchup::refresh_layout(window_arg(w)) ? Qtrue : Qfalse; }

// Needed after a menu is changed on a window that already exists, as the bar does not redraw
// itself then.
VALUE draw_menu_bar(VALUE, VALUE w) { return bool_result(DrawMenuBar(window_arg(w))); }

// The number in fn counts the Ruby arguments without the receiver: show takes self, w and command,
// hence fn<2>. The KAVRO_REDUCED condition must match the one around the definitions, or the table
// would name functions that are not compiled.
const Function kFunctions[] = {
    // States.
    fn<1>("is_valid?", is_valid),
    fn<1>("is_active?", is_active),
    fn<1>("is_visible?", is_visible),
    fn<1>("is_unicode?", is_unicode),
    fn<1>("is_maximized?", is_maximized),
    fn<1>("is_minimized?", is_minimized),
    fn<1>("is_restored?", is_restored),
    fn<2>("is_child?", is_child),
    fn<1>("is_input_enabled", is_input_enabled),
    fn<1>("is_resizeable", is_resizeable),
    // Activation, focus, capture and caret.
    fn<0>("get_active", get_active),
    fn<1>("set_active", set_active),
    fn<0>("get_foreground_window", get_foreground_window),
    fn<0>("get_keyboard_focus", get_keyboard_focus),
    fn<1>("set_keyboard_focus", set_keyboard_focus),
    fn<0>("get_capture_window", get_capture_window),
    fn<0>("get_caret_window", get_caret_window),
    fn<1>("bring_to_top", bring_to_top),
    // Showing, enabling, closing.
    fn<2>("show", show),
#if !KAVRO_REDUCED
    fn<1>("maximize", maximize),
    fn<1>("minimize", minimize),
    fn<1>("restore", restore),
#endif
    fn<2>("enable_input", enable_input),
    fn<1>("lock_update", lock_update),
    fn<1>("close", close),
    fn<1>("refresh", refresh),
    fn<1>("draw_menu_bar", draw_menu_bar),
};

}  // namespace

void define_state_functions(VALUE mWindow) { define_module_functions(mWindow, kFunctions); }

}  // namespace kv::window
