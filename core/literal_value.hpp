// Ruby values from literal text: the literal reader (core/literal_reader.hpp)
// followed by the building of the value it read.
#pragma once

#include <string_view>

#include "core/ruby.hpp"

namespace kv {

// The value that text stands for, or Qundef when the reader refuses the text.
// Never raises into the caller. Integers keep any size; Strings are tagged
// UTF-8 and hold the decoded bytes as they are; a Symbol's name is UTF-8 when
// its bytes are valid UTF-8 and bytes (ASCII-8BIT) otherwise, so any name the
// writer wrote comes back.
//
// Building runs under rb_protect. Should Ruby raise while building (running
// out of memory, an interrupt), the answer is Qundef as well; with state
// given, *state is then the exception's tag and the exception is left in
// rb_errinfo() for the caller to re-raise (rb_jump_tag) or clear. Without
// state the exception is cleared. *state is 0 otherwise.
VALUE literal_value(std::string_view text, int* state = nullptr);

}  // namespace kv
