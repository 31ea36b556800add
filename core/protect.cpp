/*
 * Runs a piece of Ruby work under rb_protect and turns whatever it raises into an ordinary return
 * value; the single method call and the exception printer are both built on that one step.
 */
#include "core/protect.hpp"

namespace kv {

namespace protect_detail {

Protected run(VALUE (*trampoline)(VALUE), void* work) {
    int state = 0;
    Protected result;
    result.value = rb_protect(trampoline, reinterpret_cast<VALUE>(work), &state);
    if (state != 0) {
        result.value = Qnil;
        result.error = rb_errinfo();
        // Read before this line clears it: once the error state is nil, the exception can no
        // longer be fetched.
        rb_set_errinfo(Qnil);
        // A throw/catch or break that left the work has no exception object;
        // it is still stopped here.
        if (NIL_P(result.error)) result.error = rb_exc_new_cstr(rb_eRuntimeError, "non-local exit from a callback");
    }
    return result;
}

}  // namespace protect_detail

Protected protected_call(VALUE receiver, ID method, int argc, const VALUE* argv) {
    // The capture copies the argv pointer, not the arguments, which is enough because the call has
    // finished before this function returns.
    return protect([=] { return rb_funcallv(receiver, method, argc, argv); });
}

void report_exception(VALUE exception) {
    protect([=] {
        VALUE out = rb_gv_get("$stdout");
        VALUE message = rb_funcall(exception, rb_intern("message"), 0);
        rb_funcall(out, rb_intern("puts"), 1, message);
        VALUE backtrace = rb_funcall(exception, rb_intern("backtrace"), 0);
        if (RB_TYPE_P(backtrace, T_ARRAY) && RARRAY_LEN(backtrace) > 0)
            rb_funcall(out, rb_intern("puts"), 1, rb_ary_entry(backtrace, 0));
        return Qnil;
    });
}

}  // namespace kv
