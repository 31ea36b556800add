// Ruby values from literal text: the literal reader (core/literal_reader.hpp)
// making the Ruby values as it reads, without a tree in between.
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
// Reading and building run protected (core/protect.hpp). Values made before
// the reader refuses the text are left to the garbage collector. Should Ruby
// raise while building (running out of memory, an interrupt), the answer is
// Qundef as well; with error given, *error is then the exception, for the caller to
// re-raise or drop, and nil otherwise. Ruby's error state is left clear.
VALUE literal_value(std::string_view text, VALUE* error = nullptr);

}  // namespace kv
