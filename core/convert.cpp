/*
 * Converts between Ruby values and the C++ and Win32 types the extension works with: text,
 * handles, points, transformations, colours and bounding boxes. Functions ending in _arg read a
 * Ruby value and raise a Ruby exception when it does not convert; those ending in _result build
 * one. Host objects are read and made through the classes and method ids cached in host, which
 * must be filled before those conversions run. Text goes to Win32 as UTF-16 and comes back as
 * UTF-8.
 */
#include "core/convert.hpp"

#include "core/args.hpp"
#include "core/host_cache.hpp"
#include "core/utf16.hpp"

#include <cstring>

namespace kv {

// ---- Text ---------------------------------------------------------------

namespace {

// Encodings whose code points are Unicode code points (or bytes, for the
// byte encoding). Text in any other encoding is transcoded to UTF-8 first, so
// that a character reaches Win32 as the character it is.
bool code_points_are_unicode(rb_encoding* enc) {
    static const int utf8 = rb_utf8_encindex();
    static const int ascii = rb_usascii_encindex();
    static const int binary = rb_ascii8bit_encindex();
    int index = rb_enc_to_index(enc);
    if (index == utf8 || index == ascii || index == binary) return true;
    const char* name = rb_enc_name(enc);
    // The prefixes take in names such as UTF-16LE, UTF-32BE and UTF8-MAC; Shift_JIS fails both
    // tests and is transcoded.
    return std::strncmp(name, "UTF-", 4) == 0 || std::strncmp(name, "UTF8-", 5) == 0;
}

}  // namespace

// Answers a NUL-terminated UTF-16 copy whose ptr points into the buffer of holder, so ptr is valid
// only while the garbage collector can reach holder. The length leaves out the terminator, and
// NULs inside the text are copied like other characters.
WideText text_arg(VALUE value) {
    VALUE str = rb_str_to_str(value);
    rb_encoding* enc = rb_enc_get(str);
    if (!code_points_are_unicode(enc)) {
        str = rb_str_encode(str, rb_enc_from_encoding(rb_utf8_encoding()), 0, Qnil);
        enc = rb_utf8_encoding();
    }
    // Binary text has no characters to decode: each byte becomes one unit of the same value, so
    // 0xE9 becomes U+00E9.
    const bool bytes_only = rb_enc_to_index(enc) == rb_ascii8bit_encindex();
    const char* p = RSTRING_PTR(str);
    const char* end = p + RSTRING_LEN(str);

    // First pass: count the code units (and let Ruby raise for invalid text
    // before anything is allocated).
    std::size_t units = 0;
    for (const char* q = p; q < end;) {
        if (bytes_only) {
            ++units;
            ++q;
            continue;
        }
        int len = 0;
        unsigned int cp = rb_enc_codepoint_len(q, end, &len, enc);
        units += utf16_units_for(cp);
        q += len;
    }

    WideText text;
    // One unit is added for the terminator. An "a" followed by U+1F600 needs 1 + 2 units, so with
    // a two-byte WCHAR the buffer is (3 + 1) * 2 = 8 bytes.
    text.holder = rb_str_buf_new(static_cast<long>((units + 1) * sizeof(WCHAR)));
    rb_obj_hide(text.holder);
    WCHAR* out = reinterpret_cast<WCHAR*>(RSTRING_PTR(text.holder));
    std::size_t n = 0;
    // The second pass must step through the text just as the first did, since the buffer was sized
    // from that count.
    for (const char* q = p; q < end;) {
        if (bytes_only) {
            out[n++] = static_cast<WCHAR>(static_cast<unsigned char>(*q++));
            continue;
        }
        int len = 0;
        unsigned int cp = rb_enc_codepoint_len(q, end, &len, enc);
        n += put_utf16(cp, out + n);
        q += len;
    }
    out[n] = 0;
    // The loops use only raw pointers into str, which may be a transcoded copy that nothing else
    // refers to, so it is kept alive up to here.
    RB_GC_GUARD(str);
    text.ptr = out;
    text.length = n;
    return text;
}

// Null gives an empty String here, while the counted version below answers nil. The String is
// allocated at exactly the computed size, so the sizing and the converting function must agree.
VALUE string_from_utf16(const WCHAR* text) {
    if (text == nullptr) return rb_utf8_str_new("", 0);
    std::size_t count = utf16_length(text);
    std::size_t bytes = utf8_size_of_utf16(text, count);
    VALUE str = rb_utf8_str_new(nullptr, static_cast<long>(bytes));
    utf16_to_utf8(text, count, RSTRING_PTR(str));
    return str;
}

VALUE string_from_counted_utf16(const WCHAR* text, int count) {
    // A count of -1 would make Win32 look for a terminator; it is turned away here with the other
    // counts below 1.
    if (text == nullptr || count <= 0) return Qnil;
    int size = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return Qnil;
    VALUE str = rb_str_new(nullptr, size + 1);
    int written = WideCharToMultiByte(CP_UTF8, 0, text, count, RSTRING_PTR(str), size + 1, nullptr, nullptr);
    if (written <= 0) return Qnil;
    // With an explicit count Win32 writes no terminator, so the spare byte is cut off: a single
    // U+00E9 gives size 2, a 3-byte String and a final length of 2.
    rb_str_set_len(str, written);
    rb_enc_associate_index(str, rb_utf8_encindex());
    return str;
}

// Reads up to the first NUL and labels the bytes UTF-8 without transcoding them; the version with
// a length keeps NULs.
VALUE string_from_bytes(const char* bytes) { return rb_utf8_str_new_cstr(bytes); }

VALUE string_from_bytes(const char* bytes, std::size_t length) {
    return rb_utf8_str_new(bytes, static_cast<long>(length));
}

// ---- Handles ------------------------------------------------------------

HWND window_arg(VALUE value, bool check) {
    if (NIL_P(value)) return nullptr;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(NUM2ULL(value)));
    // Both nil and 0 give a null handle, which passes even when check is set, so callers must
    // expect null.
    if (check && hwnd != nullptr && !IsWindow(hwnd))
        rb_raise(rb_eTypeError, "Given handle does not reference a valid window!");
    return hwnd;
}

