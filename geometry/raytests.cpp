// Ray walks: the host answers a ray test with the first thing the ray hits;
// these functions ask again from each hit onward and keep the first hit, or
// every hit, that qualifies — by the entities in its path, or by whether the
// face hit lets light through.
//
// The walk trusts the host to answer only hits beyond the start of a ray,
// but does not depend on it: a hit that is not farther along the ray than
// the point the ray started from ends the walk, and so does a cap on the
// number of steps.

#include "geometry/functions.hpp"

namespace kv {
namespace geometry {
namespace {

// More hits than any model gives along one ray; a walk stops there.
constexpr long kMaxRaySteps = 100000;
// How far (in model units) a hit must lie beyond the start of its ray.
constexpr double kMinRayAdvance = kNearZero;
// Materials at least this opaque stop the ray.
constexpr double kOpaqueAlpha = 0.9995;

constexpr const char* kExpectedEntities = "Expected an array for the 'entities' parameter!";

// The raytest flag: false only when the caller passes exactly true.
VALUE raytest_flag(int argc, const VALUE* argv, int index) {
    return argc > index && argv[index] == Qtrue ? Qfalse : Qtrue;
}

// The caller's entities, as a set of object identities the collector knows
// about (an identity Hash on this call's stack).
VALUE entity_set(VALUE entities) {
    expect_array(entities, kExpectedEntities);
    VALUE set = rb_hash_new();
    rb_funcallv(set, host.ids.compare_by_identity, 0, nullptr);
    for (long i = 0; i < RARRAY_LEN(entities); ++i) rb_hash_aset(set, rb_ary_entry(entities, i), Qtrue);
    return set;
}

// Whether some element of the hit's path is in the set.
bool path_listed(VALUE hit, VALUE set) {
    VALUE path = rb_funcall(hit, host.ids.aref, 1, INT2FIX(1));
    path = rb_convert_type(path, T_ARRAY, "Array", "to_ary");
    for (long i = 0; i < RARRAY_LEN(path); ++i)
        if (rb_hash_lookup2(set, rb_ary_entry(path, i), Qundef) != Qundef) return true;
    return false;
}

// The walk along one ray. next() answers the following hit or nil: nil too
// when the host's answer does not lie beyond the start of the ray or after
// kMaxRaySteps hits, so that every walk ends.
struct RayWalk {
    VALUE model;
    VALUE direction;
    VALUE flag;
    VALUE start;      // where the next ray starts: the caller's point, then each hit point
    Vector3 unit;     // the direction, read once the first hit is known
    bool have_unit;
    long steps;

    VALUE next() {
        if (steps >= kMaxRaySteps) return Qnil;
        VALUE hit = cast(start);
        if (NIL_P(hit)) return Qnil;
        VALUE point = rb_funcall(hit, host.ids.aref, 1, INT2FIX(0));
        if (steps > 0) {
            if (!have_unit) {
                unit = unit_copy(point_arg(direction));
                have_unit = true;
            }
            const double advance = dot(sub(point_arg(point), point_arg(start)), unit);
            if (!(advance > kMinRayAdvance)) return Qnil;
        }
        ++steps;
        start = point;
        return hit;
    }

