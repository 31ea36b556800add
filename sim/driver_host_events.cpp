// KavroSim: what the simulated host itself does with the messages that reach
// its windows. A window's own procedure (the driver's recording procedure,
// message_log.cpp) hands each message it receives to the Ruby block set for
// that window, after recording it: the host reacts to what reaches it and
// never to what a subclass (the extension's observers) kept from it. The host
// substitute runs its tools and timers this way (kavro_sim/host_ui.rb).
//
//   on_host_message(h) { |msg, wparam, lparam| ... }   (without a block: none)
//
// Blocks run on the thread that set them, the Ruby thread that drives the
// host; a message that reaches the window on another thread is recorded but
// not handed on. A block's exception never leaves the window procedure: it is
// written to the standard error and dropped.
#include <mutex>
#include <unordered_set>

#include "core/define.hpp"
#include "driver.hpp"
#include "host_events.hpp"

namespace kv::sim {
namespace {

// Windows with a block, and the thread that set them; the lock is never held
// across a call into Ruby or Win32.
std::mutex g_mutex;
std::unordered_set<std::uint64_t> g_hooked;
DWORD g_host_thread = 0;

std::uint64_t key(HWND hwnd) { return reinterpret_cast<std::uint64_t>(hwnd); }

bool hooked(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_hooked.count(key(hwnd)) != 0 && GetCurrentThreadId() == g_host_thread;
}

// The blocks by window handle: a Hash kept on the KavroSim module, so that
// the collector sees them and moves them as it likes.
VALUE blocks() {
    VALUE module = rb_const_get(rb_cObject, rb_intern("KavroSim"));
    ID name = rb_intern("@host_message_blocks");
    VALUE table = rb_attr_get(module, name);
    if (NIL_P(table)) {
        table = rb_hash_new();
        rb_ivar_set(module, name, table);
    }
    return table;
}

struct Delivery {
    HWND hwnd;
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
};

VALUE deliver(VALUE data) {
    const Delivery* d = reinterpret_cast<const Delivery*>(data);
    VALUE table = blocks();
    VALUE handle = handle_value(d->hwnd);
    VALUE block = rb_hash_lookup(table, handle);
    if (d->msg == WM_NCDESTROY) rb_hash_delete(table, handle);
    if (NIL_P(block)) return Qnil;
    VALUE args[3] = {UINT2NUM(d->msg), ULL2NUM(d->wparam), LL2NUM(d->lparam)};
    return rb_proc_call_with_block(block, 3, args, Qnil);
}

VALUE on_host_message(VALUE, VALUE h) {
    HWND hwnd = window_arg(h);
    VALUE block = rb_block_given_p() ? rb_block_proc() : Qnil;
    VALUE table = blocks();
    if (NIL_P(block)) {
        rb_hash_delete(table, handle_value(hwnd));
    } else {
        rb_hash_aset(table, handle_value(hwnd), block);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    if (NIL_P(block)) {
        g_hooked.erase(key(hwnd));
    } else {
        g_hooked.insert(key(hwnd));
        g_host_thread = GetCurrentThreadId();
    }
    return Qnil;
}

const Function kFunctions[] = {
    fn<1>("on_host_message", on_host_message),
};

}  // namespace

void host_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept {
    if (!hooked(hwnd)) return;
    if (msg == WM_NCDESTROY) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_hooked.erase(key(hwnd));
    }
    Delivery d{hwnd, msg, wparam, lparam};
    int state = 0;
    rb_protect(deliver, reinterpret_cast<VALUE>(&d), &state);
    if (state) {
        VALUE error = rb_errinfo();
        rb_set_errinfo(Qnil);
        if (rb_obj_is_kind_of(error, rb_eException)) {
            VALUE text = rb_protect([](VALUE e) { return rb_funcall(e, rb_intern("full_message"), 0); }, error, &state);
            if (!state && RB_TYPE_P(text, T_STRING)) rb_protect([](VALUE s) { return rb_io_puts(1, &s, rb_stderr); }, text, &state);
            if (state) rb_set_errinfo(Qnil);
        }
    }
}

void define_host_events(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
