#include "core/protect.hpp"

namespace kv {

namespace {

// rb_protect's states for the ways out of a piece of work (Ruby's own tags,
// the same since 1.9): the ones a plug-in's code can take.
const char* exit_kind(int state) {
    switch (state) {
        case 1: return "return";
        case 2: return "break";
        case 3: return "next";
        case 4: return "retry";
        case 5: return "redo";
        case 7: return "throw";
        default: return "jump";
    }
}

// Whether Ruby's error info is an exception. After a non-local exit it is
// an internal record (a throw's, which has no class, or a Fixnum for a
// thread being killed) that nothing may be asked of: only the kinds of
// object an exception can be (a plain object, or one an extension wraps)
// are asked whether they are one.
bool is_exception(VALUE info) {
    if (SPECIAL_CONST_P(info)) return false;
    const auto type = BUILTIN_TYPE(info);
    return (type == T_OBJECT || type == T_DATA) && RTEST(rb_obj_is_kind_of(info, rb_eException));
}

struct ExitError {
    int state;
    const char* where;
};

VALUE make_exit_error(VALUE data) {
    const auto* e = reinterpret_cast<const ExitError*>(data);
    VALUE error = rb_exc_new_str(rb_eRuntimeError,
                                 rb_sprintf("non-local exit (%s) from %s", exit_kind(e->state), e->where));
    rb_funcall(error, rb_intern("set_backtrace"), 1, rb_make_backtrace());
    return error;
}

}  // namespace

namespace protect_detail {

Protected stopped(int state, bool keep_exits) {
    Protected result;
    result.state = state;
    const VALUE info = rb_errinfo();
    result.exited = !is_exception(info);
    if (!result.exited) result.error = info;
    if (keep_exits) return result;  // for resume()
    rb_set_errinfo(Qnil);
    if (result.exited) result.error = non_local_exit_error(state, "a callback");
    return result;
}

}  // namespace protect_detail

void resume(const Protected& stopped) { rb_jump_tag(stopped.state); }

void dismiss(const Protected&) { rb_set_errinfo(Qnil); }

Protected protected_call(VALUE receiver, ID method, int argc, const VALUE* argv) {
    // The capture copies the argv pointer, not the arguments, which is enough because the call has
    // finished before this function returns.
    return protect([=] { return rb_funcallv(receiver, method, argc, argv); });
}

// Made under a plain rb_protect: what making it raises (a redefined
// RuntimeError#initialize) must not come back here through protect().
VALUE non_local_exit_error(int state, const char* where) {
    ExitError e{state, where};
    int failed = 0;
    VALUE error = rb_protect(make_exit_error, reinterpret_cast<VALUE>(&e), &failed);
    if (failed == 0) return error;
    rb_set_errinfo(Qnil);
    return Qnil;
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

void report_failure(const Protected& stopped, const char* where) {
    if (stopped.ok()) return;
    report_exception(stopped.exited ? non_local_exit_error(stopped.state, where) : stopped.error);
}

}  // namespace kv
