// Definitions and entity lists of groups and components, and what the walk
// gathers from them: edge ends, face corners, construction geometry and
// bounding boxes.

#include "core/args.hpp"
#include "group/functions.hpp"
#include "group/walk.hpp"

namespace kv {
namespace group {

WalkArgs walk_args(int argc, const VALUE* argv) {
    check_argc(argc, 1, 3);
    return WalkArgs{argv[0], argc < 2 || RTEST(argv[1]), argc < 3 ? Qnil : argv[2]};
}

namespace {

// ---- Visitors -----------------------------------------------------------------

// Both ends of every edge, each placed, then handed to add(point).
template <class Add>
struct EdgeEnds : PlainVisitor {
    Add add;
    bool collect(Frame&, VALUE e, VALUE t) {
        if (!is_edge(e)) return false;
        VALUE a = position_of(call0(e, host.ids.start), t);
        VALUE b = position_of(call0(e, host.ids.end), t);
        add(a, b);
        return true;
    }
};

// The corners of every face, in the order of its vertices, each placed.
// begin_face() answers where the face's points go.
template <class Target>
struct FaceCorners {
    Target target;
    using Frame = typename Target::Frame;
    Frame enter(VALUE t) { return target.enter(t); }
    void leave(Frame& frame, VALUE t) { target.leave(frame, t); }
    bool collect(Frame& frame, VALUE e, VALUE t) {
        if (!is_face(e)) return false;
        VALUE vertices = call0(e, host.ids.vertices);
        vertices = rb_convert_type(vertices, T_ARRAY, "Array", "to_ary");
        VALUE sink = target.begin_face(frame, RARRAY_LEN(vertices));
        for (long k = 0; k < RARRAY_LEN(vertices); ++k)
            target.add(sink, position_of(rb_ary_entry(vertices, k), t));
        target.end_face(frame, sink);
        RB_GC_GUARD(vertices);
        return true;
    }
};

// Face corners into one flat Array, one Array per face, or a bounding box.
struct IntoArray : PlainVisitor {
    VALUE out;
    VALUE begin_face(Frame&, long) { return out; }
    void add(VALUE sink, VALUE p) { rb_ary_push(sink, p); }
    void end_face(Frame&, VALUE) {}
};

struct ArrayPerFace : PlainVisitor {
    VALUE out;
    VALUE begin_face(Frame&, long n) { return rb_ary_new_capa(n); }
    void add(VALUE sink, VALUE p) { rb_ary_push(sink, p); }
    void end_face(Frame&, VALUE face) { rb_ary_push(out, face); }
};

struct IntoBox : PlainVisitor {
    VALUE box;
    VALUE begin_face(Frame&, long) { return box; }
    void add(VALUE sink, VALUE p) { call1(sink, host.ids.add, p); }
    void end_face(Frame&, VALUE) {}
};

// One Array per visited container, appended when its walk has finished, so
// nested containers come before their parent.
struct ArrayPerContainer {
    VALUE out;
    struct Frame {
        VALUE list;
    };
    Frame enter(VALUE) { return Frame{rb_ary_new()}; }
    void leave(Frame& frame, VALUE) { rb_ary_push(out, frame.list); }
    VALUE begin_face(Frame& frame, long) { return frame.list; }
    void add(VALUE sink, VALUE p) { rb_ary_push(sink, p); }
    void end_face(Frame&, VALUE) {}
};

// Construction points' positions and construction lines' end points. A
// line's start and end are points already (nil where the line is unbounded).
struct Construction : PlainVisitor {
    VALUE out;
    bool collect(Frame&, VALUE e, VALUE t) {
        if (is_kind(e, host.classes.cConstructionPoint)) {
            rb_ary_push(out, position_of(e, t));
            return true;
        }
        if (is_kind(e, host.classes.cConstructionLine)) {
            VALUE a = call0(e, host.ids.start);
            if (!NIL_P(a)) rb_ary_push(out, placed(a, t));
            VALUE b = call0(e, host.ids.end);
            if (!NIL_P(b)) rb_ary_push(out, placed(b, t));
            return true;
        }
        return false;
    }
};

template <class Visitor>
void run(int argc, VALUE* argv, Visitor& visitor) {
    const WalkArgs a = walk_args(argc, argv);
    walk(a.container, a.recursive, a.transformation, rb_block_given_p() != 0, visitor);
}

VALUE new_box() { return rb_class_new_instance(0, nullptr, host.classes.cBoundingBox); }

}  // namespace

// ---- Definitions and entities ---------------------------------------------------

// An instance answers its definition. On current hosts a group's definition
// is the parent of its entities; anything whose entities belong to the model
// (or that has no entities, like a face) has no definition. Older hosts
// cannot be asked this: the definitions of groups are searched for the
// instance that is the very object given.
VALUE definition_of(VALUE entity) {
    if (is_instance(entity)) return call0(entity, host.ids.definition);
    if (host.major_version >= 14) {
        if (!rb_respond_to(entity, host.ids.entities)) return Qnil;
        VALUE parent = call0(call0(entity, host.ids.entities), host.ids.parent);
        return is_kind(parent, host.classes.cComponentDefinition) ? parent : Qnil;
    }
    VALUE definitions = call0(call0(entity, host.ids.model), host.ids.definitions);
    const long n = NUM2LONG(call0(definitions, host.ids.length));
    for (long i = 0; i < n; ++i) {
        VALUE d = call1(definitions, host.ids.at, LONG2NUM(i));
        if (!RTEST(call0(d, host.ids.group_p))) continue;
        VALUE instances = call0(d, host.ids.instances);
        const long m = NUM2LONG(call0(instances, host.ids.length));
        for (long k = 0; k < m; ++k)
            if (call1(instances, host.ids.at, LONG2NUM(k)) == entity) return d;
    }
    return Qnil;
}

VALUE get_definition(VALUE, VALUE entity) { return definition_of(entity); }

VALUE get_entities(VALUE, VALUE entity) { return entities_of(entity); }

// ---- Edges --------------------------------------------------------------------

VALUE get_bounding_box_from_edges(int argc, VALUE* argv, VALUE) {
    struct AddBoth {
        VALUE box;
        void operator()(VALUE a, VALUE b) const {
            call1(box, host.ids.add, a);
            call1(box, host.ids.add, b);
        }
    };
    EdgeEnds<AddBoth> visitor{{}, AddBoth{new_box()}};
    run(argc, argv, visitor);
    return visitor.add.box;
}

VALUE get_edges(int argc, VALUE* argv, VALUE) {
    struct Pair {
        VALUE out;
        void operator()(VALUE a, VALUE b) const { rb_ary_push(out, rb_assoc_new(a, b)); }
    };
    EdgeEnds<Pair> visitor{{}, Pair{rb_ary_new()}};
    run(argc, argv, visitor);
    return visitor.add.out;
}

VALUE get_vertices_from_edges(int argc, VALUE* argv, VALUE) {
    struct Flat {
        VALUE out;
        void operator()(VALUE a, VALUE b) const {
            rb_ary_push(out, a);
            rb_ary_push(out, b);
        }
    };
    EdgeEnds<Flat> visitor{{}, Flat{rb_ary_new()}};
    run(argc, argv, visitor);
    return visitor.add.out;
}

// ---- Faces --------------------------------------------------------------------

VALUE get_bounding_box_from_faces(int argc, VALUE* argv, VALUE) {
    FaceCorners<IntoBox> visitor{IntoBox{{}, new_box()}};
    run(argc, argv, visitor);
    return visitor.target.box;
}

VALUE get_faces(int argc, VALUE* argv, VALUE) {
    FaceCorners<ArrayPerFace> visitor{ArrayPerFace{{}, rb_ary_new()}};
    run(argc, argv, visitor);
    return visitor.target.out;
}

VALUE get_vertices_from_faces(int argc, VALUE* argv, VALUE) {
    FaceCorners<IntoArray> visitor{IntoArray{{}, rb_ary_new()}};
    run(argc, argv, visitor);
    return visitor.target.out;
}

VALUE get_vertices_from_faces2(int argc, VALUE* argv, VALUE) {
    FaceCorners<ArrayPerContainer> visitor{ArrayPerContainer{rb_ary_new()}};
    run(argc, argv, visitor);
    return visitor.target.out;
}

// ---- Construction geometry ------------------------------------------------------

VALUE get_construction(int argc, VALUE* argv, VALUE) {
    Construction visitor{{}, rb_ary_new()};
    run(argc, argv, visitor);
    return visitor.out;
}

}  // namespace group
}  // namespace kv
