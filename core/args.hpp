// Argument counts and the integer argument kinds of every Ruby-visible function.
//
// Windows is LLP64: a C long is 32 bits there. The kinds below fix the widths
// so that the extension converts the same way on every platform.
#pragma once

#include <cstdint>

#include "core/ruby.hpp"

namespace kv {

// For functions registered with a variable count: raises ArgumentError
// "Wrong number of arguments! Expected 2..3 arguments." when argc is outside min..max.
void check_argc(int argc, int min, int max);

// Raises ArgumentError "Wrong number of arguments! Expected at least 2 arguments."
// when argc is below min.
void check_argc_min(int argc, int min);

// Whether v is a small Integer: one that Ruby on 64-bit Windows stores as an
// immediate value, below 2**30 in magnitude (31 bits there, where a C long
// has 32). The same range is taken on every platform.
bool is_small_integer(VALUE v);

// Signed 32-bit argument: a small Integer (one that Ruby on 64-bit Windows
// stores as an immediate value, below 2**30 in magnitude) gives its low 32
// bits; anything else goes through Ruby's 32-bit conversion (a Float is
// truncated toward zero, out of range raises RangeError, non-numeric TypeError).
std::int32_t arg_i32(VALUE v);

// The low 32 bits of a 64-bit value, as a signed 32-bit value. Sums and
// differences of 32-bit coordinates are computed in 64 bits and given to
// Win32 through this: it is the value the same arithmetic gives in 32 bits
// on Windows, where it wraps around instead of being undefined.
inline std::int32_t low_i32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Unsigned 32-bit argument: the same with Ruby's unsigned 32-bit conversion.
std::uint32_t arg_u32(VALUE v);

// 64-bit arguments: Ruby's conversion applied to the whole value.
std::int64_t arg_i64(VALUE v);
std::uint64_t arg_u64(VALUE v);

// Byte argument: the first byte of a non-empty String, or the low 8 bits of
// the signed 32-bit conversion of anything else (an empty String raises TypeError).
std::uint8_t arg_byte(VALUE v);

// Ruby flag arguments: false for nil and false, true otherwise.
inline bool arg_flag(VALUE v) { return RTEST(v); }

// A Win32 BOOL given to Ruby: true exactly when it equals 1.
inline VALUE bool_result(int win32_bool) { return win32_bool == 1 ? Qtrue : Qfalse; }

}  // namespace kv
