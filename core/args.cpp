#include "core/args.hpp"

namespace kv {

void check_argc(int argc, int min, int max) {
    if (argc < min || argc > max)
        rb_raise(rb_eArgError, "Wrong number of arguments! Expected %d..%d arguments.", min, max);
}

void check_argc_min(int argc, int min) {
    if (argc < min) rb_raise(rb_eArgError, "Wrong number of arguments! Expected at least %d arguments.", min);
}

// Whether Ruby on 64-bit Windows stores the value as an immediate Integer.
// There a C long has 32 bits and so immediate Integers have 31; elsewhere
// they have 63. Taking the narrower range everywhere makes the extension
// convert the same values the same way on every platform.
bool is_small_integer(VALUE v) {
    if (!FIXNUM_P(v)) return false;
    long n = FIX2LONG(v);
    return n >= -(1L << 30) && n < (1L << 30);
}

namespace {

// The low 32 bits of a small Integer.
std::uint32_t fixnum_low_bits(VALUE v) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(FIX2LONG(v))));
}

}  // namespace

std::int32_t arg_i32(VALUE v) {
    if (is_small_integer(v)) return static_cast<std::int32_t>(fixnum_low_bits(v));
    return static_cast<std::int32_t>(NUM2INT(v));
}

std::uint32_t arg_u32(VALUE v) {
    if (is_small_integer(v)) return fixnum_low_bits(v);
    return static_cast<std::uint32_t>(NUM2UINT(v));
}

std::int64_t arg_i64(VALUE v) { return static_cast<std::int64_t>(NUM2LL(v)); }

std::uint64_t arg_u64(VALUE v) { return static_cast<std::uint64_t>(NUM2ULL(v)); }

std::uint8_t arg_byte(VALUE v) {
    if (RB_TYPE_P(v, T_STRING) && RSTRING_LEN(v) > 0) {
        const char* bytes = RSTRING_PTR(v);
        if (bytes != nullptr) return static_cast<std::uint8_t>(bytes[0]);
    }
    return static_cast<std::uint8_t>(arg_i32(v));
}

}  // namespace kv
