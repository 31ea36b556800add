// KavroSim: messages, the message loop, timers and the message log.
//
//   send_message(h, msg, wp = 0, lp = 0) -> Integer (a String lp is passed as UTF-16)
//   post_message(h, msg, wp = 0, lp = 0) -> true/false
//   pump(ms = 0), tick_count, set_timer(h, id, ms), kill_timer(h, id)
//   messages(h) -> [[msg, wparam, lparam], ...], clear_messages(h)
//   messages_dropped(h) -> how many older entries the window's log let go
//   clear_all_messages                      every log, destroyed windows' too
//   key_messages -> [[h, msg, wparam, lparam], ...]   WM_KEYFIRST..WM_KEYLAST
//     of every window, in arrival order; key_messages_dropped, clear_key_messages
//   message_log_limit, message_log_limit = n   entries a log keeps (100000)
#include "core/define.hpp"
#include "driver.hpp"
#include "message_log.hpp"

namespace kv::sim {
namespace {

// The four values of a message from the arguments (h, msg, wp = 0, lp = 0).
// A String lp is passed as a pointer to its UTF-16 copy, which text keeps
// alive for the caller.
struct Message {
    HWND hwnd;
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
    WideText text;
};

Message message_args(int argc, VALUE* argv, bool text_allowed) {
    VALUE h, msg, wp, lp;
    rb_scan_args(argc, argv, "22", &h, &msg, &wp, &lp);
    Message m{};
    m.hwnd = window_arg(h);
    m.msg = u32_arg(msg);
    m.wparam = NIL_P(wp) ? 0 : bits64_arg(wp);
    if (text_allowed && RB_TYPE_P(lp, T_STRING)) {
        m.text = wide_arg(lp);
        m.lparam = reinterpret_cast<LPARAM>(m.text.ptr);
    } else {
        m.lparam = NIL_P(lp) ? 0 : static_cast<LPARAM>(bits64_arg(lp));
    }
    return m;
}

VALUE send_message(int argc, VALUE* argv, VALUE) {
    Message m = message_args(argc, argv, true);
    LRESULT result = SendMessageW(m.hwnd, m.msg, m.wparam, m.lparam);
    RB_GC_GUARD(m.text.holder);
    return LL2NUM(result);
}

VALUE post_message(int argc, VALUE* argv, VALUE) {
    Message m = message_args(argc, argv, false);
    return PostMessageW(m.hwnd, m.msg, m.wparam, m.lparam) ? Qtrue : Qfalse;
}

VALUE pump(int argc, VALUE* argv, VALUE) {
    VALUE ms;
    rb_scan_args(argc, argv, "01", &ms);
    return INT2NUM(backend().pump(u32_arg(ms, 0)));
}

VALUE tick_count(VALUE) { return ULL2NUM(backend().tick_count()); }

VALUE messages(VALUE, VALUE h) {
    HWND hwnd = window_arg(h);
    size_t n = log_size(hwnd);
    VALUE out = rb_ary_new_capa(static_cast<long>(n));
    for (size_t i = 0; i < n; ++i) {
        LogEntry e;
        if (!log_entry(hwnd, i, &e)) break;
        rb_ary_push(out, rb_ary_new_from_args(3, UINT2NUM(e.msg), ULL2NUM(e.wparam), LL2NUM(e.lparam)));
    }
    return out;
}

VALUE clear_messages(VALUE, VALUE h) {
    log_clear(window_arg(h));
    return Qnil;
}

VALUE messages_dropped(VALUE, VALUE h) { return ULL2NUM(log_dropped(window_arg(h))); }

VALUE clear_all_messages(VALUE) {
    log_clear_all();
    return Qnil;
}

VALUE key_messages(VALUE) {
    size_t n = key_log_size();
    VALUE out = rb_ary_new_capa(static_cast<long>(n));
    for (size_t i = 0; i < n; ++i) {
        KeyLogEntry e;
        if (!key_log_entry(i, &e)) break;
        rb_ary_push(out, rb_ary_new_from_args(4, handle_value(e.hwnd), UINT2NUM(e.message.msg),
                                              ULL2NUM(e.message.wparam), LL2NUM(e.message.lparam)));
    }
    return out;
}

VALUE key_messages_dropped(VALUE) { return ULL2NUM(key_log_dropped()); }

VALUE clear_key_messages(VALUE) {
    key_log_clear();
    return Qnil;
}

VALUE message_log_limit(VALUE) { return ULL2NUM(log_limit()); }

VALUE set_message_log_limit(VALUE, VALUE limit) {
    const std::uint64_t n = bits64_arg(limit);
    if (n == 0 || n > (1ull << 32)) rb_raise(rb_eArgError, "a log keeps from 1 to 2**32 entries");
    set_log_limit(static_cast<size_t>(n));
    return limit;
}

VALUE set_timer(VALUE, VALUE h, VALUE id, VALUE ms) {
    HWND hwnd = window_arg(h);
    UINT_PTR event = static_cast<UINT_PTR>(bits64_arg(id));
    UINT elapse = u32_arg(ms);
    UINT_PTR result = as_owner(hwnd, [&] { return SetTimer(hwnd, event, elapse, nullptr); });
    return result ? ULL2NUM(result) : Qnil;
}

VALUE kill_timer(VALUE, VALUE h, VALUE id) {
    HWND hwnd = window_arg(h);
    UINT_PTR event = static_cast<UINT_PTR>(bits64_arg(id));
    return as_owner(hwnd, [&] { return KillTimer(hwnd, event); }) ? Qtrue : Qfalse;
}

const Function kFunctions[] = {
    fn<-1>("send_message", send_message),
    fn<-1>("post_message", post_message),
    fn<-1>("pump", pump),
    fn<0>("tick_count", tick_count),
    fn<1>("messages", messages),
    fn<1>("clear_messages", clear_messages),
    fn<1>("messages_dropped", messages_dropped),
    fn<0>("clear_all_messages", clear_all_messages),
    fn<0>("key_messages", key_messages),
    fn<0>("key_messages_dropped", key_messages_dropped),
    fn<0>("clear_key_messages", clear_key_messages),
    fn<0>("message_log_limit", message_log_limit),
    fn<1>("message_log_limit=", set_message_log_limit),
    fn<3>("set_timer", set_timer),
    fn<2>("kill_timer", kill_timer),
};

}  // namespace

void define_messages(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
