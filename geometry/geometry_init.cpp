// KAVRO::Geometry: defines the module and registers its functions.
//
// Module functions: each is callable as KAVRO::Geometry.name and as a private
// method of any object that includes the module. A fixed count is checked by
// Ruby; -1 marks a function that checks its own range of counts.

#include "core/modules.hpp"
#include "geometry/functions.hpp"

namespace kv {
namespace {

struct Registration {
    const char* name;
    VALUE (*function)(ANYARGS);
    int argc;
};

const Registration kFunctions[] = {
    // Points, vectors, planes and polygons.
    {"scale_point", RUBY_METHOD_FUNC(geometry::scale_point), 2},
    {"scale_vector", RUBY_METHOD_FUNC(geometry::scale_vector), 2},
    {"product_vectors", RUBY_METHOD_FUNC(geometry::product_vectors), 2},
    {"rotate_vector", RUBY_METHOD_FUNC(geometry::rotate_vector), 3},
    {"angle_between_vectors", RUBY_METHOD_FUNC(geometry::angle_between_vectors), -1},
    {"get_unique_points", RUBY_METHOD_FUNC(geometry::get_unique_points), 1},
    {"points_collinear?", RUBY_METHOD_FUNC(geometry::points_collinear), 1},
    {"get_noncollinear_points", RUBY_METHOD_FUNC(geometry::get_noncollinear_points), 1},
    {"get_plane_normal", RUBY_METHOD_FUNC(geometry::get_plane_normal), 1},
    {"points_coplanar?", RUBY_METHOD_FUNC(geometry::points_coplanar), 1},
    {"sort_polygon_points", RUBY_METHOD_FUNC(geometry::sort_polygon_points), 1},
    {"calc_edge_centre", RUBY_METHOD_FUNC(geometry::calc_edge_centre), 1},
    {"calc_face_centre", RUBY_METHOD_FUNC(geometry::calc_face_centre), 1},
    {"is_point_on_edge?", RUBY_METHOD_FUNC(geometry::is_point_on_edge), 2},
    {"is_point_on_face?", RUBY_METHOD_FUNC(geometry::is_point_on_face), 2},
    {"is_point_on_triangle?", RUBY_METHOD_FUNC(geometry::is_point_on_triangle), 4},
    {"intersect_ray_triangle", RUBY_METHOD_FUNC(geometry::intersect_ray_triangle), 5},
    // Transitions, colours and curves.
    {"calc_cubic_bezier_point", RUBY_METHOD_FUNC(geometry::calc_cubic_bezier_point), 5},
    {"calc_cubic_bezier_slope", RUBY_METHOD_FUNC(geometry::calc_cubic_bezier_slope), 5},
    {"transition_number", RUBY_METHOD_FUNC(geometry::transition_number), 3},
    {"transition_point", RUBY_METHOD_FUNC(geometry::transition_point), 3},
    {"transition_vector", RUBY_METHOD_FUNC(geometry::transition_vector), 3},
    {"transition_transformation", RUBY_METHOD_FUNC(geometry::transition_transformation), 3},
    {"transition_color", RUBY_METHOD_FUNC(geometry::transition_color), 3},
    {"transition_camera", RUBY_METHOD_FUNC(geometry::transition_camera), 3},
    {"blend_colors", RUBY_METHOD_FUNC(geometry::blend_colors), 2},
    {"get_points_on_circle2d", RUBY_METHOD_FUNC(geometry::get_points_on_circle2d), -1},
    {"get_points_on_circle3d", RUBY_METHOD_FUNC(geometry::get_points_on_circle3d), -1},
    // Transformation queries and edits.
    {"get_matrix_scale", RUBY_METHOD_FUNC(geometry::get_matrix_scale), 1},
    {"scale_matrix", RUBY_METHOD_FUNC(geometry::scale_matrix), 2},
    {"set_matrix_scale", RUBY_METHOD_FUNC(geometry::set_matrix_scale), 2},
    {"extract_matrix_scale", RUBY_METHOD_FUNC(geometry::extract_matrix_scale), 1},
    {"extract_matrix_w_factor", RUBY_METHOD_FUNC(geometry::extract_matrix_w_factor), 1},
    {"is_matrix_flipped?", RUBY_METHOD_FUNC(geometry::is_matrix_flipped), 1},
    {"is_matrix_uniform?", RUBY_METHOD_FUNC(geometry::is_matrix_uniform), 1},
    {"rotate_matrix_xaxis_to_dir", RUBY_METHOD_FUNC(geometry::rotate_matrix_xaxis_to_dir), 2},
    {"rotate_matrix_yaxis_to_dir", RUBY_METHOD_FUNC(geometry::rotate_matrix_yaxis_to_dir), 2},
    {"rotate_matrix_zaxis_to_dir", RUBY_METHOD_FUNC(geometry::rotate_matrix_zaxis_to_dir), 2},
};

}  // namespace

void init_geometry(VALUE mKavro) {
    VALUE mGeometry = rb_define_module_under(mKavro, "Geometry");
    // The parenthesised name calls the function itself: the macro of the same
    // name wants the count as a compile-time constant.
    for (const Registration& r : kFunctions)
        (rb_define_module_function)(mGeometry, r.name, r.function, r.argc);
}

}  // namespace kv
