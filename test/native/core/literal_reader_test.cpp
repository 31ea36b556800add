// The literal reader on its own: what it accepts, what it builds, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/literal_reader.hpp"

using kv::LiteralNode;
using kv::read_literal;

namespace {

// An unambiguous one-line picture of a tree: i:digits f:%.17g s:<hex bytes>
// y:<hex bytes> nil true false [..] {k => v}.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a plain char may be negative for bytes from 0x80 up, and the shift would
    // then index outside the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Calls itself for the items of arrays and hashes, so one string comparison checks a whole tree.
// The prefixes keep kinds apart that could look alike: 1 gives i:1, 1.0 gives f:1, and the text
// "1" gives s:31.
std::string describe(const LiteralNode& n) {
    using Kind = LiteralNode::Kind;
    switch (n.kind) {
        case Kind::nil:
            return "nil";
        case Kind::true_:
            return "true";
        case Kind::false_:
            return "false";
        case Kind::integer:
            return "i:" + n.text;
        case Kind::float_: {
            char buf[40];
            // 17 significant digits tell any two doubles apart, which is why 1.0e-05 shows as
            // 1.0000000000000001e-05. With prefix, sign and exponent that still fits well within
            // 40 characters.
            std::snprintf(buf, sizeof buf, "f:%.17g", n.number);
            return buf;
        }
        case Kind::string:
            return "s:" + hex(n.text);
        case Kind::symbol:
            return "y:" + hex(n.text);
        case Kind::array: {
            std::string out = "[";
            for (std::size_t i = 0; i < n.items.size(); ++i) out += (i ? " " : "") + describe(n.items[i]);
            return out + "]";
        }
        case Kind::hash: {
            std::string out = "{";
            // Keys and values alternate in items, key first, so the step is two; the bound keeps i
            // + 1 inside the list.
            for (std::size_t i = 0; i + 1 < n.items.size(); i += 2)
                out += (i ? " " : "") + describe(n.items[i]) + "=>" + describe(n.items[i + 1]);
            return out + "}";
        }
    }
    // Every case above returns, so only a kind without a case gets here, and no test expects this
    // picture.
    return "?";
}

std::string read(std::string_view text) {
    // No picture made by describe equals the word refused, so it cannot be confused with a tree
    // that was read.
    auto tree = read_literal(text);
    return tree ? describe(*tree) : "refused";
}

// Repeats the opening and closing parts around one inner text: depth 2 with brackets and 1 gives
// [[1]].
std::string nested(int depth, const char* open, const char* inner, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

}  // namespace

TEST(LiteralReader, ReadsTheWritersForms) {
    struct Case {
        const char* text;
        const char* tree;
    } cases[] = {
        {"nil", "nil"},
        {"true", "true"},
        {"false", "false"},
        {"0", "i:0"},
        {"-12", "i:-12"},
        {"123456789012345678901234567890", "i:123456789012345678901234567890"},
        {"-123456789012345678901234567890", "i:-123456789012345678901234567890"},
        {"2.5", "f:2.5"},
        {"-0.5", "f:-0.5"},
        {"1.0e+20", "f:1e+20"},
        {"1.0e-05", "f:1.0000000000000001e-05"},
        {"1.0/0.0", "f:inf"},
        {"-1.0/0.0", "f:-inf"},
        {"\"\"", "s:"},
        {"\"a\\\"b\"", "s:612262"},
        {":sym", "y:73796d"},
        {":a?", "y:613f"},
        {":[]", "y:5b5d"},
        {":[]=", "y:5b5d3d"},
        {":<=>", "y:3c3d3e"},
        {":", "y:"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[1, 2.5, \"a\\\"b\", :sym, nil, true, {1 => [false]}]",
         "[i:1 f:2.5 s:612262 y:73796d nil true {i:1=>[false]}]"},
        {"{:a => [], \"k\" => {}, [1] => {2 => 3}}", "{y:61=>[] s:6b=>{} [i:1]=>{i:2=>i:3}}"},
        {"[:[], :b]", "[y:5b5d y:62]"},
        {"{:a => :b}", "{y:61=>y:62}"},
        // Names Ruby writes in quotes, in the notation of Strings.
        {":\"foo bar\"", "y:666f6f20626172"},
        {"[:\"a,b\", :\"x]\", :\"}\"]", "[y:612c62 y:785d y:7d]"},
        {"{:\"a =>\" => 1}", "{y:61203d3e=>i:1}"},
        {":\"\\\"q\\\" \\u00E9\\xFF\\u0000\"", "y:22712220c3a9ff00"},
        {":\"\"", "y:"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.tree) << c.text;

    auto nan = read_literal("0.0/0.0");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->number));
}

// The rows take in the smallest and largest doubles and a tie: 9007199254740993 is 2**53 + 1,
// midway between two doubles, and goes to the one with the even significand, 9007199254740992.
TEST(LiteralReader, FloatsComeBackBitForBit) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0.1", 0.1},
        {"-0.0", -0.0},
        {"5.0e-324", std::numeric_limits<double>::denorm_min()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"1.7976931348623157e+308", std::numeric_limits<double>::max()},
        {"1.2345678901234566e-07", 1.2345678901234566e-07},
        {"9007199254740993.0", 9007199254740992.0},  // rounds to even, as Ruby reads it
    };
    for (const Case& c : cases) {
        auto tree = read_literal(c.text);
        ASSERT_TRUE(tree) << c.text;
        // Compared as bytes because == takes -0.0 and 0.0 for equal, so a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&tree->number, &c.value, sizeof(double)), 0) << c.text;
    }
}

