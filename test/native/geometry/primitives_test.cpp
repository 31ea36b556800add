// The vector, matrix and colour primitives, above all their degenerate cases.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/primitives.hpp"

namespace {

using kv::Matrix4;
using kv::Vector3;

constexpr double kPi = 3.141592653589793;

void expect_vec(const Vector3& actual, const Vector3& expected, const char* what, double tol = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

void expect_matrix(const Matrix4& actual, const Matrix4& expected, const char* what, double tol = 1e-12) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tol) << what << ", entry " << i;
}

Matrix4 entries(std::initializer_list<double> list) {
    Matrix4 m;
    int i = 0;
    for (double d : list) m.m[i++] = d;
    return m;
}

TEST(Primitives, UnitCopyAndSetLengthLeaveShortVectorsAlone) {
    struct Case {
        Vector3 v;
        double length;
        Vector3 unit, resized;
    } cases[] = {
        {{0, 0, 0}, 5, {0, 0, 0}, {0, 0, 0}},
        {{1e-7, 0, 0}, 5, {1e-7, 0, 0}, {1e-7, 0, 0}},  // squared length 1e-14: too short
        {{0, 3, 4}, -10, {0, 0.6, 0.8}, {0, -6, -8}},   // a negative length reverses
        {{2e-6, 0, 0}, 3, {1, 0, 0}, {3, 0, 0}},        // just long enough
    };
    for (const Case& c : cases) {
        expect_vec(kv::unit_copy(c.v), c.unit, "unit copy");
        expect_vec(kv::set_length(c.v, c.length), c.resized, "set length");
    }
    // The unsigned angle with a zero vector is a right angle, not NaN.
    EXPECT_DOUBLE_EQ(kv::unsigned_angle({0, 0, 0}, {1, 0, 0}), kPi / 2);
    EXPECT_DOUBLE_EQ(kv::unsigned_angle({1, 0, 0}, {-2, 2, 0}), 3 * kPi / 4);
}

TEST(Primitives, SignedAngleAboutAnAxis) {
    struct Case {
        Vector3 a, b, axis;
        double angle;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, -kPi / 2},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi},
        {{0, 0, 3}, {1, 0, 0}, {0, 0, 1}, 0.0},       // a along the axis
        {{1, 0, 0}, {0, 0, -2}, {0, 0, 1}, 0.0},      // b along the axis
        {{1, 0, 5}, {0, 2, -1}, {0, 0, 7}, kPi / 2},  // only the projections count; axis not unit
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, kPi / 2},   // about x
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -kPi / 2},  // about y: z lies clockwise from x
        {{-1, -0.1, 0}, {-1, 0.1, 0}, {0, 0, 1}, -2 * std::atan(0.1)},  // across ±π: the short way round
    };
    for (const Case& c : cases) EXPECT_NEAR(kv::signed_angle(c.a, c.b, c.axis), c.angle, 1e-12);
}

TEST(Primitives, RodriguesRotationNeedsAUnitAxis) {
    expect_vec(kv::rotate({1, 0, 0}, {0, 0, 1}, kPi / 2), {0, 1, 0}, "quarter turn");
    expect_vec(kv::rotate({1, 2, 3}, {1, 0, 0}, kPi), {1, -2, -3}, "half turn about x");
    // An axis of length 2 is used as given: no longer a rotation.
    expect_vec(kv::rotate({1, 0, 0}, {0, 0, 2}, kPi / 2), {0, 2, 0}, "long axis");
}

TEST(Primitives, PointTransformFollowsTheWRule) {
    // Axes (2, 0, 0), (0, 3, 0), (0, 0, 4), origin (10, 20, 30); the axes' w
    // entries are set to show that they are ignored.
    Matrix4 m = entries({2, 0, 0, 9, 0, 3, 0, 9, 0, 0, 4, 9, 10, 20, 30, 1});
    const Vector3 p{1, 1, 1};
    expect_vec(kv::transform_point(m, p), {12, 23, 34}, "w 1");
    m.m[15] = 2;
    expect_vec(kv::transform_point(m, p), {6, 11.5, 17}, "w 2 halves");
    m.m[15] = 0;
    expect_vec(kv::transform_point(m, p), {0, 0, 0}, "w 0 sends every point to the origin");
    m.m[15] = 1e-6;
    expect_vec(kv::transform_point(m, p), {0, 0, 0}, "w at the limit counts as zero");
    // Vectors ignore the origin and w alike.
    expect_vec(kv::transform_vector(m, p), {2, 3, 4}, "vector");
    // The origin and the axis scale leave values unscaled when w is near zero.
    expect_vec(kv::origin_point(m), {10, 20, 30}, "origin, w ~ 0");
    expect_vec(kv::axis_scale(m), {2, 3, 4}, "scale, w ~ 0");
    m.m[15] = -2;
    expect_vec(kv::axis_scale(m), {-1, -1.5, -2}, "scale, w -2");
}

TEST(Primitives, DivideByWFactor) {
    const Matrix4 original = entries({2, 4, 6, 0.5, 8, 10, 12, 0.25, 14, 16, 18, 0.125, 20, 22, 24, -2});
    Matrix4 m = original;
    kv::divide_by_w(m);
    expect_matrix(m, entries({-1, -2, -3, 0.5, -4, -5, -6, 0.25, -7, -8, -9, 0.125, -10, -11, -12, 1}),
                  "w -2");

    m = original;
    m.m[15] = 1e-7;
    kv::divide_by_w(m);
    Matrix4 unchanged = original;
    unchanged.m[15] = 1e-7;
    expect_matrix(m, unchanged, "w 1e-7 changes nothing", 0.0);
}

