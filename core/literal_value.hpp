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
// Building runs protected (core/protect.hpp). Should Ruby raise while
// building (running out of memory, an interrupt), the answer is Qundef as
// well; with error given, *error is then the exception, for the caller to
// re-raise or drop, and nil otherwise. Ruby's error state is left clear.
VALUE literal_value(std::string_view text, VALUE* error = nullptr);

}  // namespace kv
