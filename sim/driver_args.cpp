// The conversion of the driver's Ruby arguments.
#include "driver.hpp"

namespace kv::sim {

std::uint64_t handle_arg(VALUE v) {
    if (NIL_P(v)) return 0;
    if (!RB_INTEGER_TYPE_P(v)) rb_raise(rb_eTypeError, "a handle must be an Integer or nil");
    return rb_num2ull(v);
}

// Mirrors handle_arg: null becomes nil and nil becomes null, so a handle survives the round trip
// through Ruby.
VALUE handle_value(const void* h) { return h ? ULL2NUM(reinterpret_cast<std::uint64_t>(h)) : Qnil; }

std::uint64_t bits64_arg(VALUE v) {
    if (!RB_INTEGER_TYPE_P(v)) rb_raise(rb_eTypeError, "expected an Integer");
    // rb_big_sign gives 0 for a negative bignum. The sign picks the conversion, because NUM2LL
    // refuses 2**63 and above while NUM2ULL takes them.
    const bool negative = FIXNUM_P(v) ? FIX2LONG(v) < 0 : rb_big_sign(v) == 0;
    if (negative) return static_cast<std::uint64_t>(NUM2LL(v));
    return NUM2ULL(v);
}

std::uint32_t u32_arg(VALUE v) {
    if (!RB_INTEGER_TYPE_P(v)) rb_raise(rb_eTypeError, "expected an Integer");
    std::uint64_t bits = bits64_arg(v);
    std::int64_t as_signed = static_cast<std::int64_t>(bits);
    // The signed view lets negatives through: -1 has all 64 bits set, passes as -1 and is cut to
    // 0xFFFFFFFF. Without the as_signed > 0 test its bits would exceed UINT32_MAX and raise. 2**32
    // does raise.
    if (as_signed < INT32_MIN || (as_signed > 0 && bits > UINT32_MAX)) rb_raise(rb_eRangeError, "out of 32-bit range");
    return static_cast<std::uint32_t>(bits);
}

// There is no Integer check here: NUM2INT truncates a Float, so 2.9 gives 2, and raises RangeError
// outside int.
int int_arg(VALUE v) { return NUM2INT(v); }

std::uint32_t u32_arg(VALUE v, std::uint32_t otherwise) { return NIL_P(v) ? otherwise : u32_arg(v); }

int int_arg(VALUE v, int otherwise) { return NIL_P(v) ? otherwise : int_arg(v); }

WideText wide_arg(VALUE v) { return text_arg(v); }

VALUE string_value(const WCHAR* units, int count) {
    VALUE s = string_from_counted_utf16(units, count);
    // No units convert to nil, which becomes an empty String so that callers always get text.
    return NIL_P(s) ? rb_utf8_str_new("", 0) : s;
}

VALUE rect_value(const RECT& r) {
    return rb_ary_new_from_args(4, INT2NUM(r.left), INT2NUM(r.top), INT2NUM(r.right), INT2NUM(r.bottom));
}

void need_simulated_processes() {
    if (!backend().has_simulated_processes())
        rb_raise(rb_eNotImpError, "simulated processes are not available on real Win32");
}

}  // namespace kv::sim