// Expected texts that contain a NUL are given with a length, as they would otherwise end at it.
// The A stands in a literal of its own because C++ would read it as one more digit of the hex
// escape before it.
TEST(LiteralReader, DecodesStringEscapesToBytes) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {R"("\n\t\r\f\v\b\a\e\s")", "\n\t\r\f\v\b\a\x1b "},
        {R"("\"\\\#{x}\#$y\#@z#a")", "\"\\#{x}#$y#@z#a"},
        {R"("\x00\xFF\x7F\x4")", std::string("\x00\xff\x7f\x04", 4)},
        {R"("\u0000\u007F")", std::string("\x00\x7f", 2)},
        {R"("\u00E9\u20AC")", "\xc3\xa9\xe2\x82\xac"},
        {R"("\u{1F600}\u{10FFFF}\u{41}")",
         "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"
         "A"},
        {R"("\0\101\377")", std::string("\x00"
                                        "A\xff",
                                        3)},
        {"\"\xc3\xa9\xf0\x9f\x98\x80\"", "\xc3\xa9\xf0\x9f\x98\x80"},  // multi-byte text as it is
        {"\"\xff\"", "\xff"},                                          // and bytes that are no UTF-8
    };
    for (const Case& c : cases) {
        auto tree = read_literal(c.text);
        ASSERT_TRUE(tree) << c.text;
        EXPECT_EQ(tree->kind, LiteralNode::Kind::string) << c.text;
        // Both sides go through hex so that a failure shows control bytes and broken UTF-8
        // legibly.
        EXPECT_EQ(hex(tree->text), hex(c.bytes)) << c.text;
    }
}

TEST(LiteralReader, RefusesEverythingElse) {
    const char* cases[] = {
        // names, calls, operators, other Ruby syntax
        "[1, foo]",
        "system(\"x\")",
        "1 + 1",
        "[1] x",
        "foo",
        "nil.to_s",
        "__FILE__",
        "`ls`",
        "%w[a]",
        "?a",
        "Float::INFINITY",
        "-nil",
        "!true",
        "1..2",
        "[1, 2] + [3]",
        "\"a\" \"b\"",
        "\"a\"\"b\"",
        "1;2",
        "1 # c",
        "true false",
        "nill",
        "tru",
        "nil?",
        // numbers the writer never writes
        "007",
        "-0",
        "+1",
        "1_000",
        "0x10",
        "1e5",
        "1.",
        ".5",
        "1.5e5",
        "1.0E+5",
        "1.0e",
        "1.0e+",
        "2.0/0.0",
        "1.0/0",
        "1/0",
        "-0.0/0.0",
        "1.0/0.0/0.0",
        "1.0 / 0.0",
        "1.0e+400",
        "-",
        "--1",
        // strings
        "\"a",
        "\"\\\"",
        "\"#{1}\"",
        "\"#$x\"",
        "\"#@x\"",
        "\"\\q\"",
        "\"\\M-a\"",
        "\"\\C-a\"",
        "\"\\cA\"",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\u{}\"",
        "\"\\u{1234567}\"",
        "\"\\u{110000}\"",
        "\"\\uD800\"",
        "\"\\u{DFFF}\"",
        "\"\\u{41 42}\"",
        "\"\\400\"",
        "\"a\nb\"",
        "\"a\tb\"",
        "\"\x7f\"",
        "'a'",
        // separators and nesting
        "",
        " ",
        " 1",
        "1 ",
        "1\n",
        "[",
        "]",
        "[1,2]",
        "[1 , 2]",
        "[1,  2]",
        "[1, 2,]",
        "[, 1]",
        "[ ]",
        "{1=>2}",
        "{1 =>2}",
        "{1 => 2, }",
        "{1}",
        "{1 => }",
        "{1 => 2 => 3}",
        "{a: 1}",
        "[1][0]",
        "[:a b]",
        ":a b",
        ":\"a",
        "[:\"a]",
        ":\"a\"b",
        ":\"#{x}\"",
        ":\"a\nb\"",
        "{:a=>1}",
        "[1]]",
        "[[1]",
    };
    for (const char* text : cases) EXPECT_EQ(read(text), "refused") << text;

    // A NUL byte anywhere is no part of a literal.
    EXPECT_EQ(read(std::string_view("[1]\0", 4)), "refused");
    EXPECT_EQ(read(std::string_view("\"a\0\"", 4)), "refused");
    EXPECT_EQ(read(std::string_view(":a\0", 3)), "refused");
}

// Checks both sides of the limit: exactly kMaxLiteralDepth levels are read, one more is refused.
// The value in the middle does not count as a level.
TEST(LiteralReader, NestingIsLimited) {
    const int limit = kv::kMaxLiteralDepth;
    EXPECT_NE(read(nested(limit, "[", "1", "]")), "refused");
    EXPECT_NE(read(nested(limit, "{1 => ", "1", "}")), "refused");
    // Arrays and hashes share one count: each repeat opens two levels, so half the limit in
    // repeats comes to the limit at most.
    EXPECT_NE(read(nested(limit / 2, "[{:k => ", "nil", "}]")), "refused");
    EXPECT_EQ(read(nested(limit + 1, "[", "1", "]")), "refused");
    EXPECT_EQ(read(nested(limit + 1, "{1 => ", "1", "}")), "refused");
    // Far beyond the limit, opening brackets alone and unclosed, must not exhaust the stack.
    EXPECT_EQ(read(std::string(1000000, '[')), "refused");
    // Balanced this time, so the missing ends cannot be the reason for the refusal.
    EXPECT_EQ(read(nested(1000000, "[", "", "]")), "refused");
    // Nests through the key position of hashes, where the rows above went through array items and
    // hash values; 200000 repeats open 400000 levels.
    EXPECT_EQ(read(nested(200000, "{[", "1", "]}")), "refused");
}