// Follows the same rules as window_arg, with IsMenu as the test.
HMENU menu_arg(VALUE value, bool check) {
    if (NIL_P(value)) return nullptr;
    HMENU menu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(NUM2ULL(value)));
    if (check && menu != nullptr && !IsMenu(menu))
        rb_raise(rb_eTypeError, "Given handle does not reference a valid menu!");
    return menu;
}

std::uint64_t unsigned_arg(VALUE value) {
    if (NIL_P(value)) return 0;
    return NUM2ULL(value);
}

// The reverse of the handle arguments: null goes out as nil, and nil comes back in as null.
VALUE handle_result(const void* handle) {
    if (handle == nullptr) return Qnil;
    return ULL2NUM(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
}

// ---- Host values ----------------------------------------------------------

Vector3 point_arg(VALUE value) {
    // Any object with x, y and z will do, whatever its class; a coordinate that is not numeric
    // raises TypeError.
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
    // Other values are handed to the host's constructor, which decides what it accepts.
    if (!RTEST(rb_obj_is_kind_of(value, host.classes.cTransformation)))
        value = rb_class_new_instance(1, &value, host.classes.cTransformation);
    VALUE entries = rb_funcall(value, host.ids.to_a, 0);
    // The entries are read by index; anything but an Array would be read out of bounds.
    entries = rb_convert_type(entries, T_ARRAY, "Array", "to_ary");
    Matrix4 m;
    // Past the end rb_ary_entry answers nil, so an Array of fewer than 16 entries raises
    // TypeError; extra entries are ignored.
    for (long i = 0; i < 16; ++i) m.m[i] = NUM2DBL(rb_ary_entry(entries, i));
    RB_GC_GUARD(entries);
    return m;
}

VALUE transformation_result(const Matrix4& m) {
    VALUE entries = rb_ary_new_capa(16);
    for (double d : m.m) rb_ary_push(entries, DBL2NUM(d));
    return rb_class_new_instance(1, &entries, host.classes.cTransformation);
}

// Each channel keeps the low 8 bits of its integer conversion: 256 becomes 0 and -1 becomes 255.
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
    VALUE args[4] = {INT2FIX(c.r), INT2FIX(c.g), INT2FIX(c.b), INT2FIX(c.a)};
    return rb_class_new_instance(4, args, host.classes.cColor);
}

// Unlike colours and transformations, other values are refused, not converted. The corners are
// taken as the box gives them, with no check of their order.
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
        // Compares the references, not the contents, so an equal but separate String does not
        // match. Only the first match goes: removing a from [a, b, a] leaves [b, a] and answers 0,
        // the index it had.
        if (rb_ary_entry(array, i) == value) {
            rb_ary_delete_at(array, i);
            return LONG2NUM(i);
        }
    }
    return Qnil;
}

}  // namespace kv
