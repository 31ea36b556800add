// Centres of edges and faces, and whether a point lies on an edge or a face.

#include <initializer_list>

#include "geometry/functions.hpp"

namespace kv {
namespace geometry {

// The centre of the edge's bounding box, as the host computes it.
VALUE calc_edge_centre(VALUE, VALUE edge) {
    VALUE bounds = rb_funcall(edge, host.ids.bounds, 0);
    return rb_funcall(bounds, host.ids.center, 0);
}

// The area-weighted centroid of the triangles of the face's mesh, which does
// not depend on how the host triangulates the face.
VALUE calc_face_centre(VALUE, VALUE face) {
    VALUE mesh = rb_funcall(face, host.ids.mesh, 0);
    const long m = NUM2LONG(rb_funcall(mesh, host.ids.count_polygons, 0));
    double total = 0.0;
    Vector3 weighted;
    for (long i = 1; i <= m; ++i) {
        VALUE polygon = rb_funcall(mesh, host.ids.polygon_points_at, 1, LONG2NUM(i));
        // Read by index below: anything but an Array is refused first.
        polygon = rb_convert_type(polygon, T_ARRAY, "Array", "to_ary");
        const Vector3 p0 = point_arg(rb_ary_entry(polygon, 0));
        const Vector3 p1 = point_arg(rb_ary_entry(polygon, 1));
        const Vector3 p2 = point_arg(rb_ary_entry(polygon, 2));
        const double a = length(cross(sub(p2, p0), sub(p1, p0)));  // twice the triangle's area
        total += a;
        weighted = add(weighted, scale(add(add(p0, p1), p2), a));
    }
    RB_GC_GUARD(mesh);
    if (total > kNearZero) return scaled_point_result(weighted, 0.3333333333333333 / total);
    return point_result(weighted);
}

// True when p lies on the segment from the edge's start to its end, within
// 1e-6 along it and 1e-6 across it.
VALUE is_point_on_edge(VALUE, VALUE point, VALUE edge) {
    const Vector3 p = point_arg(point);
    const Vector3 s = point_arg(rb_funcall(rb_funcall(edge, host.ids.start, 0), host.ids.position, 0));
    const Vector3 e = point_arg(rb_funcall(rb_funcall(edge, host.ids.end, 0), host.ids.position, 0));
    const Vector3 d = sub(e, s);
    const double q = length_sq(d);
    const Vector3 sp = sub(p, s);
    if (q <= kTooShortSq)
        return (std::fabs(sp.x) < kNearZero && std::fabs(sp.y) < kNearZero && std::fabs(sp.z) < kNearZero)
                   ? Qtrue
                   : Qfalse;
    const double len = std::sqrt(q);
    const Vector3 dir = scale(d, 1.0 / len);
    const double c = dot(sp, dir);
    if (c > -kNearZero && c < len + kNearZero) {
        const Vector3 projection = add(s, scale(dir, c));
        if (length_sq(sub(p, projection)) < kTooShortSq) return Qtrue;
    }
    return Qfalse;
}

// True when the face classifies the point as inside, on a vertex, on an edge or on the face.
VALUE is_point_on_face(VALUE, VALUE point, VALUE face) {
    VALUE where = rb_funcall(face, host.ids.classify_point, 1, point);
    for (PointClass c : {kPointInside, kPointOnVertex, kPointOnEdge, kPointOnFace})
        if (RTEST(rb_equal(where, host.point_class[c]))) return Qtrue;
    return Qfalse;
}

}  // namespace geometry
}  // namespace kv
