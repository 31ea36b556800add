// The host's points, vectors, transformations, colours and bounding boxes
// as the native values the extension computes with. Plain Ruby and C++: no
// Win32 here.
#pragma once

#include "core/ruby.hpp"
#include "core/types.hpp"

namespace kv {

// Any object answering x, y and z.
Vector3 point_arg(VALUE value);
VALUE point_result(const Vector3& v);
VALUE vector_result(const Vector3& v);
VALUE scaled_point_result(const Vector3& v, double factor);
VALUE scaled_vector_result(const Vector3& v, double factor);

// A Geom::Transformation, or anything Geom::Transformation.new takes alone.
Matrix4 transformation_arg(VALUE value);
VALUE transformation_result(const Matrix4& m);

// A Sketchup::Color, or anything Sketchup::Color.new takes alone.
ColorRGBA color_arg(VALUE value);
VALUE color_result(const ColorRGBA& c);

// A Geom::BoundingBox; anything else raises TypeError "Expected Geom::BoundingBox".
Bounds3 bounds_arg(VALUE value);

// ---- Arrays ---------------------------------------------------------------

// Removes the first element that is the very object given (identity, not ==)
// and answers its index, or nil. Raises TypeError "Expected an Array object!"
// when array is not an Array.
VALUE remove_identical(VALUE array, VALUE value);

}  // namespace kv
