// New geometry from groups and components: a copy that keeps only the nested
// groups and instances the caller's block accepts, and a split along a
// plane into two new instances. Both edit the model through the host only;
// the source entity is left as it was.

#include "core/args.hpp"
#include "core/protect.hpp"
#include "group/functions.hpp"
#include "group/walk.hpp"

namespace kv {
namespace group {
namespace {

// ---- Carried properties -----------------------------------------------------------

struct Carried {
    VALUE material, layer, casts_shadows, receives_shadows, visible, name;
};

Carried read_carried(VALUE e) {
    return Carried{call0(e, host.ids.material),         call0(e, host.ids.layer),
                   call0(e, host.ids.casts_shadows_p), call0(e, host.ids.receives_shadows_p),
                   call0(e, host.ids.visible_p),       call0(e, host.ids.name)};
}

void write_carried(VALUE e, const Carried& c) {
    call1(e, host.ids.material_set, c.material);
    call1(e, host.ids.layer_set, c.layer);
    call1(e, host.ids.casts_shadows_set, c.casts_shadows);
    call1(e, host.ids.receives_shadows_set, c.receives_shadows);
    call1(e, host.ids.visible_set, c.visible);
    call1(e, host.ids.name_set, c.name);
}

bool still_valid(VALUE e) { return RTEST(call0(e, host.ids.valid_p)); }

void erase_if_valid(VALUE e) {
    if (still_valid(e)) call0(e, host.ids.erase_bang);
}

bool entities_empty(VALUE ents) { return NUM2LONG(call0(ents, host.ids.count)) == 0; }

// ---- Pruning ------------------------------------------------------------------------

// Whether c ends up with no entities. With a block, c is made unique first
// (removals must not reach the definition it shares) and every nested group
// or instance is offered to the block: a rejected one goes, an accepted one
// is pruned in turn (when recursive) and goes when nothing is left of it.
bool prune(VALUE c, bool recursive, bool filtered) {
    if (!filtered) return entities_empty(entities_of(c));
    call0(c, host.ids.make_unique);
    VALUE ents = entities_of(c);
    VALUE marked = rb_ary_new();
    const long n = NUM2LONG(call0(ents, host.ids.length));
    for (long i = 0; i < n; ++i) {
        VALUE e = call1(ents, host.ids.at, LONG2NUM(i));
        if (!is_container(e)) continue;
        if (!RTEST(rb_yield(e)))
            rb_ary_push(marked, e);
        else if (recursive && prune(e, true, true))
            rb_ary_push(marked, e);
    }
    for (long i = 0; i < RARRAY_LEN(marked); ++i) erase_if_valid(rb_ary_entry(marked, i));
    RB_GC_GUARD(marked);
    return entities_empty(ents);
}

// ---- Planes -----------------------------------------------------------------------

// A frame whose z axis is the unit normal n and whose origin is o.
Matrix4 plane_frame(const Vector3& o, const Vector3& n) {
    const Vector3 z = unit_copy(n);
    const Vector3 x =
        set_length(std::fabs(n.z) < kParallelCos ? Vector3{-n.y, n.x, 0.0} : Vector3{n.z, 0.0, -n.x}, 1.0);
    const Vector3 y = set_length(cross(z, x), 1.0);
    return from_vectors(x, y, z, o);
}

// The inverse of a placement p -> (A·p + t)/w. The test for a singular A is
// relative to the lengths of its axes, so a small (but regular) scale
// inverts as well as a large one.
bool invert_placement(const Matrix4& m, Matrix4& out) {
    const Vector3 a = column(m, 0);
    const Vector3 b = column(m, 1);
    const Vector3 c = column(m, 2);
    const double det = dot(a, cross(b, c));
    const double size = length(a) * length(b) * length(c);
    const double w = m.m[15];
    if (!(std::fabs(det) > 1e-12 * size) || std::fabs(w) <= kNearZero) return false;
    // Rows of A⁻¹ are (b×c, c×a, a×b)/det; its columns are what a Matrix4 stores.
    const Vector3 r0 = scale(cross(b, c), 1.0 / det);
    const Vector3 r1 = scale(cross(c, a), 1.0 / det);
    const Vector3 r2 = scale(cross(a, b), 1.0 / det);
    const Vector3 x{r0.x, r1.x, r2.x};
    const Vector3 y{r0.y, r1.y, r2.y};
    const Vector3 z{r0.z, r1.z, r2.z};
    // p = A⁻¹·(w·q − t)
    const Vector3 t = column(m, 3);
    const Vector3 shift = negate(transform_vector(from_vectors(x, y, z, Vector3{}), t));
    out = from_vectors(scale(x, w), scale(y, w), scale(z, w), shift);
    return true;
}

// A plane's normal seen in a placement's own coordinates: the transpose of
// the placement's axes applied to the normal (a plane's normal does not
// follow the axes under a non-uniform scale or a shear).
Vector3 local_normal(const Matrix4& m, const Vector3& n) {
    Vector3 local{dot(column(m, 0), n), dot(column(m, 1), n), dot(column(m, 2), n)};
    if (m.m[15] < 0.0) local = negate(local);
    return unit_copy(local);
}

VALUE point_list(const Vector3* points, int count) {
    VALUE list = rb_ary_new_capa(count);
    for (int i = 0; i < count; ++i) rb_ary_push(list, point_result(points[i]));
    return list;
}

struct Plane {
    Vector3 point;
    Vector3 normal;  // unit length
};

// Cuts instance i (held by ents_e) along the plane and keeps the part on the
// side the normal points away from, the cut line included. Answers i, or nil
// when nothing is left of it (i is then erased).
VALUE cut(VALUE i, const Plane& plane, VALUE ents_e, bool recursive, bool filtered) {
    call0(i, host.ids.make_unique);
    VALUE ents = entities_of(i);
    VALUE ti = call0(i, host.ids.transformation);
    const Matrix4 m = transformation_arg(ti);
    const Bounds3 box = bounds_arg(call0(i, host.ids.bounds));

    // The plane's point nearest the box centre, and the plane's frame in the
    // holder's coordinates and in i's own.
    const Vector3 centre = scale(add(box.min, box.max), 0.5);
    const Vector3 o = add(centre, scale(plane.normal, dot(sub(plane.point, centre), plane.normal)));
    const Matrix4 frame = plane_frame(o, plane.normal);
    Matrix4 back;
    if (!invert_placement(m, back)) back = inverse(m);
    const Matrix4 local = multiply(back, frame);
    const Plane inner{origin_point(local), local_normal(m, plane.normal)};

    // The cutting group: a square on the plane, twice the size of the one
    // laid into i's own entities.
    VALUE cutter = call0(ents_e, host.ids.add_group);
    call1(cutter, host.ids.move_bang, transformation_result(frame));
    const double g = std::fmax(length(sub(box.max, box.min)), 1.0);
    const Vector3 square[4] = {{-g, -g, 0.0}, {g, -g, 0.0}, {g, g, 0.0}, {-g, g, 0.0}};
    Vector3 laid[4];
    Vector3 wide[4];
    for (int k = 0; k < 4; ++k) {
        laid[k] = transform_point(local, square[k]);
        wide[k] = scale(square[k], 2.0);
    }
    VALUE face = call1(ents, host.ids.add_face, point_list(laid, 4));
    call1(call0(cutter, host.ids.entities), host.ids.add_face, point_list(wide, 4));
    // Only the square's own border goes afterwards: where the plane lies on
    // an existing face, that face's edges are holes of the square and stay.
    VALUE border = NIL_P(face) ? Qnil : call0(call0(face, host.ids.outer_loop), host.ids.edges);

    VALUE args[6] = {Qfalse, ti, ents, ti, Qtrue, cutter};
    rb_funcallv(ents, host.ids.intersect_with, 6, args);

    if (!NIL_P(border)) {
        border = rb_convert_type(border, T_ARRAY, "Array", "to_ary");
        for (long k = 0; k < RARRAY_LEN(border); ++k) erase_if_valid(rb_ary_entry(border, k));
    }
    erase_if_valid(cutter);

    // Every edge with an end beyond the plane goes, with the faces it bounds.
    VALUE edges = rb_ary_new();
    long n = NUM2LONG(call0(ents, host.ids.length));
    for (long k = 0; k < n; ++k) {
        VALUE e = call1(ents, host.ids.at, LONG2NUM(k));
        if (is_edge(e)) rb_ary_push(edges, e);
    }
    for (long k = 0; k < RARRAY_LEN(edges); ++k) {
        VALUE e = rb_ary_entry(edges, k);
        if (!still_valid(e)) continue;
        const Vector3 a = point_arg(call0(call0(e, host.ids.start), host.ids.position));
        const Vector3 b = point_arg(call0(call0(e, host.ids.end), host.ids.position));
        if (dot(sub(a, inner.point), inner.normal) > 1e-4 || dot(sub(b, inner.point), inner.normal) > 1e-4)
            call0(e, host.ids.erase_bang);
    }

    if (recursive) {
        VALUE nested = rb_ary_new();
        n = NUM2LONG(call0(ents, host.ids.length));
        for (long k = 0; k < n; ++k) {
            VALUE e = call1(ents, host.ids.at, LONG2NUM(k));
            if (is_container(e) && let_through(filtered, e)) rb_ary_push(nested, e);
        }
        for (long k = 0; k < RARRAY_LEN(nested); ++k) {
            VALUE e = rb_ary_entry(nested, k);
            if (still_valid(e)) cut(e, inner, ents, true, filtered);
        }
        RB_GC_GUARD(nested);
    }

    RB_GC_GUARD(edges);
    RB_GC_GUARD(border);
    RB_GC_GUARD(ti);
    if (entities_empty(ents)) {
        call0(i, host.ids.erase_bang);
        return Qnil;
    }
    return i;
}

VALUE own_transformation(VALUE entity, VALUE given) {
    return NIL_P(given) ? call0(entity, host.ids.transformation) : given;
}

// What copy does to the new instance once it is in the model: the carried
// properties, then the pruning. It runs under rb_ensure, so that a copy left
// half done — the block (or the host) leaving by an exception, a throw or a
// break — is erased before the exit goes on.
struct Finishing {
    VALUE source, added;
    bool recursive, filtered;
    bool finished, empty;
};

VALUE finish_copy(VALUE arg) {
    auto* f = reinterpret_cast<Finishing*>(arg);
    write_carried(f->added, read_carried(f->source));
    f->empty = prune(f->added, f->recursive, f->filtered);
    f->finished = true;
    return Qnil;
}

VALUE erase_unfinished_copy(VALUE arg) {
    auto* f = reinterpret_cast<Finishing*>(arg);
    // Protected: an error of the host here must not replace the exit on its way.
    if (!f->finished) protect([f] {
        erase_if_valid(f->added);
        return Qnil;
    });
    return Qnil;
}

}  // namespace

VALUE copy(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 4);
    VALUE entity = argv[0];
    VALUE target = argv[1];
    const bool recursive = argc < 4 || RTEST(argv[3]);
    const bool filtered = rb_block_given_p() != 0;
    VALUE placement[2] = {definition_of(entity), own_transformation(entity, argc > 2 ? argv[2] : Qnil)};
    VALUE added = rb_funcallv(target, host.ids.add_instance, 2, placement);
    Finishing f{entity, added, recursive, filtered, false, false};
    rb_ensure(finish_copy, reinterpret_cast<VALUE>(&f), erase_unfinished_copy, reinterpret_cast<VALUE>(&f));
    RB_GC_GUARD(added);
    if (f.empty) {
        erase_if_valid(added);
        return Qnil;
    }
    return added;
}

// The normal is taken as a direction: a longer one would move the plane and
// a zero one gives no plane at all, so it is refused before the model changes.
VALUE split(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 4, 6);
    VALUE entity = argv[0];
    const Vector3 point = point_arg(argv[1]);
    const Vector3 normal = point_arg(argv[2]);
    VALUE target = argv[3];
    const bool recursive = argc < 6 || RTEST(argv[5]);
    const bool filtered = rb_block_given_p() != 0;
    if (!(length_sq(normal) > kTooShortSq)) rb_raise(rb_eArgError, "Expected a non-zero normal!");
    const Vector3 unit = scale(normal, 1.0 / length(normal));

    VALUE placement[2] = {definition_of(entity), own_transformation(entity, argc > 4 ? argv[4] : Qnil)};
    VALUE first = rb_funcallv(target, host.ids.add_instance, 2, placement);
    VALUE second = rb_funcallv(target, host.ids.add_instance, 2, placement);
    const Carried carried = read_carried(entity);
    write_carried(first, carried);
    write_carried(second, carried);
    VALUE a = cut(first, Plane{point, unit}, target, recursive, filtered);
    VALUE b = cut(second, Plane{point, negate(unit)}, target, recursive, filtered);
    RB_GC_GUARD(placement[1]);
    return rb_assoc_new(a, b);
}

}  // namespace group
}  // namespace kv
