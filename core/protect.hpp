// Calling Ruby where no exception may escape.
//
// A Ruby exception is a longjmp. Raised inside a window procedure, a hook, a
// timer procedure, a finalizer or a thread hand-off it would jump over the
// Win32 frames that called us (Windows' own code, which must return normally)
// and over any C++ frame with a destructor (which then never runs). So every
// piece of Ruby work started from such a place goes through protect(): it
// runs the work under rb_protect and hands back what stopped it, if anything,
// as a value, with Ruby's error state cleared. The caller decides what to do
// with it — report it (report_exception, report_failure), drop it, or raise
// it again with rb_exc_raise once it is back on a plain Ruby-called frame.
//
// The same longjmp carries Ruby's non-local exits: a throw to a catch, and a
// break or return out of a block or proc to a frame further up. Those have
// no exception object (Ruby's error info is then an internal record that
// must never be handed to a Ruby method), and protect() stops them too,
// standing a RuntimeError in for them. A function called from Ruby that
// must clean up before letting one go on, as Ruby would, uses attempt() and
// resume() instead.
//
// The rule for the work itself: it may raise, so the frames between
// protect() and the raise must own nothing with a destructor. Keep the work a
// small lambda over plain values (VALUEs, pointers, integers) and build any
// C++ object outside it. The lambda object lives in the caller's frame, which
// rb_protect returns to normally.
#pragma once

#include <type_traits>
#include <utility>

#include "core/ruby.hpp"

namespace kv {

// What a protected piece of work gave: its value, or what stopped it (value
// is then Qnil). The values are ordinary Ruby values, reachable from the
// caller's stack for as long as it holds them.
struct Protected {
    VALUE value = Qnil;
    // The exception that stopped the work. For a non-local exit: after
    // protect(), a RuntimeError saying so; after attempt(), nil.
    VALUE error = Qnil;
    int state = 0;        // rb_protect's state: 0 when the work returned
    bool exited = false;  // stopped by a non-local exit, not an exception
    bool ok() const { return state == 0; }
};
static_assert(std::is_trivially_destructible_v<Protected>, "resume() jumps over the frame that holds it");

namespace protect_detail {
// What stopped a piece of work, given rb_protect's state (not 0).
Protected stopped(int state, bool keep_exits);

template <typename Work>
VALUE call(VALUE work) {
    return (*reinterpret_cast<Work*>(work))();
}

// The work under rb_protect; the way it went well is taken here, in the
// caller, for every callback pays for it.
template <typename Work>
Protected run(Work& work, bool keep_exits) {
    int state = 0;
    const VALUE value = rb_protect(&call<Work>, reinterpret_cast<VALUE>(&work), &state);
    if (state != 0) return stopped(state, keep_exits);
    Protected result;
    result.value = value;
    return result;
}
}  // namespace protect_detail

// Runs work() (a callable answering a VALUE) under rb_protect; stops
// everything, exceptions and non-local exits alike.
template <typename Work>
Protected protect(Work&& work) {
    return protect_detail::run(work, false);
}

// For a function called from Ruby: runs work() under rb_protect as protect()
// does, but what stopped it stays in Ruby's error state, for resume() to
// carry on with once the caller has cleaned up; between the two nothing may
// call Ruby. A caller that handles what it got instead calls dismiss().
template <typename Work>
Protected attempt(Work&& work) {
    return protect_detail::run(work, true);
}

// Lets what stopped an attempt() go on from here (rb_jump_tag), to where Ruby
// would take it: the exception to its rescue, the exit to its catch or frame.
[[noreturn]] void resume(const Protected& stopped);

// Drops what stopped an attempt(): Ruby's error state is cleared.
void dismiss(const Protected& stopped);

// Calls receiver.method(*args) under protection: the common case.
Protected protected_call(VALUE receiver, ID method, int argc, const VALUE* argv);

// The RuntimeError that stands for a non-local exit (rb_protect's state)
// stopped in where: "non-local exit (throw) from swo_on_focus". Its
// backtrace is Ruby's at the moment it is made. Nil should it fail to be made.
VALUE non_local_exit_error(int state, const char* where);

// The error report of callbacks: the exception's message and then the first
// line of its backtrace (only the message when there is no backtrace), each
// written with $stdout.puts. The report itself runs protected; should it
// raise (a broken message method, a closed $stdout), it is dropped.
void report_exception(VALUE exception);

// The error report of what stopped a protect(): its exception, or for a
// non-local exit the RuntimeError naming where it was stopped.
void report_failure(const Protected& stopped, const char* where);

}  // namespace kv
