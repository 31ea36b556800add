// A bench-only Ruby extension: the host calls that KAVRO::Group's walks must
// make, made from plain C++ loops with nothing else around them. Each
// function walks a container (always recursively, without a block) and
// answers what the walk of the same name answers:
//
//   KavroModelBench.faces(container)                  get_faces
//   KavroModelBench.edges(container)                  get_edges
//   KavroModelBench.bounding_box_from_faces(container) get_bounding_box_from_faces
//   KavroModelBench.triangular_meshes(container)      get_triangular_meshes
//
// bench/model_bench.rb compiles it into a temporary folder and times the
// product's functions against these.

#include <ruby.h>

namespace {

// Walks a SketchUp container through its Ruby API and gathers face corners, edge ends, a bounding
// box or polygon meshes. Two recursive functions do the work: walk serves the first three results,
// chosen by a number, and meshes builds the fourth. Both carry the transformation accumulated
// below the starting container, with nil for none, so results are in that container's own
// coordinates. The class and method-name globals declared here are filled by the init function,
// which must run before any walk.
VALUE cFace, cEdge, cGroup, cInstance, cBox, cMesh;
ID id_definition, id_entities, id_length, id_at, id_transformation, id_mul, id_vertices, id_position,
    id_transform_bang, id_start, id_end, id_add, id_mesh, id_count_polygons, id_polygon_points_at, id_add_polygon,
    id_all_connected, id_to_a, id_compare_by_identity;

bool kind(VALUE e, VALUE c) { return RTEST(rb_obj_is_kind_of(e, c)); }

// An instance keeps its entities in its definition, so that is fetched first. Anything else, such
// as a group, is asked for entities directly.
VALUE entities_of(VALUE c) {
    if (kind(c, cInstance)) c = rb_funcall(c, id_definition, 0);
    return rb_funcall(c, id_entities, 0);
}

// The outer transformation goes on the left, so a point is moved by the element's own placement
// first and by the enclosing ones after it.
VALUE nested(VALUE t, VALUE e) {
    VALUE own = rb_funcall(e, id_transformation, 0);
    return NIL_P(t) ? own : rb_funcall(t, id_mul, 1, own);
}

// Changes p in place and answers p itself; a nil t leaves it where it is.
VALUE placed(VALUE p, VALUE t) {
    if (!NIL_P(t)) rb_funcall(p, id_transform_bang, 1, t);
    return p;
}

// kind 0: faces into out; 1: edges into out; 2: face corners into the box out.
void walk(VALUE c, VALUE t, int what, VALUE out) {
    VALUE ents = entities_of(c);
    // The length is read once, so the walk counts on the container staying unchanged until it
    // ends.
    long n = NUM2LONG(rb_funcall(ents, id_length, 0));
    for (long i = 0; i < n; ++i) {
        VALUE e = rb_funcall(ents, id_at, 1, LONG2NUM(i));
        if (what != 1 && kind(e, cFace)) {
            VALUE vs = rb_funcall(e, id_vertices, 0);
            // Only kind 0 needs an Array per face; kind 2 feeds the corners straight to the box.
            VALUE face = what == 0 ? rb_ary_new_capa(RARRAY_LEN(vs)) : Qnil;
            for (long k = 0; k < RARRAY_LEN(vs); ++k) {
                VALUE p = placed(rb_funcall(rb_ary_entry(vs, k), id_position, 0), t);
                if (what == 0)
                    rb_ary_push(face, p);
                else
                    rb_funcall(out, id_add, 1, p);
            }
            if (what == 0) rb_ary_push(out, face);
        } else if (what == 1 && kind(e, cEdge)) {
            VALUE a = placed(rb_funcall(rb_funcall(e, id_start, 0), id_position, 0), t);
            VALUE b = placed(rb_funcall(rb_funcall(e, id_end, 0), id_position, 0), t);
            rb_ary_push(out, rb_assoc_new(a, b));
        } else if (kind(e, cGroup) || kind(e, cInstance)) {
            walk(e, nested(t, e), what, out);
        }
    }
    RB_GC_GUARD(ents);
}

// Copies the face's polygons in local coordinates; meshes transforms the finished mesh once.
// Polygon numbers start at 1.
void add_polygons(VALUE face, bool flipped, VALUE mesh) {
    VALUE m = rb_funcall(face, id_mesh, 0);
    long n = NUM2LONG(rb_funcall(m, id_count_polygons, 0));
    for (long k = 1; k <= n; ++k) {
        VALUE pts = rb_funcall(m, id_polygon_points_at, 1, LONG2NUM(k));
        // Mirroring turns a polygon's winding round. Reversing the corners beforehand, 1, 2, 3 to
        // 3, 2, 1, cancels that when the mesh is transformed later.
        if (flipped) rb_ary_reverse(pts);
        rb_funcall(mesh, id_add_polygon, 1, pts);
    }
}

bool flipped(VALUE t) {
    if (NIL_P(t)) return false;
    VALUE a = rb_funcall(t, id_to_a, 0);
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = NUM2DBL(rb_ary_entry(a, i));
    // The cross product of the first two axes, then its dot product with the third, gives the
    // determinant of the 3 by 3 part, negative for a mirroring transformation. With scales -1, 1,
    // 1 cz is -1 * 1 = -1 and the sum is -1, so the answer is true.
    double cx = m[1] * m[6] - m[2] * m[5], cy = m[2] * m[4] - m[0] * m[6], cz = m[0] * m[5] - m[1] * m[4];
    return cx * m[8] + cy * m[9] + cz * m[10] < 0.0;
}

void meshes(VALUE c, VALUE t, VALUE out) {
    VALUE ents = entities_of(c);
    bool f = flipped(t);
    VALUE order = rb_ary_new();
    VALUE pending = rb_hash_new();
    // Faces are matched by object identity, so at and all_connected must hand out the same Ruby
    // object for the same face.
    rb_funcall(pending, id_compare_by_identity, 0);
    long n = NUM2LONG(rb_funcall(ents, id_length, 0));
    for (long i = 0; i < n; ++i) {
        VALUE e = rb_funcall(ents, id_at, 1, LONG2NUM(i));
        if (kind(e, cFace)) {
            rb_ary_push(order, e);
            rb_hash_aset(pending, e, Qtrue);
        } else if (kind(e, cGroup) || kind(e, cInstance)) {
            // Nested containers are finished during this first pass, so their meshes precede those
            // of this container's own faces in out.
            meshes(e, nested(t, e), out);
        }
    }
    for (long i = 0; i < RARRAY_LEN(order); ++i) {
        VALUE face = rb_ary_entry(order, i);
        // A face turns from Qtrue to Qfalse once a mesh has it, so each connected piece gives one
        // mesh: two joined faces and a separate one give two.
        if (rb_hash_lookup2(pending, face, Qfalse) != Qtrue) continue;
        VALUE mesh = rb_class_new_instance(0, nullptr, cMesh);
        VALUE connected = rb_funcall(face, id_all_connected, 0);
        for (long k = 0; k < RARRAY_LEN(connected); ++k) {
            VALUE other = rb_ary_entry(connected, k);
            // Qundef means no such key, which tells connected edges and other ungathered entities
            // from faces already marked Qfalse.
            if (rb_hash_lookup2(pending, other, Qundef) == Qundef) continue;
            add_polygons(other, f, mesh);
            rb_hash_aset(pending, other, Qfalse);
        }
        if (!NIL_P(t)) rb_funcall(mesh, id_transform_bang, 1, t);
        rb_ary_push(out, mesh);
    }
    RB_GC_GUARD(ents);
    RB_GC_GUARD(pending);
}

VALUE faces(VALUE, VALUE c) {
    VALUE out = rb_ary_new();
    walk(c, Qnil, 0, out);
    return out;
}

VALUE edges(VALUE, VALUE c) {
    VALUE out = rb_ary_new();
    walk(c, Qnil, 1, out);
    return out;
}

VALUE bounding_box_from_faces(VALUE, VALUE c) {
    VALUE box = rb_class_new_instance(0, nullptr, cBox);
    walk(c, Qnil, 2, box);
    return box;
}

VALUE triangular_meshes(VALUE, VALUE c) {
    VALUE out = rb_ary_new();
    meshes(c, Qnil, out);
    return out;
}

// Ruby's garbage collector does not scan C++ globals, so the class is registered to stay alive. A
// missing constant raises NameError and ends the loading.
VALUE keep(VALUE scope, const char* name) {
    VALUE v = rb_const_get(scope, rb_intern(name));
    rb_gc_register_mark_object(v);
    return v;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Init_kavro_model_bench() {
    VALUE sketchup = rb_const_get(rb_cObject, rb_intern("Sketchup"));
    VALUE geom = rb_const_get(rb_cObject, rb_intern("Geom"));
    cFace = keep(sketchup, "Face");
    cEdge = keep(sketchup, "Edge");
    cGroup = keep(sketchup, "Group");
    cInstance = keep(sketchup, "ComponentInstance");
    cBox = keep(geom, "BoundingBox");
    cMesh = keep(geom, "PolygonMesh");
    id_definition = rb_intern("definition");
    id_entities = rb_intern("entities");
    id_length = rb_intern("length");
    id_at = rb_intern("at");
    id_transformation = rb_intern("transformation");
    id_mul = rb_intern("*");
    id_vertices = rb_intern("vertices");
    id_position = rb_intern("position");
    id_transform_bang = rb_intern("transform!");
    id_start = rb_intern("start");
    id_end = rb_intern("end");
    id_add = rb_intern("add");
    id_mesh = rb_intern("mesh");
    id_count_polygons = rb_intern("count_polygons");
    id_polygon_points_at = rb_intern("polygon_points_at");
    id_add_polygon = rb_intern("add_polygon");
    id_all_connected = rb_intern("all_connected");
    id_to_a = rb_intern("to_a");
    id_compare_by_identity = rb_intern("compare_by_identity");

    VALUE m = rb_define_module("KavroModelBench");
    rb_define_module_function(m, "faces", faces, 1);
    rb_define_module_function(m, "edges", edges, 1);
    rb_define_module_function(m, "bounding_box_from_faces", bounding_box_from_faces, 1);
    rb_define_module_function(m, "triangular_meshes", triangular_meshes, 1);
}
