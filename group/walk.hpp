// The container walk that every function of KAVRO::Group is built on.
//
// A walk visits the entities of a group, a component instance (through its
// definition), a definition or anything else that answers `entities`, in
// index order (`length`, then `at`). Entities of the kind the visitor
// collects are handed to it with the accumulated transformation; nested
// groups and instances are entered where they stand (depth first), when the
// walk is recursive and the caller's block, if any, lets them through. Their
// transformations accumulate with the host's `*`, the outer one on the left.
//
// Ruby exceptions are longjmps: a host call or the block may raise anywhere
// in the walk, so visitors and their frames hold only plain values (VALUEs,
// numbers, flags), never anything with a destructor. The Ruby values they
// build live on the machine stack, where the collector sees and pins them.
#pragma once

#include "core/host_values.hpp"
#include "core/host_cache.hpp"
#include "core/ruby.hpp"
#include "geometry/primitives.hpp"

namespace kv {
namespace group {

inline bool is_kind(VALUE object, VALUE klass) { return RTEST(rb_obj_is_kind_of(object, klass)); }
inline bool is_instance(VALUE e) { return is_kind(e, host.classes.cComponentInstance); }
inline bool is_group(VALUE e) { return is_kind(e, host.classes.cGroup); }
inline bool is_container(VALUE e) { return is_group(e) || is_instance(e); }
inline bool is_face(VALUE e) { return is_kind(e, host.classes.cFace); }
inline bool is_edge(VALUE e) { return is_kind(e, host.classes.cEdge); }

inline VALUE call0(VALUE receiver, ID method) { return rb_funcallv(receiver, method, 0, nullptr); }
inline VALUE call1(VALUE receiver, ID method, VALUE arg) { return rb_funcallv(receiver, method, 1, &arg); }

// The entities a container's contents are read from: a component instance
// through its definition, anything else directly.
inline VALUE entities_of(VALUE container) {
    if (is_instance(container)) container = call0(container, host.ids.definition);
    return call0(container, host.ids.entities);
}

// The transformation of a nested container e under the accumulated one.
inline VALUE nested_transformation(VALUE accumulated, VALUE e) {
    VALUE own = call0(e, host.ids.transformation);
    return NIL_P(accumulated) ? own : call1(accumulated, host.ids.mul, own);
}

// Whether an accumulated transformation mirrors space (nil does not).
inline bool mirrors(VALUE transformation) {
    return !NIL_P(transformation) && is_flipped(transformation_arg(transformation));
}

// A point read from the host, carried by the accumulated transformation in place.
inline VALUE placed(VALUE point, VALUE transformation) {
    if (!NIL_P(transformation)) call1(point, host.ids.transform_bang, transformation);
    return point;
}

inline VALUE position_of(VALUE entity, VALUE transformation) {
    return placed(call0(entity, host.ids.position), transformation);
}

// The three optional arguments of the walking functions: the container,
// recursive (default true) and the transformation to start from (default nil).
struct WalkArgs {
    VALUE container;
    bool recursive;
    VALUE transformation;
};

// Checks the count ("Expected 1..3 arguments.") and reads the arguments.
WalkArgs walk_args(int argc, const VALUE* argv);

// Whether the caller's block lets a nested container be entered (always, without a block).
inline bool let_through(bool filtered, VALUE e) { return !filtered || RTEST(rb_yield(e)); }

// A visitor provides:
//   struct Frame;                                 state of one container's walk
//   Frame enter(VALUE transformation);            a container's walk begins
//   bool collect(Frame&, VALUE e, VALUE t);       true when e is of the collected kind (and was collected)
//   void leave(Frame&, VALUE transformation);     a container's walk has ended
template <class Visitor>
void walk(VALUE container, bool recursive, VALUE transformation, bool filtered, Visitor& visitor) {
    VALUE ents = entities_of(container);
    typename Visitor::Frame frame = visitor.enter(transformation);
    const long n = NUM2LONG(call0(ents, host.ids.length));
    for (long i = 0; i < n; ++i) {
        VALUE e = call1(ents, host.ids.at, LONG2NUM(i));
        if (visitor.collect(frame, e, transformation)) continue;
        if (recursive && is_container(e) && let_through(filtered, e))
            walk(e, true, nested_transformation(transformation, e), filtered, visitor);
    }
    visitor.leave(frame, transformation);
    RB_GC_GUARD(ents);
}

// A visitor with nothing to do at the start and end of a container.
struct NoFrame {};
struct PlainVisitor {
    using Frame = NoFrame;
    Frame enter(VALUE) { return {}; }
    void leave(Frame&, VALUE) {}
};

}  // namespace group
}  // namespace kv
