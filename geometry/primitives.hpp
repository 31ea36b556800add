// Vector, matrix and colour arithmetic on the native value types.
//
// Pure value operations: no Ruby, no host, no allocation, and no failure.
// Degenerate inputs follow fixed rules that the geometry and group functions
// rely on: a vector too short to have a direction is left as it is rather
// than normalised, a w factor near zero leaves values unscaled (or sends
// transformed points to the origin), and a singular matrix inverts to zeros.
//
// A Matrix4 holds four columns of four entries in the host's to_a order:
// the x axis (entries 0-3), the y axis (4-7), the z axis (8-11) and the
// origin (12-15), each listing x, y, z, w. Entry 15 is the w factor.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/types.hpp"

namespace kv {

// A vector whose squared length is not above this is too short to normalise or rescale.
constexpr double kTooShortSq = 1e-12;
// Magnitude below which (or not above which) a w factor, a determinant, a
// projected length or a distance counts as zero.
constexpr double kNearZero = 1e-6;
// Magnitude of a cosine at or above which two directions are parallel.
constexpr double kParallelCos = 0.9999995;
// 2π as the circle functions step it.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// ---- Vector3 ----------------------------------------------------------------

inline Vector3 add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 scale(const Vector3& v, double s) { return {s * v.x, s * v.y, s * v.z}; }
inline Vector3 component_product(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vector3 negate(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
inline double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double length_sq(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline double length(const Vector3& v) { return std::sqrt(length_sq(v)); }

// a + (b - a)·t per component; t is not clamped.
inline Vector3 lerp(const Vector3& a, const Vector3& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// v of length 1, or v unchanged when it is too short (a zero vector stays zero).
inline Vector3 unit_copy(const Vector3& v) {
    const double sq = length_sq(v);
    return sq > kTooShortSq ? scale(v, 1.0 / std::sqrt(sq)) : v;
}

// v of length L (a negative L reverses it), or v unchanged when it is too short.
inline Vector3 set_length(const Vector3& v, double L) {
    const double sq = length_sq(v);
    return sq > kTooShortSq ? scale(v, L / std::sqrt(sq)) : v;
}

// Clamped into [lo, hi]; NaN gives lo.
inline double clamp(double v, double lo, double hi) {
    const double c = v > lo ? v : lo;
    return c < hi ? c : hi;
}

// Radians in [0, π]; π/2 when either vector is too short.
inline double unsigned_angle(const Vector3& a, const Vector3& b) {
    return std::acos(clamp(dot(unit_copy(a), unit_copy(b)), -1.0, 1.0));
}

// Radians in [-π, π] from a to b about axis, positive counter-clockwise seen
// from the axis' tip; 0 when either vector is (nearly) parallel to the axis.
double signed_angle(const Vector3& a, const Vector3& b, const Vector3& axis);

// Rodrigues' rotation of v about k by theta. k is not normalised: only a unit
// k gives a rotation.
inline Vector3 rotate(const Vector3& v, const Vector3& k, double theta) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return add(add(scale(v, c), scale(cross(k, v), s)), scale(k, dot(k, v) * (1.0 - c)));
}

// ---- Matrix4 ----------------------------------------------------------------

// Column i (0 x axis, 1 y axis, 2 z axis, 3 origin) without its w.
inline Vector3 column(const Matrix4& m, int i) { return {m.m[4 * i], m.m[4 * i + 1], m.m[4 * i + 2]}; }

// Overwrites the x, y and z of column i; its w stays.
inline void set_column(Matrix4& m, int i, const Vector3& v) {
    m.m[4 * i] = v.x;
    m.m[4 * i + 1] = v.y;
    m.m[4 * i + 2] = v.z;
}

inline double w_factor(const Matrix4& m) { return m.m[15]; }

// The w rule: 1/w when |w| > 1e-6, otherwise 1 (values stay unscaled).
inline double w_rule(const Matrix4& m) { return std::fabs(m.m[15]) > kNearZero ? 1.0 / m.m[15] : 1.0; }

// Axes x, y, z with w 0 and origin o with w 1.
Matrix4 from_vectors(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& o);

// a·b over all sixteen entries: b applied first.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);

// The general inverse; all zeros when |determinant| <= 1e-6.
Matrix4 inverse(const Matrix4& m);

// (p.x·x axis + p.y·y axis + p.z·z axis + origin)/w; every point maps to the
// origin when |w| <= 1e-6. The axes' w entries are ignored.
Vector3 transform_point(const Matrix4& m, const Vector3& p);

// v.x·x axis + v.y·y axis + v.z·z axis: no origin, no w.
Vector3 transform_vector(const Matrix4& m, const Vector3& v);

// The origin's x, y, z under the w rule.
inline Vector3 origin_point(const Matrix4& m) { return scale(column(m, 3), w_rule(m)); }

// The lengths of the three axes under the w rule (a negative w gives negative factors).
inline Vector3 axis_scale(const Matrix4& m) {
    const double s = w_rule(m);
    return {length(column(m, 0)) * s, length(column(m, 1)) * s, length(column(m, 2)) * s};
}

// True when the axes form a left-handed system: (x × y)·z < 0.
inline bool is_flipped(const Matrix4& m) {
    return dot(cross(column(m, 0), column(m, 1)), column(m, 2)) < 0.0;
}

// In place: each axis multiplied by its factor; origin and w entries unchanged.
void scale_axes(Matrix4& m, const Vector3& s);

// In place: each axis given its length (too short axes stay), the origin
// divided by the w factor under the w rule, then w = 1.
void set_axis_lengths(Matrix4& m, const Vector3& s);

// In place: unit axes (too short axes stay), the origin under the w rule,
// the axes' w entries 0 and w = 1.
void remove_scale(Matrix4& m);

// In place, only when |w| > 1e-6: the x, y, z of all four columns divided by
// w, then w = 1. The axes' w entries stay.
void divide_by_w(Matrix4& m);

// ---- ColorRGBA --------------------------------------------------------------

// Per channel a + trunc((b - a)·t), kept to 8 bits. Truncation toward zero
// makes it asymmetric: 0 to 255 at 0.5 gives 127, 255 to 0 gives 128.
ColorRGBA blend(const ColorRGBA& a, const ColorRGBA& b, double t);

// ---- Bounds3 ----------------------------------------------------------------

// Grows the box to hold p (the empty box becomes the point).
inline void include_point(Bounds3& b, const Vector3& p) {
    b.min = {std::fmin(b.min.x, p.x), std::fmin(b.min.y, p.y), std::fmin(b.min.z, p.z)};
    b.max = {std::fmax(b.max.x, p.x), std::fmax(b.max.y, p.y), std::fmax(b.max.z, p.z)};
}

}  // namespace kv
