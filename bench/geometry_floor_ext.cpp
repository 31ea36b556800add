// A bench-only Ruby extension: the floor of each KAVRO::Geometry function in
// bench/geometry_bench.rb, that is the host calls the function cannot avoid,
// made from C++ with nothing else around them. What a function must call is
// what its conversions call (core/host_values.cpp): a point argument's x, y and z,
// each through Float(); a transformation argument's to_a (after the kind_of?
// test) and its sixteen entries through Float(); a colour argument's red,
// green, blue and alpha (after the kind_of? test); the host's constructors for
// the results; and the calls of the host's own objects that the function's
// algorithm names (a polygon mesh for lists of points, a face's mesh, a
// camera's accessors). The arithmetic between them is left out.
//
// bench/geometry_bench.rb compiles it into a temporary folder; every function
// here is a module function of KavroGeometryFloor.

#include <ruby.h>

namespace {

struct Host {
    VALUE point3d, vector3d, transformation, color, mesh, camera;
} host;

ID id_x, id_y, id_z, id_to_a, id_red, id_green, id_blue, id_alpha, id_add_point, id_count_points, id_point_at,
    id_mesh, id_count_polygons, id_polygon_points_at, id_xaxis, id_direction, id_up, id_eye, id_aspect_ratio,
    id_aspect_ratio_set, id_perspective_p, id_perspective_set, id_height, id_height_set, id_focal_length,
    id_focal_length_set, id_fov, id_fov_set, id_image_width, id_image_width_set;

VALUE call(VALUE receiver, ID method) { return rb_funcallv(receiver, method, 0, nullptr); }
VALUE call(VALUE receiver, ID method, VALUE arg) { return rb_funcallv(receiver, method, 1, &arg); }

// ---- What the conversions must call

void read_point(VALUE point, double xyz[3]) {
    xyz[0] = NUM2DBL(call(point, id_x));
    xyz[1] = NUM2DBL(call(point, id_y));
    xyz[2] = NUM2DBL(call(point, id_z));
}

void read_transformation(VALUE value, double m[16]) {
    if (!RTEST(rb_obj_is_kind_of(value, host.transformation)))
        value = rb_class_new_instance(1, &value, host.transformation);
    VALUE entries = call(value, id_to_a);
    for (long i = 0; i < 16; ++i) m[i] = NUM2DBL(RARRAY_AREF(entries, i));
    RB_GC_GUARD(entries);
}

void read_color(VALUE value, int rgba[4]) {
    if (!RTEST(rb_obj_is_kind_of(value, host.color))) value = rb_class_new_instance(1, &value, host.color);
    rgba[0] = NUM2INT(call(value, id_red));
    rgba[1] = NUM2INT(call(value, id_green));
    rgba[2] = NUM2INT(call(value, id_blue));
    rgba[3] = NUM2INT(call(value, id_alpha));
}

VALUE new_xyz(VALUE klass, const double xyz[3]) {
    VALUE args[3] = {DBL2NUM(xyz[0]), DBL2NUM(xyz[1]), DBL2NUM(xyz[2])};
    return rb_class_new_instance(3, args, klass);
}

VALUE new_transformation(const double m[16]) {
    VALUE entries = rb_ary_new_capa(16);
    for (int i = 0; i < 16; ++i) rb_ary_push(entries, DBL2NUM(m[i]));
    return rb_class_new_instance(1, &entries, host.transformation);
}

// The kinds of result a floor makes: none (a Boolean), a Geom::Point3d, a
// Geom::Vector3d, a Geom::Transformation, a Float.
enum Result { kBoolean, kPoint, kVector, kTransformation, kFloat };

VALUE result_of(int kind, const double xyz[3], const double m[16]) {
    switch (kind) {
        case kPoint:
            return new_xyz(host.point3d, xyz);
        case kVector:
            return new_xyz(host.vector3d, xyz);
        case kTransformation:
            return new_transformation(m);
        case kFloat:
            return DBL2NUM(xyz[0]);
        default:
            return Qtrue;
    }
}

// ---- The floors

// points(kind, *arguments): each argument read as a point, then the result.
VALUE points(int argc, VALUE* argv, VALUE) {
    double xyz[3] = {0, 0, 0};
    for (int i = 1; i < argc; ++i) read_point(argv[i], xyz);
    const double m[16] = {};
    return result_of(NUM2INT(argv[0]), xyz, m);
}

// point_list(kind, array, count): the first count elements read as points.
VALUE point_list(VALUE, VALUE kind, VALUE array, VALUE count) {
    double xyz[3] = {0, 0, 0};
    for (long i = 0; i < NUM2LONG(count); ++i) read_point(rb_ary_entry(array, i), xyz);
    const double m[16] = {};
    return result_of(NUM2INT(kind), xyz, m);
}

// mesh(array, reads, kind): a new polygon mesh given every element, its count
// of points, and its first `reads` points read; then true (kind 0), the Array
// of points 1, 2 and `reads` (kind 1) or of every point read (kind 2).
VALUE mesh(VALUE, VALUE array, VALUE reads, VALUE kind) {
    VALUE mesh = rb_class_new_instance(0, nullptr, host.mesh);
    for (long i = 0; i < RARRAY_LEN(array); ++i) call(mesh, id_add_point, rb_ary_entry(array, i));
    const long n = NUM2LONG(call(mesh, id_count_points));
    const long r = NUM2LONG(reads) < n ? NUM2LONG(reads) : n;
    VALUE read = rb_ary_new_capa(r);
    double xyz[3];
    for (long k = 1; k <= r; ++k) {
        VALUE p = call(mesh, id_point_at, LONG2NUM(k));
        rb_ary_push(read, p);
        read_point(p, xyz);
    }
    RB_GC_GUARD(mesh);
    switch (NUM2INT(kind)) {
        case 1:
            return rb_ary_new_from_args(3, rb_ary_entry(read, 0), rb_ary_entry(read, 1), rb_ary_entry(read, r - 1));
        case 2:
            return read;
        default:
            return Qtrue;
    }
}

// face(face): the face's mesh, its count of polygons, and the first three
// points of each polygon read; then a point.
VALUE face(VALUE, VALUE face) {
    VALUE mesh = call(face, id_mesh);
    const long m = NUM2LONG(call(mesh, id_count_polygons));
    double xyz[3] = {0, 0, 0};
    for (long i = 1; i <= m; ++i) {
        VALUE polygon = call(mesh, id_polygon_points_at, LONG2NUM(i));
        for (long k = 0; k < 3; ++k) read_point(rb_ary_entry(polygon, k), xyz);
    }
    RB_GC_GUARD(mesh);
    return new_xyz(host.point3d, xyz);
}

// transformations(kind, *arguments): each argument that is a transformation
// read as one, any other as a point; then the result.
VALUE transformations(int argc, VALUE* argv, VALUE) {
    double m[16] = {};
    double xyz[3] = {0, 0, 0};
    for (int i = 1; i < argc; ++i) {
        if (RTEST(rb_obj_is_kind_of(argv[i], host.transformation))) {
            read_transformation(argv[i], m);
        } else {
            read_point(argv[i], xyz);
        }
    }
    return result_of(NUM2INT(argv[0]), xyz, m);
}

// colors(*colors): each read as a colour; then a new colour.
VALUE colors(int argc, VALUE* argv, VALUE) {
    int rgba[4] = {0, 0, 0, 0};
    for (int i = 0; i < argc; ++i) read_color(argv[i], rgba);
    VALUE args[4] = {INT2FIX(rgba[0]), INT2FIX(rgba[1]), INT2FIX(rgba[2]), INT2FIX(rgba[3])};
    return rb_class_new_instance(4, args, host.color);
}

// circle(count, *points): the points read; then an Array of count new points.
VALUE circle(int argc, VALUE* argv, VALUE) {
    double xyz[3] = {0, 0, 0};
    for (int i = 1; i < argc; ++i) read_point(argv[i], xyz);
    const long count = NUM2LONG(argv[0]);
    VALUE result = rb_ary_new_capa(count);
    for (long i = 0; i < count; ++i) rb_ary_push(result, new_xyz(host.point3d, xyz));
    return result;
}

double camera_number(VALUE camera, ID name) { return NUM2DBL(call(camera, name)); }

// camera(a, b): the frame of both cameras read (x axis, direction, up, eye),
// a new camera from an eye, a target and an up, and its aspect ratio and
// projection set from values read of both.
VALUE camera(VALUE, VALUE a, VALUE b) {
    // The new camera takes a's eye, the point ahead of it and a's up.
    double frame[2][4][3];
    const ID names[4] = {id_xaxis, id_direction, id_up, id_eye};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i) read_point(call(c == 0 ? a : b, names[i]), frame[c][i]);
    const double* eye = frame[0][3];
    const double target[3] = {eye[0] + frame[0][1][0], eye[1] + frame[0][1][1], eye[2] + frame[0][1][2]};
    VALUE args[3] = {new_xyz(host.point3d, eye), new_xyz(host.point3d, target), new_xyz(host.vector3d, frame[0][2])};
    VALUE result = rb_class_new_instance(3, args, host.camera);
    call(result, id_aspect_ratio_set, DBL2NUM(camera_number(a, id_aspect_ratio) + camera_number(b, id_aspect_ratio)));
    const bool perspective_a = RTEST(call(a, id_perspective_p));
    const bool perspective_b = RTEST(call(b, id_perspective_p));
    if (perspective_a != perspective_b) return result;
    call(result, id_perspective_set, perspective_a ? Qtrue : Qfalse);
    if (!perspective_a) {
        call(result, id_height_set, DBL2NUM(camera_number(a, id_height) + camera_number(b, id_height)));
    } else {
        call(result, id_focal_length_set,
             DBL2NUM(camera_number(a, id_focal_length) + camera_number(b, id_focal_length)));
        call(result, id_fov_set, DBL2NUM(camera_number(a, id_fov) + camera_number(b, id_fov)));
        call(result, id_image_width_set,
             DBL2NUM(camera_number(a, id_image_width) + camera_number(b, id_image_width)));
    }
    RB_GC_GUARD(args[0]);
    RB_GC_GUARD(args[1]);
    RB_GC_GUARD(args[2]);
    return result;
}