TEST(Primitives, AxisEditsKeepWEntriesAsDefined) {
    // Axes of lengths 2, 0 and 5 with w entries 0.5, origin (4, 6, 8), w 2.
    const Matrix4 original = entries({2, 0, 0, 0.5, 0, 0, 0, 0.5, 0, 3, 4, 0.5, 4, 6, 8, 2});

    Matrix4 m = original;
    kv::set_axis_lengths(m, {1, 7, 10});
    expect_matrix(m, entries({1, 0, 0, 0.5, 0, 0, 0, 0.5, 0, 6, 8, 0.5, 2, 3, 4, 1}), "set axis lengths");

    m = original;
    kv::remove_scale(m);
    expect_matrix(m, entries({1, 0, 0, 0, 0, 0, 0, 0, 0, 0.6, 0.8, 0, 2, 3, 4, 1}), "remove scale");

    m = original;
    kv::scale_axes(m, {2, 3, -1});
    expect_matrix(m, entries({4, 0, 0, 0.5, 0, 0, 0, 0.5, 0, -3, -4, 0.5, 4, 6, 8, 2}), "scale axes");
}

TEST(Primitives, ProductAppliesTheRightFactorFirst) {
    const Matrix4 translate = kv::from_vectors({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 0, 0});
    const Matrix4 stretch = kv::from_vectors({2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});
    // Scaling first, then translating: (1, 1, 1) -> (2, 1, 1) -> (7, 1, 1).
    expect_vec(kv::transform_point(kv::multiply(translate, stretch), {1, 1, 1}), {7, 1, 1}, "product");
    expect_vec(kv::transform_point(kv::multiply(stretch, translate), {1, 1, 1}), {12, 1, 1}, "other order");
}

TEST(Primitives, InverseOfGeneralAndNearSingularMatrices) {
    const Matrix4 identity;
    expect_matrix(kv::inverse(identity), identity, "identity");

    // A full matrix, w entries included: M·inverse(M) is the identity.
    const Matrix4 m = entries({2, 1, 0, 0.1, -1, 3, 1, 0, 0.5, 0, 1, 0.2, 4, -2, 7, 2.5});
    expect_matrix(kv::multiply(m, kv::inverse(m)), identity, "m * inverse", 1e-12);

    // Determinant 1e-7, scaled or sheared: the zero matrix.
    const Matrix4 zero = entries({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    expect_matrix(kv::inverse(kv::from_vectors({1e-7, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 4, 5})), zero,
                  "scaled", 0.0);
    expect_matrix(kv::inverse(kv::from_vectors({1, 0, 0}, {1, 1e-7, 0}, {0, 0, 1}, {3, 4, 5})), zero,
                  "sheared", 0.0);
    // Just above the limit it inverts.
    const Matrix4 small = kv::from_vectors({2e-6, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});
    EXPECT_NEAR(kv::inverse(small).m[0], 5e5, 1e-6);
}

TEST(Primitives, FlipTest) {
    const Matrix4 identity;
    EXPECT_FALSE(kv::is_flipped(identity));
    EXPECT_TRUE(kv::is_flipped(kv::from_vectors({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0})));
    EXPECT_FALSE(kv::is_flipped(kv::from_vectors({-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0})));
    EXPECT_TRUE(
        kv::is_flipped(kv::from_vectors({0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0})));  // swapped axes
}

TEST(Primitives, ChannelBlendTruncatesTowardZero) {
    struct Case {
        kv::ColorRGBA a, b;
        double t;
        kv::ColorRGBA expected;
    } cases[] = {
        {{0, 0, 0, 255}, {255, 255, 255, 0}, 0.5, {127, 127, 127, 128}},
        {{10, 200, 0, 0}, {20, 100, 255, 1}, 0.0, {10, 200, 0, 0}},
        {{10, 200, 0, 0}, {20, 100, 255, 1}, 1.0, {20, 100, 255, 1}},
        {{10, 200, 0, 0}, {20, 100, 255, 1}, 0.25, {12, 175, 63, 0}},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, std::nan(""), {0, 0, 0, 0}},  // no step at all
    };
    for (const Case& c : cases) {
        const kv::ColorRGBA r = kv::blend(c.a, c.b, c.t);
        EXPECT_EQ(r.r, c.expected.r);
        EXPECT_EQ(r.g, c.expected.g);
        EXPECT_EQ(r.b, c.expected.b);
        EXPECT_EQ(r.a, c.expected.a);
    }
}

TEST(Primitives, BoundsGrowFromEmpty) {
    kv::Bounds3 b;
    kv::include_point(b, {1, -2, 3});
    expect_vec(b.min, {1, -2, 3}, "first point is min");
    expect_vec(b.max, {1, -2, 3}, "first point is max");
    kv::include_point(b, {-1, 5, 3});
    expect_vec(b.min, {-1, -2, 3}, "min");
    expect_vec(b.max, {1, 5, 3}, "max");
}

}  // namespace
