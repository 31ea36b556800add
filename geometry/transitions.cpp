// In-between states of numbers, points, vectors, transformations, colours and
// cameras for a ratio t. Directions and frames turn by rotation at a steady
// rate while lengths and scales are interpolated on their own.

#include "geometry/functions.hpp"

namespace kv {
namespace geometry {
namespace {

// The frame A turned towards B: its column 2 swings onto B's, its column 0
// twists about it onto B's, and its origin moves along the straight line.
// Both frames hold unit, right-handed axes with w 0 and an origin with w 1;
// the rotations keep the lengths of A's columns.
Matrix4 rigid_interpolation(const Matrix4& a, const Matrix4& b, double t) {
    const Matrix4 b_inverse = inverse(b);
    const Vector3 ax = column(a, 0);
    const Vector3 az = column(a, 2);
    const double c = dot(az, column(b, 2));
    const Vector3 swing = set_length(std::fabs(c) >= kParallelCos ? ax : cross(az, column(b, 2)), 1.0);
    const double theta = std::acos(clamp(c, -1.0, 1.0));

    // A's x axis swung all the way, seen in B's frame: what twist is left.
    const Vector3 w = transform_vector(b_inverse, rotate(ax, swing, theta));
    double phi = std::acos(clamp(w.x, -1.0, 1.0));
    if (w.y < 0.0) phi = -phi;

    const Vector3 z = rotate(az, swing, theta * t);
    const Vector3 x = rotate(rotate(ax, swing, theta * t), z, -phi * t);
    return from_vectors(x, cross(z, x), z, lerp(column(a, 3), column(b, 3), t));
}

// The rigid interpolation extended with per-axis scale and the w factor: the
// axes turn as unit directions and then take the interpolated scale.
Matrix4 scaled_interpolation(const Matrix4& a, const Matrix4& b, double t) {
    const Matrix4 b_inverse = inverse(b);
    const Vector3 scale_a = axis_scale(a);
    const Vector3 scale_b = axis_scale(b);
    const Vector3 ax = column(a, 0);

    // The z directions as the w factor orients them, of unit length even when
    // the w factor is not 1 (a uniform scaling keeps its factor there).
    const Vector3 za =
        unit_copy(std::fabs(scale_a.z) > kNearZero ? scale(column(a, 2), 1.0 / scale_a.z) : column(a, 2));
    const Vector3 zb =
        unit_copy(std::fabs(scale_b.z) > kNearZero ? scale(column(b, 2), 1.0 / scale_b.z) : column(b, 2));
    const double c = dot(za, zb);
    const Vector3 swing = set_length(std::fabs(c) >= kParallelCos ? ax : cross(za, zb), 1.0);
    const double theta = std::acos(clamp(c, -1.0, 1.0));

    // A's swung x axis in B's frame. The inverse gives coordinates in lengths
    // of B's axes; times B's scale they are coordinates along B's unit axes,
    // whose angle is the twist left.
    Vector3 w = transform_vector(b_inverse, rotate(ax, swing, theta));
    w.x *= scale_b.x;
    w.y *= scale_b.y;
    const double r = std::sqrt(w.x * w.x + w.y * w.y);
    double phi = r > kNearZero ? std::acos(clamp(w.x / r, -1.0, 1.0)) : 0.0;
    if (w.y < 0.0) phi = -phi;

    Vector3 z = rotate(za, swing, theta * t);
    Vector3 x = rotate(rotate(ax, swing, theta * t), z, -phi * t);
    Vector3 y = cross(z, x);
    const Vector3 s = lerp(scale_a, scale_b, t);
    x = set_length(x, s.x);
    y = set_length(y, s.y);
    z = set_length(z, s.z);
    return from_vectors(x, y, z, lerp(origin_point(a), origin_point(b), t));
}

// A value read from both cameras through to_f, interpolated.
double camera_value(VALUE a, VALUE b, ID name, double t) {
    const double va = num_arg(rb_funcall(a, name, 0));
    const double vb = num_arg(rb_funcall(b, name, 0));
    return va + (vb - va) * t;
}

Vector3 camera_vector(VALUE camera, ID name) { return point_arg(rb_funcall(camera, name, 0)); }

// A camera may keep its up vector as it was given: of any length and leaning
// towards or away from the direction. The frame needs the unit up that is
// perpendicular to the direction (the screen's up); without it the frame is
// skewed and even t = 0 would not give back the first camera.
Vector3 frame_up(const Vector3& up, const Vector3& direction) {
    const Vector3 d = unit_copy(direction);
    return unit_copy(sub(up, scale(d, dot(d, up))));
}

}  // namespace

VALUE transition_number(VALUE, VALUE a, VALUE b, VALUE t) {
    const double va = num_arg(a);
    const double vb = num_arg(b);
    const double ratio = num_arg(t);
    return DBL2NUM(va + (vb - va) * ratio);
}

VALUE transition_point(VALUE, VALUE a, VALUE b, VALUE t) {
    const Vector3 pa = point_arg(a);
    const Vector3 pb = point_arg(b);
    return point_result(lerp(pa, pb, num_arg(t)));
}

// a turned towards b by the share t of the angle between them, its length
// moving from |a| to |b|. Opposite directions turn about a fixed perpendicular.
VALUE transition_vector(VALUE, VALUE a, VALUE b, VALUE t) {
    const Vector3 va = point_arg(a);
    const Vector3 vb = point_arg(b);
    const double ratio = num_arg(t);
    const double la = length(va);
    const double lb = length(vb);
    Vector3 w = va;
    if (la > kNearZero && lb > kNearZero) {
        const Vector3 ua = scale(va, 1.0 / la);
        const Vector3 ub = scale(vb, 1.0 / lb);
        const double c = clamp(dot(ua, ub), -1.0, 1.0);
        if (c < -kParallelCos) {
            const Vector3 axis =
                std::fabs(ua.z) < kParallelCos ? Vector3{ua.y, -ua.x, 0.0} : Vector3{0.0, ua.z, -ua.y};
            w = rotate(va, axis, ratio * kPi);
        } else if (c < kParallelCos) {
            w = rotate(va, unit_copy(cross(ua, ub)), std::acos(c) * ratio);
        }
    }
    return vector_result(set_length(w, la + (lb - la) * ratio));
}

VALUE transition_transformation(VALUE, VALUE a, VALUE b, VALUE t) {
    const Matrix4 ma = transformation_arg(a);
    const Matrix4 mb = transformation_arg(b);
    return transformation_result(scaled_interpolation(ma, mb, num_arg(t)));
}

VALUE transition_color(VALUE, VALUE a, VALUE b, VALUE t) {
    const ColorRGBA ca = color_arg(a);
    const ColorRGBA cb = color_arg(b);
    return color_result(blend(ca, cb, clamp(num_arg(t), 0.0, 1.0)));
}

// A new camera between a and b: its eye, target and up from the rigid frame
// interpolation, its aspect ratio interpolated, and, when both cameras
// project alike, the projection's values interpolated too.
VALUE transition_camera(VALUE, VALUE a, VALUE b, VALUE t) {
    const double ratio = clamp(num_arg(t), 0.0, 1.0);
    const Vector3 xa = camera_vector(a, host.ids.xaxis);
    const Vector3 xb = camera_vector(b, host.ids.xaxis);
    const Vector3 da = camera_vector(a, host.ids.direction);
    const Vector3 db = camera_vector(b, host.ids.direction);
    const Vector3 ua = frame_up(camera_vector(a, host.ids.up), da);
    const Vector3 ub = frame_up(camera_vector(b, host.ids.up), db);
    const Vector3 ea = camera_vector(a, host.ids.eye);
    const Vector3 eb = camera_vector(b, host.ids.eye);

    const Matrix4 f = rigid_interpolation(from_vectors(xa, da, ua, ea), from_vectors(xb, db, ub, eb), ratio);
    const Vector3 eye = column(f, 3);
    VALUE args[3] = {point_result(eye), point_result(add(eye, column(f, 1))), vector_result(column(f, 2))};
    VALUE camera = rb_class_new_instance(3, args, host.classes.cCamera);

    rb_funcall(camera, host.ids.aspect_ratio_set, 1,
               DBL2NUM(camera_value(a, b, host.ids.aspect_ratio, ratio)));
    const bool perspective_a = RTEST(rb_funcall(a, host.ids.perspective_p, 0));
    const bool perspective_b = RTEST(rb_funcall(b, host.ids.perspective_p, 0));
    if (perspective_a != perspective_b) return camera;
    rb_funcall(camera, host.ids.perspective_set, 1, perspective_a ? Qtrue : Qfalse);
    if (!perspective_a) {
        rb_funcall(camera, host.ids.height_set, 1, DBL2NUM(camera_value(a, b, host.ids.height, ratio)));
    } else {
        rb_funcall(camera, host.ids.focal_length_set, 1,
                   DBL2NUM(camera_value(a, b, host.ids.focal_length, ratio)));
        rb_funcall(camera, host.ids.fov_set, 1, DBL2NUM(camera_value(a, b, host.ids.fov, ratio)));
        rb_funcall(camera, host.ids.image_width_set, 1,
                   DBL2NUM(camera_value(a, b, host.ids.image_width, ratio)));
    }
    RB_GC_GUARD(args[0]);
    RB_GC_GUARD(args[1]);
    RB_GC_GUARD(args[2]);
    return camera;
}

// The colour at the share t of the way along a list of colours.
VALUE blend_colors(VALUE, VALUE colors, VALUE t) {
    expect_array(colors, "Expected an array for the 'colors' parameter!");
    const long n = RARRAY_LEN(colors);
    if (n == 0) rb_raise(rb_eTypeError, "Expected at least one color but got none!");
    if (n == 1) return color_result(color_arg(rb_ary_entry(colors, 0)));
    const double ratio = clamp(num_arg(t), 0.0, 1.0);
    const double x = static_cast<double>(n - 1) * ratio;
    const long i = static_cast<long>(x);
    const long j = i + 1 == n ? i : i + 1;
    const ColorRGBA ci = color_arg(rb_ary_entry(colors, i));
    const ColorRGBA cj = color_arg(rb_ary_entry(colors, j));
    return color_result(blend(ci, cj, x - static_cast<double>(i)));
}

}  // namespace geometry
}  // namespace kv
