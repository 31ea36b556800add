// Queries and edits of host transformations: per-axis scale, mirroring,
// perpendicular axes, rescaling, the w factor, and turning an axis onto a direction.

#include "geometry/functions.hpp"

namespace kv {
namespace geometry {
namespace {

// A unit vector perpendicular to the unit vector n.
Vector3 perpendicular(const Vector3& n) {
    return set_length(std::fabs(n.z) < kParallelCos ? Vector3{-n.y, n.x, 0.0} : Vector3{n.z, 0.0, -n.x}, 1.0);
}

// m with its axis `moved` turned onto the direction by the smallest rotation
// about m's origin; opposite directions turn about m's axis `fallback`. All
// three axes turn, with their scale and skew.
Matrix4 rotate_axis_to(const Matrix4& m, int moved, int fallback, const Vector3& direction) {
    const Vector3 p = unit_copy(column(m, moved));
    const Vector3 q = unit_copy(direction);
    // A zero axis or a zero direction names no rotation: m stays as it is.
    if (length_sq(p) <= kTooShortSq || length_sq(q) <= kTooShortSq) return m;
    const double c = dot(p, q);
    if (c > kParallelCos) return m;
    Vector3 r;
    if (c < -kParallelCos) {
        r = set_length(column(m, fallback), 1.0);
        // A fallback axis of zero length, or along the moved one, gives no
        // plane to turn in; any perpendicular does.
        if (length_sq(cross(r, p)) <= kTooShortSq) r = perpendicular(p);
    } else {
        r = set_length(cross(p, q), 1.0);
    }
    const Vector3 zero;
    const Matrix4 from = from_vectors(p, unit_copy(cross(r, p)), r, zero);
    const Matrix4 to = from_vectors(q, unit_copy(cross(r, q)), r, zero);
    Matrix4 result = multiply(multiply(to, inverse(from)), m);
    for (int i = 12; i < 16; ++i) result.m[i] = m.m[i];
    return result;
}

VALUE rotate_axis_arg(VALUE transformation, VALUE direction, int moved, int fallback) {
    const Matrix4 m = transformation_arg(transformation);
    const Vector3 d = point_arg(direction);
    return transformation_result(rotate_axis_to(m, moved, fallback, d));
}

}  // namespace

VALUE get_matrix_scale(VALUE, VALUE transformation) {
    return vector_result(axis_scale(transformation_arg(transformation)));
}

VALUE scale_matrix(VALUE, VALUE transformation, VALUE factors) {
    Matrix4 m = transformation_arg(transformation);
    scale_axes(m, point_arg(factors));
    return transformation_result(m);
}

VALUE set_matrix_scale(VALUE, VALUE transformation, VALUE lengths) {
    Matrix4 m = transformation_arg(transformation);
    set_axis_lengths(m, point_arg(lengths));
    return transformation_result(m);
}

VALUE extract_matrix_scale(VALUE, VALUE transformation) {
    Matrix4 m = transformation_arg(transformation);
    remove_scale(m);
    return transformation_result(m);
}

VALUE extract_matrix_w_factor(VALUE, VALUE transformation) {
    Matrix4 m = transformation_arg(transformation);
    divide_by_w(m);
    return transformation_result(m);
}

VALUE is_matrix_flipped(VALUE, VALUE transformation) {
    return is_flipped(transformation_arg(transformation)) ? Qtrue : Qfalse;
}

// Pairwise perpendicular axes, whatever their lengths.
VALUE is_matrix_uniform(VALUE, VALUE transformation) {
    const Matrix4 m = transformation_arg(transformation);
    const Vector3 x = column(m, 0);
    const Vector3 y = column(m, 1);
    const Vector3 z = column(m, 2);
    const double limit = 0.001;
    return (std::fabs(dot(x, y)) < limit && std::fabs(dot(x, z)) < limit && std::fabs(dot(y, z)) < limit)
               ? Qtrue
               : Qfalse;
}

VALUE rotate_matrix_xaxis_to_dir(VALUE, VALUE transformation, VALUE direction) {
    return rotate_axis_arg(transformation, direction, 0, 1);
}

VALUE rotate_matrix_yaxis_to_dir(VALUE, VALUE transformation, VALUE direction) {
    return rotate_axis_arg(transformation, direction, 1, 2);
}

VALUE rotate_matrix_zaxis_to_dir(VALUE, VALUE transformation, VALUE direction) {
    return rotate_axis_arg(transformation, direction, 2, 0);
}

}  // namespace geometry
}  // namespace kv
