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
//   String             its inspect; text in an encoding other than UTF-8,
//                      US-ASCII and ASCII-8BIT (beyond ASCII) in UTF-8, the
//                      encoding the reader gives it (see write_text)
//   Symbol             ":" and its name, bare or in quotes, as Symbol#inspect
//                      writes it (in quotes also where a bare name would end
//                      early for the reader, as :"$,")
//   Array              [a, b, ...]: the length read once, elements by index
//   Hash               {k => v, ...}: in the order of its keys, values read with the key
//
// Integers, Floats and Symbols are written here, as their to_s writes them,
// without calling it. So are Strings and the keys of Hashes, as String#inspect
// and Hash#keys give them, unless a String has an inspect of its own (in its
// class or its singleton) or a Hash is of a class of its own or has methods of
// its own: then it is asked.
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

// What a write noticed that its text does not show: unsure when the text may
// not read back as a value equal to the one written (a String's own inspect or
// a Hash's own keys were asked, or a Hash key holds text that arrives in
// another encoding than its own, so two keys may arrive as one), and the
// number of Hash pairs written.
struct TransferNotes {
    bool unsure = false;
    long pairs = 0;
};

// The text a value travels in to another host: as element_text, except that
// text without a UTF-8 form raises Ruby's conversion error (Encoding::
// InvalidByteSequenceError, UndefinedConversionError, ConverterNotFoundError)
// instead of being written as String#inspect gives it.
VALUE element_text_for_transfer(VALUE value, TransferNotes* notes);

// A String's text as it travels alone: str itself when its bytes are its text
// in UTF-8 (see write_text), else its text converted to UTF-8, or Ruby's
// conversion error.
VALUE text_for_transfer(VALUE str);

// The value's to_s for a refusal message or, when it has none or its to_s
// raises, #<its class's name>; the value is not otherwise called.
VALUE describe_element(VALUE value);

}  // namespace kv
