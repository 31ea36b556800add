// The Ruby-visible functions of KAVRO::Geometry, registered by geometry_init.cpp.
//
// Each function converts and checks its arguments first, computes with the
// primitives (plain values on the stack) and converts its answer back. Ruby
// exceptions are longjmps, so no C++ object with a destructor is alive while
// Ruby is called; buffers whose size depends on the input are Ruby temporary
// buffers, which the garbage collector reclaims on every way out.
#pragma once

#include "core/args.hpp"
#include "core/host_values.hpp"
#include "core/host_cache.hpp"
#include "core/ruby.hpp"
#include "geometry/primitives.hpp"

namespace kv {
namespace geometry {

// A numeric argument: its own to_f, taken as a double. A Float and a small
// Integer answer what their to_f would, without the call.
inline double num_arg(VALUE v) {
    if (RB_FLOAT_TYPE_P(v)) return RFLOAT_VALUE(v);
    if (FIXNUM_P(v)) return static_cast<double>(FIX2LONG(v));
    return NUM2DBL(rb_funcall(v, host.ids.to_f, 0));
}

// Raises TypeError with message unless v is an Array (subclasses included).
inline void expect_array(VALUE v, const char* message) {
    if (!RB_TYPE_P(v, T_ARRAY)) rb_raise(rb_eTypeError, "%s", message);
}

// Points, vectors and planes.
VALUE scale_point(VALUE self, VALUE point, VALUE factor);
VALUE scale_vector(VALUE self, VALUE vector, VALUE factor);
VALUE product_vectors(VALUE self, VALUE a, VALUE b);
VALUE rotate_vector(VALUE self, VALUE vector, VALUE axis, VALUE angle);
VALUE angle_between_vectors(int argc, VALUE* argv, VALUE self);
VALUE get_plane_normal(VALUE self, VALUE points);
VALUE is_point_on_triangle(VALUE self, VALUE p, VALUE a, VALUE b, VALUE c);
VALUE intersect_ray_triangle(VALUE self, VALUE origin, VALUE direction, VALUE a, VALUE b, VALUE c);

// Point lists merged through the host's polygon mesh.
VALUE get_unique_points(VALUE self, VALUE points);
VALUE points_collinear(VALUE self, VALUE points);
VALUE get_noncollinear_points(VALUE self, VALUE points);
VALUE points_coplanar(VALUE self, VALUE points);
VALUE sort_polygon_points(VALUE self, VALUE points);

// Edges and faces.
VALUE calc_edge_centre(VALUE self, VALUE edge);
VALUE calc_face_centre(VALUE self, VALUE face);
VALUE is_point_on_edge(VALUE self, VALUE point, VALUE edge);
VALUE is_point_on_face(VALUE self, VALUE point, VALUE face);

// Transitions and colours.
VALUE transition_number(VALUE self, VALUE a, VALUE b, VALUE t);
VALUE transition_point(VALUE self, VALUE a, VALUE b, VALUE t);
VALUE transition_vector(VALUE self, VALUE a, VALUE b, VALUE t);
VALUE transition_transformation(VALUE self, VALUE a, VALUE b, VALUE t);
VALUE transition_color(VALUE self, VALUE a, VALUE b, VALUE t);
VALUE transition_camera(VALUE self, VALUE a, VALUE b, VALUE t);
VALUE blend_colors(VALUE self, VALUE colors, VALUE t);

// Curves and circles.
VALUE calc_cubic_bezier_point(VALUE self, VALUE t, VALUE p0, VALUE p1, VALUE p2, VALUE p3);
VALUE calc_cubic_bezier_slope(VALUE self, VALUE t, VALUE p0, VALUE p1, VALUE p2, VALUE p3);
VALUE get_points_on_circle2d(int argc, VALUE* argv, VALUE self);
VALUE get_points_on_circle3d(int argc, VALUE* argv, VALUE self);

// Ray tests that look past the first hit.
VALUE raytest1(int argc, VALUE* argv, VALUE self);
VALUE raytest2(int argc, VALUE* argv, VALUE self);
VALUE raytest3(int argc, VALUE* argv, VALUE self);
VALUE deepray1(int argc, VALUE* argv, VALUE self);
VALUE deepray2(int argc, VALUE* argv, VALUE self);
VALUE deepray3(int argc, VALUE* argv, VALUE self);

// Transformation queries and edits.
VALUE get_matrix_scale(VALUE self, VALUE transformation);
VALUE scale_matrix(VALUE self, VALUE transformation, VALUE factors);
VALUE set_matrix_scale(VALUE self, VALUE transformation, VALUE lengths);
VALUE extract_matrix_scale(VALUE self, VALUE transformation);
VALUE extract_matrix_w_factor(VALUE self, VALUE transformation);
VALUE is_matrix_flipped(VALUE self, VALUE transformation);
VALUE is_matrix_uniform(VALUE self, VALUE transformation);
VALUE rotate_matrix_xaxis_to_dir(VALUE self, VALUE transformation, VALUE direction);
VALUE rotate_matrix_yaxis_to_dir(VALUE self, VALUE transformation, VALUE direction);
VALUE rotate_matrix_zaxis_to_dir(VALUE self, VALUE transformation, VALUE direction);

}  // namespace geometry
}  // namespace kv
