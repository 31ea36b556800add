// The literal reader: reads back the text that the element writer makes of a
// value (core/element_writer.hpp) into a small tree, as plain C++ without Ruby.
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
//   Symbols      ":" and the name, bare (see read_literal)
//   Arrays       [], [a], [a, b, ...]
//   Hashes       {}, {k => v}, {k => v, k2 => v2, ...}
//
// with exactly the writer's separators ", " and " => ". Names, method calls,
// operators, comments, interpolation, surrounding blanks and trailing text are
// refused. Nothing is ever evaluated: the reader only builds the tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Arrays and Hashes nested deeper than this are refused (by the reader) and
// not written (by the element writer), so neither can exhaust the stack.
constexpr int kMaxLiteralDepth = 512;

struct LiteralNode {
    enum class Kind : unsigned char { nil, true_, false_, integer, float_, string, symbol, array, hash };

    Kind kind = Kind::nil;
    double number = 0.0;             // float_
    std::string text;                // integer: decimal digits, "-" first when negative;
                                     // string, symbol: the decoded bytes
    std::vector<LiteralNode> items;  // array: the elements; hash: key, value, key, value, ...
};

// The tree of text, or nothing when text is not one whole literal of the
// forms above.
//
// A Symbol's name is written bare after the colon, so where it ends is a
// choice: the name "[]" or "[]=" when the text after the colon begins so,
// otherwise the longest run of bytes other than space, ",", "]", "}" and
// control characters (possibly empty). A Symbol whose name holds one of
// those (:"a b", :"a,b") is refused rather than read as something else.
//
// May throw std::bad_alloc; has no other failure than refusal.
std::optional<LiteralNode> read_literal(std::string_view text);

}  // namespace kv
