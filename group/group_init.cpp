// KAVRO::Group: defines the module and registers its functions, in this order.

#include "core/define.hpp"
#include "core/modules.hpp"
#include "group/functions.hpp"

namespace kv {
namespace {

// Binds Ruby method names to the functions of the group namespace: each row pairs a name with its
// function and arity, and init_group passes the table on with the module. The number must match
// the function's signature: 1 means self plus one required argument, while -1 means argc, argv and
// self, so those functions check their own argument count, as copy does for 2 to 4.
const Function kFunctions[] = {
    fn<1>("get_definition", group::get_definition),
    fn<1>("get_entities", group::get_entities),
    fn<-1>("get_bounding_box_from_edges", group::get_bounding_box_from_edges),
    fn<-1>("get_bounding_box_from_faces", group::get_bounding_box_from_faces),
    fn<-1>("get_edges", group::get_edges),
    fn<-1>("get_vertices_from_edges", group::get_vertices_from_edges),
    fn<-1>("get_faces", group::get_faces),
    fn<-1>("get_vertices_from_faces", group::get_vertices_from_faces),
    fn<-1>("get_vertices_from_faces2", group::get_vertices_from_faces2),
    fn<-1>("get_construction", group::get_construction),
    fn<-1>("get_polygons_from_faces", group::get_polygons_from_faces),
    fn<-1>("get_triangular_mesh", group::get_triangular_mesh),
    fn<-1>("get_triangular_meshes", group::get_triangular_meshes),
    fn<-1>("calc_centre_of_mass", group::calc_centre_of_mass),
    fn<-1>("copy", group::copy),
    fn<-1>("split", group::split),
};

}  // namespace

// mKavro must already exist, since Group is nested under it. If Group is already defined there as
// a module, rb_define_module_under returns that one, and the functions are added to it.
void init_group(VALUE mKavro) { define_module_functions(rb_define_module_under(mKavro, "Group"), kFunctions); }

}  // namespace kv
