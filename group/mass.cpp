// The surface centroid of a group or component: the area-weighted centre of
// the triangles of all its faces (a shell of uniform density, not the
// enclosed volume).

#include "group/functions.hpp"
#include "group/walk.hpp"

namespace kv {
namespace group {
namespace {

struct Centroid : PlainVisitor {
    double total = 0.0;  // twice the area
    Vector3 weighted;    // corner sums weighted by twice the triangle areas

    bool collect(Frame&, VALUE e, VALUE t) {
        if (!is_face(e)) return false;
        VALUE mesh = call0(e, host.ids.mesh);
        if (!NIL_P(t)) call1(mesh, host.ids.transform_bang, t);
        const long n = NUM2LONG(call0(mesh, host.ids.count_polygons));
        for (long k = 1; k <= n; ++k) {
            VALUE points = call1(mesh, host.ids.polygon_points_at, LONG2NUM(k));
            points = rb_convert_type(points, T_ARRAY, "Array", "to_ary");
            const Vector3 p0 = point_arg(rb_ary_entry(points, 0));
            const Vector3 p1 = point_arg(rb_ary_entry(points, 1));
            const Vector3 p2 = point_arg(rb_ary_entry(points, 2));
            const double a = length(cross(sub(p2, p0), sub(p1, p0)));
            total += a;
            weighted = add(weighted, scale(add(add(p0, p1), p2), a));
            RB_GC_GUARD(points);
        }
        RB_GC_GUARD(mesh);
        return true;
    }
};

}  // namespace

// Faces of any size count: the weighted sum is divided whenever there is
// any area at all, so a small part gives its own centre, not a point near
// the origin. Without faces the answer is the origin.
VALUE calc_centre_of_mass(int argc, VALUE* argv, VALUE) {
    const WalkArgs a = walk_args(argc, argv);
    Centroid visitor;
    walk(a.container, a.recursive, a.transformation, rb_block_given_p() != 0, visitor);
    if (visitor.total > 0.0) return scaled_point_result(visitor.weighted, 0.3333333333333333 / visitor.total);
    return point_result(visitor.weighted);
}

}  // namespace group
}  // namespace kv
