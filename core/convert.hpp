// Conversions between Ruby values and the native values the extension works
// with: text, handles, and the host's points, vectors, transformations,
// colours and bounding boxes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ruby.hpp"
#include "core/types.hpp"
#include "platform/win32.hpp"

namespace kv {

// ---- Text ---------------------------------------------------------------

// UTF-16 text made from a Ruby value for a Win32 call. The code units live in
// a hidden Ruby String, so they are released by the garbage collector even
// when a Ruby exception leaves the calling function; keep the WideText on the
// stack for as long as the Win32 call uses ptr.
struct WideText {
    VALUE holder = Qnil;
    const WCHAR* ptr = nullptr;
    std::size_t length = 0;  // code units before the terminating 0
};

// Ruby's implicit string conversion (to_str) first; then one code unit per
// character (two for characters above U+FFFF), and a terminating 0. A String
// in the byte encoding gives one unit per byte; a String not valid in its own
// encoding raises ArgumentError.
WideText text_arg(VALUE value);

// A new String tagged UTF-8 from NUL-terminated UTF-16 text. A surrogate
// without its partner becomes U+FFFD; this never raises for bad text.
VALUE string_from_utf16(const WCHAR* text);

// A new String tagged UTF-8 from counted UTF-16 text, through
// WideCharToMultiByte; nil when that yields no bytes (a count of 0 included).
VALUE string_from_counted_utf16(const WCHAR* text, int count);

// A new String tagged UTF-8 holding the bytes as they are.
VALUE string_from_bytes(const char* bytes);
VALUE string_from_bytes(const char* bytes, std::size_t length);

// ---- Handles ------------------------------------------------------------

// nil gives the null handle; any other value is read as an unsigned 64-bit
// integer. With check set, a non-null value that is not a window (menu)
// raises TypeError. The null handle always passes.
HWND window_arg(VALUE value, bool check);
HMENU menu_arg(VALUE value, bool check);

// nil gives 0; anything else is read as an unsigned 64-bit integer.
std::uint64_t unsigned_arg(VALUE value);

// nil for the null handle, else an Integer with the handle's unsigned 64-bit value.
VALUE handle_result(const void* handle);

// ---- Host values ----------------------------------------------------------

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
