// Points, vectors, plane normals and triangles.

#include "geometry/functions.hpp"

namespace kv {
namespace geometry {

VALUE scale_point(VALUE, VALUE point, VALUE factor) {
    const Vector3 p = point_arg(point);
    return scaled_point_result(p, num_arg(factor));
}

VALUE scale_vector(VALUE, VALUE vector, VALUE factor) {
    const Vector3 v = point_arg(vector);
    return scaled_vector_result(v, num_arg(factor));
}

VALUE product_vectors(VALUE, VALUE a, VALUE b) {
    const Vector3 va = point_arg(a);
    const Vector3 vb = point_arg(b);
    return vector_result(component_product(va, vb));
}

VALUE rotate_vector(VALUE, VALUE vector, VALUE axis, VALUE angle) {
    const Vector3 v = point_arg(vector);
    const Vector3 k = point_arg(axis);
    return vector_result(rotate(v, k, num_arg(angle)));
}

// a, b [, axis]: the unsigned angle, or the signed angle from a to b about the axis.
VALUE angle_between_vectors(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 3);
    const Vector3 a = point_arg(argv[0]);
    const Vector3 b = point_arg(argv[1]);
    if (argc == 2) return DBL2NUM(unsigned_angle(a, b));
    const Vector3 axis = point_arg(argv[2]);
    return DBL2NUM(signed_angle(a, b, axis));
}

// The unit normal of the first three points, taken as they are (no merging);
// (0, 0, 0) for three collinear points.
VALUE get_plane_normal(VALUE, VALUE points) {
    if (!RB_TYPE_P(points, T_ARRAY) || RARRAY_LEN(points) < 3)
        rb_raise(rb_eTypeError, "Expected an array of at least three points!");
    const Vector3 a = point_arg(rb_ary_entry(points, 0));
    const Vector3 b = point_arg(rb_ary_entry(points, 1));
    const Vector3 c = point_arg(rb_ary_entry(points, 2));
    return vector_result(unit_copy(cross(sub(b, a), sub(c, a))));
}

// Barycentric test of p's projection onto the triangle's plane. Strict: a
// point on a side or a corner is outside, and a degenerate triangle holds nothing.
VALUE is_point_on_triangle(VALUE, VALUE point, VALUE corner_a, VALUE corner_b, VALUE corner_c) {
    const Vector3 p = point_arg(point);
    const Vector3 a = point_arg(corner_a);
    const Vector3 b = point_arg(corner_b);
    const Vector3 c = point_arg(corner_c);
    const Vector3 ac = sub(c, a);
    const Vector3 ab = sub(b, a);
    const Vector3 ap = sub(p, a);
    const double daa = dot(ac, ac);
    const double dab = dot(ac, ab);
    const double dap = dot(ac, ap);
    const double dbb = dot(ab, ab);
    const double dbp = dot(ab, ap);
    const double k = 1.0 / (dbb * daa - dab * dab);  // infinite for a degenerate triangle: NaN below
    const double u = (dbb * dap - dbp * dab) * k;
    const double v = (dbp * daa - dap * dab) * k;
    return (u > 0.0 && v > 0.0 && 1.0 - u - v > 0.0) ? Qtrue : Qfalse;
}

// Where the ray from origin along direction meets the triangle, or nil when it
// runs parallel to the plane, misses, or meets it at or behind the origin.
VALUE intersect_ray_triangle(VALUE, VALUE origin, VALUE direction, VALUE corner_a, VALUE corner_b,
                             VALUE corner_c) {
    const Vector3 o = point_arg(origin);
    const Vector3 dir = point_arg(direction);
    const Vector3 a = point_arg(corner_a);
    const Vector3 b = point_arg(corner_b);
    const Vector3 c = point_arg(corner_c);
    const Vector3 e1 = sub(b, a);
    const Vector3 e2 = sub(c, a);
    const Vector3 h = cross(dir, e2);
    const double det = dot(e1, h);
    if (!(std::fabs(det) >= kNearZero)) return Qnil;
    const double k = 1.0 / det;
    const Vector3 s = sub(o, a);
    const double u = dot(s, h) * k;
    if (!(u >= 0.0 && u <= 1.0)) return Qnil;
    const Vector3 q = cross(s, e1);
    const double v = dot(dir, q) * k;
    if (!(v >= 0.0 && u + v <= 1.0)) return Qnil;
    // t counts in lengths of the direction, so the hit is o + dir·t whatever
    // the direction's length.
    const double t = dot(e2, q) * k;
    if (!(t > 0.0)) return Qnil;
    return point_result(add(o, scale(dir, t)));
}

}  // namespace geometry
}  // namespace kv
