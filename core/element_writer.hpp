// The element writer: plain Ruby values (nil, true, false, Integers, Floats,
// Strings, Symbols, and Arrays and Hashes of these) as Ruby literal text.
// KAVRO.inspect_element answers this text, and user messages carry Arrays and
// Hashes in it; the literal reader (core/literal_reader.hpp) reads it back.
#pragma once

#include "core/ruby.hpp"

namespace kv {

// Appends the text of value to the String target, as bytes.
//
//   nil, true, false   nil  true  false
//   Integer            its to_s: decimal
//   Float              its to_s (the shortest digits that read back the same);
//                      1.0/0.0, -1.0/0.0 and 0.0/0.0 for the infinities and
//                      not-a-number
//   String             its inspect
//   Symbol             ":" and its to_s, unquoted
//   Array              [a, b, ...]: the length read once, elements by index
//   Hash               {k => v, ...}: in the order of its keys, values read with the key
//
// Integers, Floats and Symbols are written here, as their to_s writes them,
// without calling it. So are Strings and the keys of Hashes, as String#inspect
// and Hash#keys give them, unless those methods are redefined or the String or
// Hash has a class (or methods) of its own: then it is asked.
//
// Raises TypeError "An element, %s, of type '%s' is not supported! ..." for
// any other value, also from deep inside an Array or Hash (what was appended
// before stays in target). The first %s is the value's to_s or, for a value
// without one or whose to_s raises, #<its class's name>; the second is its
// class (its singleton class when it has one). An Array or Hash that contains
// itself raises ArgumentError, and so does nesting deeper than
// kMaxLiteralDepth, which the reader would refuse. Exceptions raised by the
// values' own inspect or keys pass through unchanged.
void append_element(VALUE target, VALUE value);

// A new String holding the text of value, tagged UTF-8 (the bytes are not
// transcoded). Raises as append_element does.
VALUE element_text(VALUE value);

}  // namespace kv
