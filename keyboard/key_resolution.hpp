// Key arguments from Ruby: every function that takes a key accepts a
// virtual-key code or a key name, and key events report each key by name.
#pragma once

#include <cstdint>

#include "core/ruby.hpp"

namespace kv {

// Key resolution. An Integer or a Float is a code, converted as a signed
// 32-bit argument (core/args.hpp): a small Integer gives its low 32 bits,
// anything else Ruby's 32-bit conversion (a Float truncated toward zero,
// RangeError outside the range). Anything else is a name: converted with
// to_str (TypeError when it has none), its letters A to Z folded to lower
// case, looked up in the code table and then the alias table; 0 when it is
// in neither.
std::int32_t resolve_key(VALUE key);

// A new String (UTF-8) with the name of a code, or nil when it has none.
VALUE key_name(std::int32_t code);

}  // namespace kv