// numbers(a, b, t): the three read as Floats; then a Float.
VALUE numbers(VALUE, VALUE a, VALUE b, VALUE t) { return DBL2NUM(NUM2DBL(a) + NUM2DBL(b) * NUM2DBL(t)); }

}  // namespace

extern "C" __attribute__((visibility("default"))) void Init_kavro_geometry_floor() {
    host.point3d = rb_path2class("Geom::Point3d");
    host.vector3d = rb_path2class("Geom::Vector3d");
    host.transformation = rb_path2class("Geom::Transformation");
    host.color = rb_path2class("Sketchup::Color");
    host.mesh = rb_path2class("Geom::PolygonMesh");
    host.camera = rb_path2class("Sketchup::Camera");
    // The classes are constants of the host: they stay for the life of the process.
    rb_gc_register_mark_object(host.point3d);
    rb_gc_register_mark_object(host.vector3d);
    rb_gc_register_mark_object(host.transformation);
    rb_gc_register_mark_object(host.color);
    rb_gc_register_mark_object(host.mesh);
    rb_gc_register_mark_object(host.camera);

    struct {
        ID* id;
        const char* name;
    } const names[] = {
        {&id_x, "x"}, {&id_y, "y"}, {&id_z, "z"}, {&id_to_a, "to_a"}, {&id_red, "red"}, {&id_green, "green"},
        {&id_blue, "blue"}, {&id_alpha, "alpha"}, {&id_add_point, "add_point"}, {&id_count_points, "count_points"},
        {&id_point_at, "point_at"}, {&id_mesh, "mesh"}, {&id_count_polygons, "count_polygons"},
        {&id_polygon_points_at, "polygon_points_at"}, {&id_xaxis, "xaxis"}, {&id_direction, "direction"},
        {&id_up, "up"}, {&id_eye, "eye"}, {&id_aspect_ratio, "aspect_ratio"}, {&id_aspect_ratio_set, "aspect_ratio="},
        {&id_perspective_p, "perspective?"}, {&id_perspective_set, "perspective="}, {&id_height, "height"},
        {&id_height_set, "height="}, {&id_focal_length, "focal_length"}, {&id_focal_length_set, "focal_length="},
        {&id_fov, "fov"}, {&id_fov_set, "fov="}, {&id_image_width, "image_width"},
        {&id_image_width_set, "image_width="},
    };
    for (const auto& n : names) *n.id = rb_intern(n.name);

    VALUE m = rb_define_module("KavroGeometryFloor");
    rb_define_module_function(m, "points", points, -1);
    rb_define_module_function(m, "point_list", point_list, 3);
    rb_define_module_function(m, "mesh", mesh, 3);
    rb_define_module_function(m, "face", face, 1);
    rb_define_module_function(m, "transformations", transformations, -1);
    rb_define_module_function(m, "colors", colors, -1);
    rb_define_module_function(m, "circle", circle, -1);
    rb_define_module_function(m, "camera", camera, 2);
    rb_define_module_function(m, "numbers", numbers, 3);
}
