// The Ruby-visible functions of KAVRO::Group, registered by group_init.cpp.
#pragma once

#include "core/ruby.hpp"

namespace kv {
namespace group {

// Definitions, entities, points, bounding boxes and construction geometry.
VALUE get_definition(VALUE self, VALUE entity);
VALUE get_entities(VALUE self, VALUE entity);
VALUE get_bounding_box_from_edges(int argc, VALUE* argv, VALUE self);
VALUE get_bounding_box_from_faces(int argc, VALUE* argv, VALUE self);
VALUE get_edges(int argc, VALUE* argv, VALUE self);
VALUE get_vertices_from_edges(int argc, VALUE* argv, VALUE self);
VALUE get_faces(int argc, VALUE* argv, VALUE self);
VALUE get_vertices_from_faces(int argc, VALUE* argv, VALUE self);
VALUE get_vertices_from_faces2(int argc, VALUE* argv, VALUE self);
VALUE get_construction(int argc, VALUE* argv, VALUE self);

// Polygons and triangular meshes.
VALUE get_polygons_from_faces(int argc, VALUE* argv, VALUE self);
VALUE get_triangular_mesh(int argc, VALUE* argv, VALUE self);
VALUE get_triangular_meshes(int argc, VALUE* argv, VALUE self);

// Centre of mass, copy and split.
VALUE calc_centre_of_mass(int argc, VALUE* argv, VALUE self);
VALUE copy(int argc, VALUE* argv, VALUE self);
VALUE split(int argc, VALUE* argv, VALUE self);

// The definition of a group or component instance (nil for anything else);
// shared by copy and split.
VALUE definition_of(VALUE entity);

}  // namespace group
}  // namespace kv