    // The host's ray test in its published form: the ray as one
    // [point, direction] Array, then the flag, which hosts before 8 do not
    // take (they never see hidden geometry).
    VALUE cast(VALUE from) const {
        VALUE args[2] = {rb_ary_new_from_args(2, from, direction), flag};
        VALUE hit = rb_funcallv(model, host.ids.raytest, host.major_version < 8 ? 1 : 2, args);
        RB_GC_GUARD(args[0]);
        return hit;
    }
};

RayWalk begin_walk(VALUE point, VALUE direction, VALUE flag) {
    VALUE model = rb_funcall(host.classes.mSketchup, host.ids.active_model, 0);
    return RayWalk{model, direction, flag, point, Vector3{}, false, 0};
}

// The first hit whose path does (wanted true) or does not list an entity.
VALUE first_hit_by_path(int argc, VALUE* argv, bool wanted) {
    check_argc(argc, 3, 4);
    VALUE set = entity_set(argv[0]);
    RayWalk walk = begin_walk(argv[1], argv[2], raytest_flag(argc, argv, 3));
    for (VALUE hit = walk.next(); !NIL_P(hit); hit = walk.next())
        if (path_listed(hit, set) == wanted) return hit;
    RB_GC_GUARD(set);
    return Qnil;
}

// Every hit whose path does (wanted true) or does not list an entity.
VALUE hits_by_path(int argc, VALUE* argv, bool wanted) {
    check_argc(argc, 3, 4);
    VALUE set = entity_set(argv[0]);
    RayWalk walk = begin_walk(argv[1], argv[2], raytest_flag(argc, argv, 3));
    VALUE hits = rb_ary_new();
    for (VALUE hit = walk.next(); !NIL_P(hit); hit = walk.next())
        if (path_listed(hit, set) == wanted) rb_ary_push(hits, hit);
    RB_GC_GUARD(set);
    return hits;
}

// n carried from a container's coordinates into its parent's: a normal
// follows the inverse transpose of the container's axes (here their
// cofactors, with the sign of the determinant), which keeps it
// perpendicular to the face under a non-uniform scale or a shear. For a
// rotation, a uniform scale or a mirror this is the same as carrying n by
// the axes themselves.
Vector3 carry_normal(const Matrix4& m, const Vector3& n) {
    const Vector3 a = column(m, 0);
    const Vector3 b = column(m, 1);
    const Vector3 c = column(m, 2);
    const Vector3 carried = add(add(scale(cross(b, c), n.x), scale(cross(c, a), n.y)), scale(cross(a, b), n.z));
    return dot(a, cross(b, c)) < 0.0 ? negate(carried) : carried;
}

// Whether the ray stops at this hit: anything but a face stops it, and so
// does a face whose material on the side the ray meets (or, when it has
// none there, the material it inherits from its containers) is opaque or
// missing.
bool stops_ray(VALUE hit, const Vector3& direction) {
    VALUE path = rb_funcall(hit, host.ids.aref, 1, INT2FIX(1));
    path = rb_convert_type(path, T_ARRAY, "Array", "to_ary");
    const long n = RARRAY_LEN(path);
    VALUE leaf = n > 0 ? rb_ary_entry(path, n - 1) : Qnil;
    if (!RTEST(rb_obj_is_kind_of(leaf, host.classes.cFace))) return true;

    Vector3 normal = point_arg(rb_funcall(leaf, host.ids.normal, 0));
    VALUE inherited = Qnil;
    for (long k = n - 2; k >= 0; --k) {
        VALUE container = rb_ary_entry(path, k);
        normal = carry_normal(transformation_arg(rb_funcall(container, host.ids.transformation, 0)), normal);
        if (NIL_P(inherited)) inherited = rb_funcall(container, host.ids.material, 0);
    }
    VALUE material = rb_funcall(leaf, dot(direction, normal) < 0.0 ? host.ids.material : host.ids.back_material, 0);
    if (NIL_P(material)) {
        if (NIL_P(inherited)) return true;
        material = inherited;
    }
    const double alpha = NUM2DBL(rb_funcall(rb_funcall(material, host.ids.alpha, 0), host.ids.to_f, 0));
    RB_GC_GUARD(path);
    return alpha > kOpaqueAlpha;
}

}  // namespace

VALUE raytest1(int argc, VALUE* argv, VALUE) { return first_hit_by_path(argc, argv, true); }

VALUE raytest2(int argc, VALUE* argv, VALUE) { return first_hit_by_path(argc, argv, false); }

VALUE raytest3(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 3);
    RayWalk walk = begin_walk(argv[0], argv[1], raytest_flag(argc, argv, 2));
    Vector3 direction;
    bool have_direction = false;
    for (VALUE hit = walk.next(); !NIL_P(hit); hit = walk.next()) {
        if (!have_direction) {
            direction = point_arg(argv[1]);
            have_direction = true;
        }
        if (stops_ray(hit, direction)) return hit;
    }
    return Qnil;
}

VALUE deepray1(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 3);
    RayWalk walk = begin_walk(argv[0], argv[1], raytest_flag(argc, argv, 2));
    VALUE hits = rb_ary_new();
    for (VALUE hit = walk.next(); !NIL_P(hit); hit = walk.next()) rb_ary_push(hits, hit);
    return hits;
}

VALUE deepray2(int argc, VALUE* argv, VALUE) { return hits_by_path(argc, argv, true); }

VALUE deepray3(int argc, VALUE* argv, VALUE) { return hits_by_path(argc, argv, false); }

}  // namespace geometry
}  // namespace kv
