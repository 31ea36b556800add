// Lists of points: merged through a fresh host polygon mesh (which decides
// which points coincide), then tested for collinearity and coplanarity or
// sorted around their centroid.

#include <algorithm>

#include "geometry/functions.hpp"

namespace kv {
namespace geometry {
namespace {

constexpr const char* kExpectedArray = "Expected an array!";

// A new mesh holding every element of the list, passed unchanged, in order.
VALUE merge_points(VALUE list) {
    VALUE mesh = rb_class_new_instance(0, nullptr, host.classes.cPolygonMesh);
    for (long i = 0; i < RARRAY_LEN(list); ++i)
        rb_funcall(mesh, host.ids.add_point, 1, rb_ary_entry(list, i));
    return mesh;
}

long count_points(VALUE mesh) {
    const long n = NUM2LONG(rb_funcall(mesh, host.ids.count_points, 0));
    return n < 0 ? 0 : n;
}

// The mesh's points, read in order on first use through point_at (1-based).
// Each is read once: its object is kept for the answer and its coordinates
// in a native buffer owned by the caller.
struct PointReader {
    VALUE mesh;
    VALUE objects;    // Ruby Array, element k - 1 is point k
    Vector3* coords;  // room for every point of the mesh
    long read;

    const Vector3& at(long k) {
        while (read < k) {
            ++read;
            VALUE p = rb_funcall(mesh, host.ids.point_at, 1, LONG2NUM(read));
            rb_ary_push(objects, p);
            coords[read - 1] = point_arg(p);
        }
        return coords[k - 1];
    }

    VALUE object(long k) const { return rb_ary_entry(objects, k - 1); }
};

bool same_within_tolerance(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < kNearZero && std::fabs(a.y - b.y) < kNearZero &&
           std::fabs(a.z - b.z) < kNearZero;
}

// For n > 2: the index of the first point that is not on the line through
// points 1 and 2, or 0 when all are on it. d receives the line's unit direction.
long first_off_line(PointReader& reader, long n, Vector3& d) {
    const Vector3 p1 = reader.at(1);
    d = unit_copy(sub(reader.at(2), p1));
    const Vector3 back = negate(d);
    for (long i = 3; i <= n; ++i) {
        const Vector3 r = unit_copy(sub(reader.at(i), p1));
        if (!same_within_tolerance(r, d) && !same_within_tolerance(r, back)) return i;
    }
    return 0;
}

// The unit normal of the plane through points 1, 2 and the first point i off their line.
Vector3 plane_normal(PointReader& reader, const Vector3& d, long i) {
    const Vector3 r = unit_copy(sub(reader.at(i), reader.at(1)));
    return unit_copy(cross(d, r));
}

struct AngleEntry {
    double angle;
    long k;
};

}  // namespace

VALUE get_unique_points(VALUE, VALUE points) {
    expect_array(points, kExpectedArray);
    VALUE mesh = merge_points(points);
    return rb_funcall(mesh, host.ids.points, 0);
}

// Collinear exactly when no three of the merged points span a plane.
VALUE points_collinear(VALUE self, VALUE points) {
    return NIL_P(get_noncollinear_points(self, points)) ? Qtrue : Qfalse;
}

VALUE get_noncollinear_points(VALUE, VALUE points) {
    expect_array(points, kExpectedArray);
    VALUE mesh = merge_points(points);
    const long n = count_points(mesh);
    if (n <= 2) return Qnil;
    VALUE store = 0;
    PointReader reader{mesh, rb_ary_new_capa(n), ALLOCV_N(Vector3, store, n), 0};
    Vector3 d;
    const long off = first_off_line(reader, n, d);
    ALLOCV_END(store);
    RB_GC_GUARD(mesh);
    if (off == 0) return Qnil;
    return rb_ary_new_from_args(3, reader.object(1), reader.object(2), reader.object(off));
}

VALUE points_coplanar(VALUE, VALUE points) {
    expect_array(points, kExpectedArray);
    VALUE mesh = merge_points(points);
    const long n = count_points(mesh);
    if (n <= 3) return Qtrue;
    VALUE store = 0;
    PointReader reader{mesh, rb_ary_new_capa(n), ALLOCV_N(Vector3, store, n), 0};
    Vector3 d;
    const long off = first_off_line(reader, n, d);
    VALUE result = Qtrue;
    if (off != 0) {
        const Vector3 normal = plane_normal(reader, d, off);
        const Vector3 p1 = reader.at(1);
        for (long k = off; k <= n; ++k) {
            if (std::fabs(dot(sub(reader.at(k), p1), normal)) > kNearZero) {
                result = Qfalse;
                break;
            }
        }
    }
    ALLOCV_END(store);
    RB_GC_GUARD(mesh);
    return result;
}

// The points of a planar polygon in order of their angle around the centroid,
// from -π to π. A point at the centroid has no angle and is left out; of two
// points at exactly the same angle the later one is kept.
VALUE sort_polygon_points(VALUE, VALUE points) {
    expect_array(points, kExpectedArray);
    VALUE mesh = merge_points(points);
    const long n = count_points(mesh);
    if (n <= 3) return rb_funcall(mesh, host.ids.points, 0);
    VALUE store = 0;
    PointReader reader{mesh, rb_ary_new_capa(n), ALLOCV_N(Vector3, store, n), 0};
    Vector3 d;
    const long off = first_off_line(reader, n, d);
    if (off == 0) {
        ALLOCV_END(store);
        return rb_funcall(mesh, host.ids.points, 0);
    }
    const Vector3 normal = plane_normal(reader, d, off);

    Vector3 centroid;
    const double share = 1.0 / static_cast<double>(n);
    for (long k = 1; k <= n; ++k) centroid = add(centroid, scale(reader.at(k), share));

    // From here on Ruby is not called until the answer is built.
    const Vector3 reference =
        std::fabs(normal.z) < kParallelCos ? Vector3{0.0, 0.0, 1.0} : Vector3{0.0, 1.0, 0.0};
    const Vector3 u = unit_copy(cross(reference, normal));
    const Vector3 v = unit_copy(cross(normal, u));
    VALUE entry_store = 0;
    AngleEntry* entries = ALLOCV_N(AngleEntry, entry_store, n);
    long count = 0;
    for (long k = 1; k <= n; ++k) {
        const Vector3 e = sub(reader.coords[k - 1], centroid);
        const double x = dot(e, u);
        const double y = dot(e, v);
        const double sq = x * x + y * y;
        if (!(sq > kTooShortSq)) continue;
        double angle = std::acos(clamp(x / std::sqrt(sq), -1.0, 1.0));
        if (y < 0.0) angle = -angle;
        // Coordinates that are not finite give no angle to sort by.
        if (std::isnan(angle)) continue;
        entries[count++] = AngleEntry{angle, k};
    }
    std::sort(entries, entries + count, [](const AngleEntry& a, const AngleEntry& b) {
        return a.angle < b.angle || (a.angle == b.angle && a.k < b.k);
    });

    VALUE result = rb_ary_new_capa(count);
    for (long i = 0; i < count; ++i) {
        if (i + 1 < count && entries[i + 1].angle == entries[i].angle)
            continue;  // a later point took this angle
        rb_ary_push(result, reader.object(entries[i].k));
    }
    ALLOCV_END(entry_store);
    ALLOCV_END(store);
    RB_GC_GUARD(mesh);
    RB_GC_GUARD(reader.objects);
    return result;
}

}  // namespace geometry
}  // namespace kv
