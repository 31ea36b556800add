// The literal reader: reads back the text that the element writer makes of a
// value (core/element_writer.hpp), as plain C++ without Ruby.
//
// It accepts exactly the writer's forms and nothing else:
//
//   nil  true  false
//   Integers     0, -12, 123456789012345678901234567890 (any size; no leading zeros)
//   Floats       as Float#to_s writes them: 2.5, -0.0, 1.0e+20, 1.0e-05; and
//                1.0/0.0, -1.0/0.0, 0.0/0.0 for the infinities and not-a-number
//   Strings      "..." in String#inspect notation; the escapes read are
//                \n \t \r \f \v \b \a \e \s \" \\ \# \xH \xHH \uHHHH \u{H...}
//                and octal \nnn. Bytes from 0x80 up stand for themselves.
//   Symbols      ":" and the name, bare, or in quotes as Ruby writes a name
//                that needs them (:"a b"), in the notation of Strings
//   Arrays       [], [a], [a, b, ...]
//   Hashes       {}, {k => v}, {k => v, k2 => v2, ...}
//
// with exactly the writer's separators ", " and " => ". Names, method calls,
// operators, comments, interpolation, surrounding blanks and trailing text are
// refused. Nothing is ever evaluated: the reader only hands what it read to a
// builder, which makes the values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Arrays and Hashes nested deeper than this are refused (by the reader) and
// not written (by the element writer), so neither can exhaust the stack.
constexpr int kMaxLiteralDepth = 512;

// Whether a byte ends a bare Symbol name (see read_literal).
constexpr bool ends_bare_symbol(unsigned char c) {
    return c == ' ' || c == ',' || c == ']' || c == '}' || c < 0x20 || c == 0x7F;
}

// Reads text as one whole literal and builds its value into out with the
// builder; answers false when text is not one whole literal of the forms
// above. What was built before a refusal is simply left to the builder.
//
// A Symbol's name in quotes ends at its closing quote. A bare name ends
// where the writer's forms make it end: the name "[]" or "[]=" when the text
// after the colon begins so, otherwise the longest run of bytes other than
// space, ",", "]", "}" and control characters (possibly empty). So a bare
// name holding one of those (:a b) is refused rather than read as
// something else; the writer puts such names in quotes.
//
// The builder (B) makes values of its type B::Value as the reader goes, in
// text order; a container is made before its elements and each element is
// added as soon as it is read:
//
//   void nil(Value& out);  void boolean(Value& out, bool b);
//   void integer(Value& out, std::string_view digits);  // "-" first when negative
//   void real(Value& out, double d);
//   void symbol(Value& out, std::string_view name);     // the bytes of the name
//   char* string(Value& out, std::size_t capacity);     // room for the decoded bytes,
//   void string_done(Value& out, std::size_t length);   //   then how many were written
//   void symbol_done(Value& out, std::size_t length);   //   (or, for a name in quotes,
//                                                       //   that they are a Symbol's name)
//   void array(Value& out);  void push(Value& array, Value& item);
//   void hash(Value& out);   void insert(Value& hash, Value& key, Value& value);
//
// The reader itself owns nothing and calls nothing but the builder, so a
// builder may leave it at any point (by a longjmp, when it calls Ruby).
template <typename Builder>
bool read_literal(std::string_view text, Builder& builder, typename Builder::Value& out);

// The reader's result as a small tree, for code and tests that want the text's
// meaning without Ruby.
struct LiteralNode {
    enum class Kind : unsigned char { nil, true_, false_, integer, float_, string, symbol, array, hash };

    Kind kind = Kind::nil;
    double number = 0.0;             // float_
    std::string text;                // integer: decimal digits, "-" first when negative;
                                     // string, symbol: the decoded bytes
    std::vector<LiteralNode> items;  // array: the elements; hash: key, value, key, value, ...
};

// The tree of text, or nothing when text is not one whole literal.
// May throw std::bad_alloc; has no other failure than refusal.
std::optional<LiteralNode> read_literal(std::string_view text);

}  // namespace kv

#include "core/literal_reader.inl"
