// KAVRO::Geometry: defines the module and registers its functions.
//
// Module functions: each is callable as KAVRO::Geometry.name and as a private
// method of any object that includes the module. A fixed count is checked by
// Ruby (and against the C++ signature by the compiler); -1 marks a function
// that checks its own range of counts.

#include "core/define.hpp"
#include "core/modules.hpp"
#include "geometry/functions.hpp"

namespace kv {
namespace {

const Function kFunctions[] = {
    // Points, vectors, planes and polygons.
    fn<2>("scale_point", geometry::scale_point),
    fn<2>("scale_vector", geometry::scale_vector),
    fn<2>("product_vectors", geometry::product_vectors),
    fn<3>("rotate_vector", geometry::rotate_vector),
    fn<-1>("angle_between_vectors", geometry::angle_between_vectors),
    fn<1>("get_unique_points", geometry::get_unique_points),
    fn<1>("points_collinear?", geometry::points_collinear),
    fn<1>("get_noncollinear_points", geometry::get_noncollinear_points),
    fn<1>("get_plane_normal", geometry::get_plane_normal),
    fn<1>("points_coplanar?", geometry::points_coplanar),
    fn<1>("sort_polygon_points", geometry::sort_polygon_points),
    fn<1>("calc_edge_centre", geometry::calc_edge_centre),
    fn<1>("calc_face_centre", geometry::calc_face_centre),
    fn<2>("is_point_on_edge?", geometry::is_point_on_edge),
    fn<2>("is_point_on_face?", geometry::is_point_on_face),
    fn<4>("is_point_on_triangle?", geometry::is_point_on_triangle),
    fn<5>("intersect_ray_triangle", geometry::intersect_ray_triangle),
    // Transitions, colours and curves.
    fn<5>("calc_cubic_bezier_point", geometry::calc_cubic_bezier_point),
    fn<5>("calc_cubic_bezier_slope", geometry::calc_cubic_bezier_slope),
    fn<3>("transition_number", geometry::transition_number),
    fn<3>("transition_point", geometry::transition_point),
    fn<3>("transition_vector", geometry::transition_vector),
    fn<3>("transition_transformation", geometry::transition_transformation),
    fn<3>("transition_color", geometry::transition_color),
    fn<3>("transition_camera", geometry::transition_camera),
    fn<2>("blend_colors", geometry::blend_colors),
    fn<-1>("get_points_on_circle2d", geometry::get_points_on_circle2d),
    fn<-1>("get_points_on_circle3d", geometry::get_points_on_circle3d),
    // Ray tests.
    fn<-1>("raytest1", geometry::raytest1),
    fn<-1>("raytest2", geometry::raytest2),
    fn<-1>("raytest3", geometry::raytest3),
    fn<-1>("deepray1", geometry::deepray1),
    fn<-1>("deepray2", geometry::deepray2),
    fn<-1>("deepray3", geometry::deepray3),
    // Transformation queries and edits.
    fn<1>("get_matrix_scale", geometry::get_matrix_scale),
    fn<2>("scale_matrix", geometry::scale_matrix),
    fn<2>("set_matrix_scale", geometry::set_matrix_scale),
    fn<1>("extract_matrix_scale", geometry::extract_matrix_scale),
    fn<1>("extract_matrix_w_factor", geometry::extract_matrix_w_factor),
    fn<1>("is_matrix_flipped?", geometry::is_matrix_flipped),
    fn<1>("is_matrix_uniform?", geometry::is_matrix_uniform),
    fn<2>("rotate_matrix_xaxis_to_dir", geometry::rotate_matrix_xaxis_to_dir),
    fn<2>("rotate_matrix_yaxis_to_dir", geometry::rotate_matrix_yaxis_to_dir),
    fn<2>("rotate_matrix_zaxis_to_dir", geometry::rotate_matrix_zaxis_to_dir),
};

}  // namespace

void init_geometry(VALUE mKavro) {
    define_module_functions(rb_define_module_under(mKavro, "Geometry"), kFunctions);
}

}  // namespace kv
