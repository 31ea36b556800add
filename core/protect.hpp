// Calling Ruby where no exception may escape.
//
// A Ruby exception is a longjmp. Raised inside a window procedure, a hook, a
// timer procedure, a finalizer or a thread hand-off it would jump over the
// Win32 frames that called us (Windows' own code, which must return normally)
// and over any C++ frame with a destructor (which then never runs). So every
// piece of Ruby work started from such a place goes through protect(): it
// runs the work under rb_protect and hands back the exception, if any, as a
// value, with Ruby's error state cleared. The caller decides what to do with
// it — report it (report_exception), drop it, or re-raise it with rb_exc_raise
// once it is back on a plain Ruby-called frame.
//
// The rule for the work itself: it may raise, so the frames between
// protect() and the raise must own nothing with a destructor. Keep the work a
// small lambda over plain values (VALUEs, pointers, integers) and build any
// C++ object outside it. The lambda object lives in the caller's frame, which
// rb_protect returns to normally.
#pragma once

#include <utility>

#include "core/ruby.hpp"

namespace kv {

// What a protected piece of work gave: its value, or the exception it raised
// (value is then Qnil). Both are ordinary Ruby values, reachable from the
// caller's stack for as long as it holds them.
struct Protected {
    VALUE value = Qnil;
    VALUE error = Qnil;
    bool ok() const { return NIL_P(error); }
};

namespace protect_detail {
Protected run(VALUE (*trampoline)(VALUE), void* work);

template <typename Work>
VALUE call(VALUE work) {
    return (*reinterpret_cast<Work*>(work))();
}
}  // namespace protect_detail

// Runs work() (a callable answering a VALUE) under rb_protect.
template <typename Work>
Protected protect(Work&& work) {
    using W = std::remove_reference_t<Work>;
    return protect_detail::run(&protect_detail::call<W>, static_cast<void*>(&work));
}

// Calls receiver.method(*args) under protection: the common case.
Protected protected_call(VALUE receiver, ID method, int argc, const VALUE* argv);

// The error report of callbacks: the exception's message and then the first
// line of its backtrace (only the message when there is no backtrace), each
// written with $stdout.puts. The report itself runs protected; should it
// raise (a broken message method, a closed $stdout), it is dropped.
void report_exception(VALUE exception);

}  // namespace kv
