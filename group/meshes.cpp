// The faces of groups and components as triangles: point lists, one host
// polygon mesh, or one mesh per connected set of faces. The triangles are
// the host's (each face's `mesh`); in a mirrored container every point list
// is reversed so that the triangles keep facing out.

#include "group/functions.hpp"
#include "group/walk.hpp"

namespace kv {
namespace group {
namespace {

VALUE reverse_in_place(VALUE points) {
    if (RB_TYPE_P(points, T_ARRAY)) return rb_ary_reverse(points);
    return call0(points, host.ids.reverse_bang);
}

// Hands every polygon of the face's mesh (carried by t when t is set) to
// sink(points), reversed when the container is mirrored.
template <class Sink>
void each_polygon(VALUE face, VALUE t, bool flipped, Sink& sink) {
    VALUE mesh = call0(face, host.ids.mesh);
    if (!NIL_P(t)) call1(mesh, host.ids.transform_bang, t);
    const long n = NUM2LONG(call0(mesh, host.ids.count_polygons));
    for (long k = 1; k <= n; ++k) {
        VALUE points = call1(mesh, host.ids.polygon_points_at, LONG2NUM(k));
        if (flipped) reverse_in_place(points);
        sink(points);
    }
    RB_GC_GUARD(mesh);
}

struct Flipped {
    bool flipped;
};

// The polygons of every face, in walk order, to an Array or one mesh.
template <class Sink>
struct Polygons {
    Sink sink;
    using Frame = Flipped;
    Frame enter(VALUE t) { return Frame{mirrors(t)}; }
    void leave(Frame&, VALUE) {}
    bool collect(Frame& frame, VALUE e, VALUE t) {
        if (!is_face(e)) return false;
        each_polygon(e, t, frame.flipped, sink);
        return true;
    }
};

struct ToArray {
    VALUE out;
    void operator()(VALUE points) { rb_ary_push(out, points); }
};

struct ToMesh {
    VALUE mesh;
    void operator()(VALUE points) { call1(mesh, host.ids.add_polygon, points); }
};

VALUE new_mesh() { return rb_class_new_instance(0, nullptr, host.classes.cPolygonMesh); }

// One mesh per connected set of faces of each container. The faces of a
// container are kept in an identity Hash (face => still pending), which the
// collector knows about, and in an Array that gives their order.
struct ConnectedMeshes {
    VALUE out;
    struct Frame {
        VALUE order;
        VALUE pending;
        bool flipped;
    };

    Frame enter(VALUE t) {
        VALUE pending = rb_hash_new();
        rb_funcallv(pending, host.ids.compare_by_identity, 0, nullptr);
        return Frame{rb_ary_new(), pending, mirrors(t)};
    }

    bool collect(Frame& frame, VALUE e, VALUE) {
        if (!is_face(e)) return false;
        if (rb_hash_lookup2(frame.pending, e, Qundef) == Qundef) {
            rb_ary_push(frame.order, e);
            rb_hash_aset(frame.pending, e, Qtrue);
        }
        return true;
    }

    // The connected sets, in the order of their first face. A face's own
    // mark is cleared even when the host leaves it out of its all_connected,
    // so the loop always ends.
    void leave(Frame& frame, VALUE t) {
        for (long i = 0; i < RARRAY_LEN(frame.order); ++i) {
            VALUE face = rb_ary_entry(frame.order, i);
            if (rb_hash_lookup2(frame.pending, face, Qfalse) != Qtrue) continue;
            ToMesh sink{new_mesh()};
            VALUE connected = call0(face, host.ids.all_connected);
            connected = rb_convert_type(connected, T_ARRAY, "Array", "to_ary");
            for (long k = 0; k < RARRAY_LEN(connected); ++k) {
                VALUE other = rb_ary_entry(connected, k);
                if (rb_hash_lookup2(frame.pending, other, Qundef) == Qundef) continue;
                each_polygon(other, Qnil, frame.flipped, sink);
                rb_hash_aset(frame.pending, other, Qfalse);
            }
            rb_hash_aset(frame.pending, face, Qfalse);
            if (!NIL_P(t)) call1(sink.mesh, host.ids.transform_bang, t);
            rb_ary_push(out, sink.mesh);
            RB_GC_GUARD(connected);
        }
    }
};

template <class Visitor>
void run(int argc, VALUE* argv, Visitor& visitor) {
    const WalkArgs a = walk_args(argc, argv);
    walk(a.container, a.recursive, a.transformation, rb_block_given_p() != 0, visitor);
}

}  // namespace

VALUE get_polygons_from_faces(int argc, VALUE* argv, VALUE) {
    Polygons<ToArray> visitor{ToArray{rb_ary_new()}};
    run(argc, argv, visitor);
    return visitor.sink.out;
}

VALUE get_triangular_mesh(int argc, VALUE* argv, VALUE) {
    Polygons<ToMesh> visitor{ToMesh{new_mesh()}};
    run(argc, argv, visitor);
    return visitor.sink.mesh;
}

VALUE get_triangular_meshes(int argc, VALUE* argv, VALUE) {
    ConnectedMeshes visitor{rb_ary_new()};
    run(argc, argv, visitor);
    return visitor.out;
}

}  // namespace group
}  // namespace kv
