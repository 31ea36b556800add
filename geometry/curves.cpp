// Cubic Bézier curves and points on circles.

#include "geometry/functions.hpp"

namespace kv {
namespace geometry {
namespace {

// More points than any drawing needs; refused before anything is allocated.
constexpr std::uint32_t kMaxCirclePoints = 1u << 24;

struct Controls {
    Vector3 p0, p1, p2, p3;
};

Controls controls_arg(VALUE p0, VALUE p1, VALUE p2, VALUE p3) {
    Controls c;
    c.p0 = point_arg(p0);
    c.p1 = point_arg(p1);
    c.p2 = point_arg(p2);
    c.p3 = point_arg(p3);
    return c;
}

Vector3 weighted_sum(const Controls& c, double w0, double w1, double w2, double w3) {
    return add(add(scale(c.p0, w0), scale(c.p1, w1)), add(scale(c.p2, w2), scale(c.p3, w3)));
}

// The count of points (an unsigned 32-bit argument, default 16). A negative
// count wraps to a huge one there, so both are refused by the one limit.
std::uint32_t count_arg(int argc, const VALUE* argv, int index) {
    if (argc <= index) return 16;
    const std::uint32_t count = arg_u32(argv[index]);
    if (count > kMaxCirclePoints)
        rb_raise(rb_eRangeError, "The count of points must be from 0 to %u!",
                 static_cast<unsigned>(kMaxCirclePoints));
    return count;
}

double offset_arg(int argc, const VALUE* argv, int index) {
    return argc > index ? num_arg(argv[index]) : 0.0;
}

// count points centre + u·(r·cos a) + v·(r·sin a), a stepping from offset by
// 2π/count; without u and v, the points of the circle in the xy plane.
VALUE circle_points(const Vector3& centre, const Vector3* u, const Vector3* v, double radius,
                    std::uint32_t count, double offset) {
    const double step = kTwoPi / static_cast<double>(count);
    VALUE points = rb_ary_new_capa(static_cast<long>(count));
    double a = offset;
    for (std::uint32_t i = 0; i < count; ++i) {
        const double c = std::cos(a) * radius;
        const double s = std::sin(a) * radius;
        const Vector3 p =
            u ? add(centre, add(scale(*u, c), scale(*v, s))) : Vector3{centre.x + c, centre.y + s, centre.z};
        rb_ary_push(points, point_result(p));
        a += step;
    }
    return points;
}

}  // namespace

VALUE calc_cubic_bezier_point(VALUE, VALUE t, VALUE p0, VALUE p1, VALUE p2, VALUE p3) {
    const double u = num_arg(t);
    const Controls c = controls_arg(p0, p1, p2, p3);
    const double s = 1.0 - u;
    return point_result(weighted_sum(c, s * s * s, 3.0 * u * s * s, 3.0 * u * u * s, u * u * u));
}

VALUE calc_cubic_bezier_slope(VALUE, VALUE t, VALUE p0, VALUE p1, VALUE p2, VALUE p3) {
    const double u = num_arg(t);
    const Controls c = controls_arg(p0, p1, p2, p3);
    return vector_result(weighted_sum(c, 6.0 * u - 3.0 * u * u - 3.0, 9.0 * u * u - 12.0 * u + 3.0,
                                      6.0 * u - 9.0 * u * u, 3.0 * u * u));
}

// centre, radius [, count [, offset]]: points on the circle in the plane z = centre.z.
VALUE get_points_on_circle2d(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 4);
    const std::uint32_t count = count_arg(argc, argv, 2);
    const double offset = offset_arg(argc, argv, 3);
    const double radius = num_arg(argv[1]);
    const Vector3 centre = point_arg(argv[0]);
    return circle_points(centre, nullptr, nullptr, radius, count, offset);
}

// centre, normal, radius [, count [, offset]]: points on the circle in the
// plane through the centre perpendicular to the normal.
VALUE get_points_on_circle3d(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 3, 5);
    const std::uint32_t count = count_arg(argc, argv, 3);
    const double offset = offset_arg(argc, argv, 4);
    const double radius = num_arg(argv[2]);
    const Vector3 centre = point_arg(argv[0]);
    const Vector3 normal = point_arg(argv[1]);
    const Vector3 world_z{0.0, 0.0, 1.0};
    const Vector3 world_y{0.0, 1.0, 0.0};
    Vector3 u = unit_copy(cross(std::fabs(normal.z) < kParallelCos ? world_z : world_y, normal));
    // A normal shorter than 1 along z passes the test above yet is parallel
    // to z: the other reference gives the plane its axes.
    if (length_sq(u) <= kTooShortSq) u = unit_copy(cross(world_y, normal));
    const Vector3 v = unit_copy(cross(normal, u));
    return circle_points(centre, &u, &v, radius, count, offset);
}

}  // namespace geometry
}  // namespace kv
