/*
 * Carries points, vectors, transformations, colours and bounding boxes between host objects and
 * plain C++ structs. Arguments are read by calling methods on the object and results are made by
 * the host's own constructors, both through the cached IDs and classes, so fill_host_cache must
 * have run before. Each of these calls may raise, and the exception then leaves the function.
 */
#include "core/host_values.hpp"

#include "core/args.hpp"
#include "core/host_cache.hpp"

namespace kv {

Vector3 point_arg(VALUE value) {
    Vector3 v;
    v.x = NUM2DBL(rb_funcall(value, host.ids.x, 0));
    v.y = NUM2DBL(rb_funcall(value, host.ids.y, 0));
    v.z = NUM2DBL(rb_funcall(value, host.ids.z, 0));
    return v;
}

namespace {

VALUE new_xyz(VALUE klass, double x, double y, double z) {
    VALUE args[3] = {DBL2NUM(x), DBL2NUM(y), DBL2NUM(z)};
    return rb_class_new_instance(3, args, klass);
}

}  // namespace

VALUE point_result(const Vector3& v) { return new_xyz(host.classes.cPoint3d, v.x, v.y, v.z); }

VALUE vector_result(const Vector3& v) { return new_xyz(host.classes.cVector3d, v.x, v.y, v.z); }

VALUE scaled_point_result(const Vector3& v, double f) {
    return new_xyz(host.classes.cPoint3d, f * v.x, f * v.y, f * v.z);
}

VALUE scaled_vector_result(const Vector3& v, double f) {
    return new_xyz(host.classes.cVector3d, f * v.x, f * v.y, f * v.z);
}

Matrix4 transformation_arg(VALUE value) {
    if (!RTEST(rb_obj_is_kind_of(value, host.classes.cTransformation)))
        value = rb_class_new_instance(1, &value, host.classes.cTransformation);
    VALUE entries = rb_funcall(value, host.ids.to_a, 0);
    // The entries are read by index; anything but an Array would be read out of bounds.
    entries = rb_convert_type(entries, T_ARRAY, "Array", "to_ary");
    Matrix4 m;
    // rb_ary_entry answers nil beyond the end, so an Array with fewer than 16 entries raises
    // TypeError in NUM2DBL; entries after the sixteenth are ignored.
    for (long i = 0; i < 16; ++i) m.m[i] = NUM2DBL(rb_ary_entry(entries, i));
    // Keeps the Array visible to the collector until the last entry is read.
    RB_GC_GUARD(entries);
    return m;
}

VALUE transformation_result(const Matrix4& m) {
    VALUE entries = rb_ary_new_capa(16);
    // Entries go out in the same flat order in which transformation_arg reads them, so a matrix
    // survives the round trip.
    for (double d : m.m) rb_ary_push(entries, DBL2NUM(d));
    return rb_class_new_instance(1, &entries, host.classes.cTransformation);
}

ColorRGBA color_arg(VALUE value) {
    if (!RTEST(rb_obj_is_kind_of(value, host.classes.cColor)))
        value = rb_class_new_instance(1, &value, host.classes.cColor);
    ColorRGBA c;
    c.r = static_cast<std::uint8_t>(arg_i32(rb_funcall(value, host.ids.red, 0)));
    c.g = static_cast<std::uint8_t>(arg_i32(rb_funcall(value, host.ids.green, 0)));
    c.b = static_cast<std::uint8_t>(arg_i32(rb_funcall(value, host.ids.blue, 0)));
    c.a = static_cast<std::uint8_t>(arg_i32(rb_funcall(value, host.ids.alpha, 0)));
    return c;
}

VALUE color_result(const ColorRGBA& c) {
    // Each channel is 0 to 255, which always fits a Fixnum, so INT2FIX needs no range check.
    VALUE args[4] = {INT2FIX(c.r), INT2FIX(c.g), INT2FIX(c.b), INT2FIX(c.a)};
    return rb_class_new_instance(4, args, host.classes.cColor);
}

Bounds3 bounds_arg(VALUE value) {
    if (!RTEST(rb_obj_is_kind_of(value, host.classes.cBoundingBox)))
        rb_raise(rb_eTypeError, "Expected %s", "Geom::BoundingBox");
    Bounds3 b;
    b.min = point_arg(rb_funcall(value, host.ids.min, 0));
    b.max = point_arg(rb_funcall(value, host.ids.max, 0));
    return b;
}

// ---- Arrays ---------------------------------------------------------------

VALUE remove_identical(VALUE array, VALUE value) {
    if (!RB_TYPE_P(array, T_ARRAY)) rb_raise(rb_eTypeError, "Expected an Array object!");
    for (long i = 0; i < RARRAY_LEN(array); ++i) {
        // Compares the VALUEs themselves: equal small Integers match, two separate Strings with
        // the same text do not. Returning straight after the deletion means shifted indexes don't
        // matter: removing b from [a, b, b] answers 1 and leaves [a, b].
        if (rb_ary_entry(array, i) == value) {
            rb_ary_delete_at(array, i);
            return LONG2NUM(i);
        }
    }
    return Qnil;
}

}  // namespace kv
