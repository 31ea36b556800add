// KAVRO::Window: messages sent, posted and peeked at. wParam and lParam are
// unsigned 64-bit arguments: a negative Integer gives its two's complement.
#include "core/args.hpp"
#include "core/define.hpp"
#include "win32/window.hpp"

namespace kv::window {
namespace {

// SendMessageW returns only after the window has processed the message, so this call blocks until
// then. The result is signed, hence LL2NUM.
VALUE send_message(VALUE, VALUE w, VALUE message, VALUE wparam, VALUE lparam) {
    const HWND h = window_arg(w);
    const UINT msg = arg_u32(message);
    const WPARAM wp = static_cast<WPARAM>(arg_u64(wparam));
    const LPARAM lp = static_cast<LPARAM>(arg_u64(lparam));
    return LL2NUM(SendMessageW(h, msg, wp, lp));
}

// PostMessageW queues the message and returns without waiting. Success therefore means queued, not
// handled, and the window's own answer never comes back.
VALUE post_message(VALUE, VALUE w, VALUE message, VALUE wparam, VALUE lparam) {
    const HWND h = window_arg(w);
    const UINT msg = arg_u32(message);
    const WPARAM wp = static_cast<WPARAM>(arg_u64(wparam));
    const LPARAM lp = static_cast<LPARAM>(arg_u64(lparam));
    return bool_result(PostMessageW(h, msg, wp, lp));
}

struct Peek {
    HWND window;
    UINT min, max, remove;
};

// Shared by both peek functions, so that they convert the same four arguments in the same order
// before the queue is touched.
Peek peek_args(VALUE w, VALUE min, VALUE max, VALUE remove) {
    const HWND h = window_arg(w);
    const UINT lo = arg_u32(min), hi = arg_u32(max);
    return Peek{h, lo, hi, arg_u32(remove)};
}

VALUE peek_message(VALUE, VALUE w, VALUE min, VALUE max, VALUE remove) {
    const Peek p = peek_args(w, min, max, remove);
    MSG msg{};
    // PeekMessageW does not wait: with no matching message it returns zero at once, which becomes
    // nil. With min and max both 0 it filters by no message number.
    if (!PeekMessageW(&msg, p.window, p.min, p.max, p.remove)) return Qnil;
    // wParam is read back as unsigned and lParam as signed: with all 64 bits set, the first gives
    // 18446744073709551615 and the second -1.
    return rb_ary_new_from_args(6, handle_result(msg.hwnd), UINT2NUM(msg.message), ULL2NUM(msg.wParam),
                                LL2NUM(msg.lParam), UINT2NUM(msg.time), point_value(msg.pt.x, msg.pt.y));
}

// Tells only whether a message matched. If remove includes PM_REMOVE, that message leaves the
// queue and its contents are not returned.
VALUE peek_message2(VALUE, VALUE w, VALUE min, VALUE max, VALUE remove) {
    const Peek p = peek_args(w, min, max, remove);
    MSG msg{};
    return PeekMessageW(&msg, p.window, p.min, p.max, p.remove) ? Qtrue : Qfalse;
}

const Function kFunctions[] = {
    fn<4>("send_message", send_message),
    fn<4>("post_message", post_message),
    fn<4>("peek_message", peek_message),
    fn<4>("peek_message2", peek_message2),
};

}  // namespace

void define_message_functions(VALUE mWindow) { define_module_functions(mWindow, kFunctions); }

}  // namespace kv::window
