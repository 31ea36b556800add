/*
 * Works out angles about an axis, builds, multiplies, inverts and rescales matrices, and blends
 * colours. Most matrix steps go through column and set_column, which skip each column's w entry,
 * so entry 15 is read and reset separately, and after the columns that depend on it. Degenerate
 * input leads to a fixed fallback instead of an error, and nothing is kept between calls.
 */
#include "geometry/primitives.hpp"

namespace kv {

// Measures each vector's signed angle from the reference u within the plane across the axis, then
// subtracts. A zero axis makes u and w zero, so the first length test returns 0.
double signed_angle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    const Vector3 n = unit_copy(axis);
    // Two reference directions spanning the plane perpendicular to n.
    Vector3 u = std::fabs(n.z) < kParallelCos ? Vector3{-n.y, n.x, 0.0} : Vector3{n.z, 0.0, -n.x};
    // The first choice above shrinks to nothing as n nears the z axis, hence the second.
    u = set_length(u, 1.0);
    // u, w and n are right-handed in this order, which makes counter-clockwise positive; swapping
    // the operands would flip the result's sign.
    const Vector3 w = set_length(cross(n, u), 1.0);

    const double pu = dot(a, u);
    const double pw = dot(a, w);
    const double r = std::sqrt(pu * pu + pw * pw);
    if (r < kNearZero) return 0.0;
    const double qu = dot(b, u);
    const double qw = dot(b, w);
    const double s = std::sqrt(qu * qu + qw * qw);
    if (s < kNearZero) return 0.0;

    // Rounding can push the ratio past 1, where acos gives NaN. acos covers only [0, π], so the w
    // component supplies the sign.
    double alpha = std::acos(clamp(pu / r, -1.0, 1.0));
    if (pw < 0.0) alpha = -alpha;
    double beta = std::acos(clamp(qu / s, -1.0, 1.0));
    if (qw < 0.0) beta = -beta;
    const double d = beta - alpha;
    // Angles of 170° for a and -170° for b differ by -340°, which wraps to the short turn of 20°.
    if (d > kPi) return d - 2.0 * kPi;
    if (d < -kPi) return d + 2.0 * kPi;
    return d;
}

Matrix4 from_vectors(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& o) {
    // Vectors are stored as given, neither normalised nor made perpendicular.
    return Matrix4{{x.x, x.y, x.z, 0.0, y.x, y.y, y.z, 0.0, z.x, z.y, z.z, 0.0, o.x, o.y, o.z, 1.0}};
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int i = 0; i < 4; ++i) sum += a.m[4 * i + row] * b.m[4 * col + i];
            r.m[4 * col + row] = sum;
        }
    }
    return r;
}

Matrix4 inverse(const Matrix4& mat) {
    const double* m = mat.m;
    double inv[16];
    // inv first collects the signed 3x3 minors, already transposed; the division by the
    // determinant comes last.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Reuses four finished cofactors. Perpendicular axes of length 0.005 with w 1 give 1.25e-7,
    // which already counts as singular.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A (nearly) singular matrix gives the zero matrix; callers carry it on.
    const double k = std::fabs(det) > kNearZero ? 1.0 / det : 0.0;
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * k;
    return r;
}

Vector3 transform_point(const Matrix4& m, const Vector3& p) {
    const double w = m.m[15];
    // Falls back to 0, whereas w_rule falls back to 1.
    const double s = std::fabs(w) > kNearZero ? 1.0 / w : 0.0;
    return scale(add(transform_vector(m, p), column(m, 3)), s);
}

Vector3 transform_vector(const Matrix4& m, const Vector3& v) {
    return add(add(scale(column(m, 0), v.x), scale(column(m, 1), v.y)), scale(column(m, 2), v.z));
}

void scale_axes(Matrix4& m, const Vector3& s) {
    set_column(m, 0, scale(column(m, 0), s.x));
    set_column(m, 1, scale(column(m, 1), s.y));
    set_column(m, 2, scale(column(m, 2), s.z));
}

void set_axis_lengths(Matrix4& m, const Vector3& s) {
    set_column(m, 0, set_length(column(m, 0), s.x));
    set_column(m, 1, set_length(column(m, 1), s.y));
    set_column(m, 2, set_length(column(m, 2), s.z));
    // origin_point needs the old w, so entry 15 is reset only afterwards: origin (10, 0, 0) with w
    // 2 becomes (5, 0, 0).
    set_column(m, 3, origin_point(m));
    m.m[15] = 1.0;
}

void remove_scale(Matrix4& m) {
    for (int i = 0; i < 3; ++i) {
        // Only lengths change, so skew and mirroring remain.
        set_column(m, i, set_length(column(m, i), 1.0));
        m.m[4 * i + 3] = 0.0;
    }
    set_column(m, 3, origin_point(m));
    m.m[15] = 1.0;
}

void divide_by_w(Matrix4& m) {
    const double w = m.m[15];
    // The negated test also leaves the matrix untouched when w is NaN.
    if (!(std::fabs(w) > kNearZero)) return;
    const double s = 1.0 / w;
    // Unit axes with w 0.5 get length 2, moving the scaling from w into the axes.
    for (int i = 0; i < 4; ++i) set_column(m, i, scale(column(m, i), s));
    m.m[15] = 1.0;
}

namespace {

std::uint8_t blend_channel(std::uint8_t a, std::uint8_t b, double t) {
    const double step = (static_cast<int>(b) - static_cast<int>(a)) * t;
    // Callers pass t within [0, 1]; a step that no integer holds (NaN, or an
    // absurd t) counts as no step instead of an undefined conversion.
    const long long whole = (step > -1e15 && step < 1e15) ? static_cast<long long>(step) : 0;
    // Within [0, 1] the mask changes nothing: 200 to 100 at 0.25 steps by -25 to 175. Beyond it
    // the sum wraps: 200 to 250 at 2 makes 300, kept as 44.
    return static_cast<std::uint8_t>((a + whole) & 0xFF);
}

}  // namespace

ColorRGBA blend(const ColorRGBA& a, const ColorRGBA& b, double t) {
    return {blend_channel(a.r, b.r, t), blend_channel(a.g, b.g, t), blend_channel(a.b, b.b, t),
            blend_channel(a.a, b.a, t)};
}

}  // namespace kv
