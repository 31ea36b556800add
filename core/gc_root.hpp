// Ruby values the extension keeps beyond one call.
//
// The collector neither sees plain C++ variables nor knows that they point
// into its heap: a value kept only there may be freed (a host class that a
// plug-in removes with remove_const) or, with compaction (GC.compact, auto-
// compaction in Ruby 3.2), moved, and the variable then points at garbage.
// So every such value lives in a slot registered with the collector as a
// root: a root keeps the value alive and pins it, so its address stays
// valid. This is the one way the extension keeps values:
//
// - a single value (a host class, a constant, a procedure): a GcRoot, or a
//   VALUE field registered with pin_root() before it is filled;
// - a changing set (observers, pending post values, timer and message-box
//   procedures): a GcRoot holding an Array or Hash. The container is pinned;
//   what it holds may move, and the container is updated by the collector,
//   so the values are always read through it;
// - values held by a native record wrapped in a Ruby object: TypedData with a
//   mark function using rb_gc_mark_movable and a compact function using
//   rb_gc_location, so the record is updated when its values move.
#pragma once

#include "core/ruby.hpp"

namespace kv {

// Registers the slot at address as a root; the slot must have static storage
// duration (a global or a static member) and hold a VALUE at all times.
inline void pin_root(VALUE* address) { rb_gc_register_address(address); }

// A process-wide slot for one Ruby value, registered as a root the first time
// a value is stored. Declare it at namespace scope (static storage).
class GcRoot {
   public:
    GcRoot() = default;
    GcRoot(const GcRoot&) = delete;
    GcRoot& operator=(const GcRoot&) = delete;

    VALUE get() const { return value_; }
    void set(VALUE value) {
        if (!registered_) {
            rb_gc_register_address(&value_);
            registered_ = true;
        }
        value_ = value;
    }
    // Drops the value (the slot stays registered and holds nil).
    void clear() { value_ = Qnil; }
    bool empty() const { return NIL_P(value_); }

   private:
    VALUE value_ = Qnil;
    bool registered_ = false;
};

}  // namespace kv
