// The element writer and the literal reader together, in the embedded VM:
// what the writer writes, the reader gives back as an equal value.
#include <string>

#include "core/element_writer.hpp"
#include "core/literal_reader.hpp"
#include "core/literal_value.hpp"
#include "ruby_support.hpp"

using kvtest::eval;
using kvtest::raised_by;

namespace {

class LiteralRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        kvtest::use_host_version("21.0.391");
        // Equal in class, in value, in order and in the sign of zero; Strings read
        // back (b) hold the same bytes as the originals (a), tagged UTF-8.
        eval(R"(
            def kv_same(a, b)
              return false unless a.class == b.class
              case a
              when Array then a.size == b.size && a.each_index.all? { |i| kv_same(a[i], b[i]) }
              when Hash then kv_same(a.keys, b.keys) && kv_same(a.values, b.values)
              when Float then (a.nan? && b.nan?) || [a].pack("G") == [b].pack("G")
              when String then b.encoding == Encoding::UTF_8 && a.b == b.b
              when Symbol then a.equal?(b)
              else a == b
              end
            end)");
    }

    static bool same(VALUE a, VALUE b) {
        return RTEST(rb_funcall(rb_mKernel, rb_intern("kv_same"), 2, a, b));
    }

    // The writer's text of the value of code, read back.
    VALUE round_trip(const char* code, std::string* text_out = nullptr) {
        VALUE value = eval(code);
        VALUE text = Qnil;
        kvtest::Raised r = raised_by([&] { text = kv::element_text(value); });
        EXPECT_EQ(r.klass, "") << code << ": " << r.message;
        if (NIL_P(text)) return Qundef;
        if (text_out != nullptr) *text_out = kvtest::to_std(text);
        VALUE back = kv::literal_value(
            std::string_view(RSTRING_PTR(text), static_cast<std::size_t>(RSTRING_LEN(text))));
        EXPECT_TRUE(NIL_P(rb_errinfo()));
        RB_GC_GUARD(value);
        RB_GC_GUARD(text);
        return back;
    }

    // Values that come back exactly as they were.
    static constexpr const char* kValues[] = {
        "nil",
        "[true, false, nil]",
        "[0, -1, 2**64, -(10**40), 1234567890123456789012345678901234567890]",
        "[2.5, -0.0, 0.1, 1.0e+20, 1.0e-05, 5.0e-324, Float::MAX, Float::INFINITY, -Float::INFINITY, "
        "Float::NAN]",
        "['', 'a\"b', 'back\\\\slash', \"\\n\\t\\r\\f\\v\\b\\a\\e\\0\\x7F\", '#{x} #$y #@z #a', \"caf\\u00e9 "
        "\\u20ac \\u{1F600}\"]",
        "[:sym, :a?, :b!, :c=, :[], :[]=, :<=>, :+, :-@, :@iv, :$gv, :\"caf\\u00e9\", \"\\xFF\".b.to_sym, "
        ":\"\"]",
        // Names Ruby writes in quotes, and :$, which it writes bare.
        "[:\"foo bar\", :\"a,b\", :\"x]\", :\"}\", :\"a\\0b\", :\"\\\"q\\\"\", :$,, {:\"a =>\" => 1}]",
        "[[], {}, [[[]]], {{} => []}]",
        "{1 => [false], 'k' => {:n => nil}, [1, 2] => {3.5 => 'x'}, nil => :v}",
        "[{:name => 'part', :tags => [:a, :b], :size => [1.5, 2.0e-07]}, [1, [2, [3, [4, 'deep']]]]]",
        "h = Hash.new { |h, k| 42 }; h[:a] = 1; h",  // a default proc is no part of the text
    };
};

}  // namespace

TEST_F(LiteralRoundTrip, WriterThenReaderGivesAnEqualValue) {
    for (const char* code : kValues) {
        VALUE original = eval(code);
        std::string text;
        VALUE back = round_trip(code, &text);
        ASSERT_NE(back, Qundef) << code << " wrote " << text;
        EXPECT_TRUE(same(original, back)) << code << " wrote " << text;
        RB_GC_GUARD(original);
    }
}

TEST_F(LiteralRoundTrip, StringsComeBackTaggedUtf8WithTheirBytes) {
    // Text in another encoding is written in UTF-8 and read back as the same
    // characters in UTF-8; bytes without an encoding, or that are no UTF-8,
    // stay the same bytes.
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {
        {"\"caf\\u00e9\".encode('UTF-16LE')", "\"caf\\u00e9\""},
        {"\"\\xE9t\\xE9\".force_encoding('Windows-1252')", "\"\\u00e9t\\u00e9\""},
        {"\"\\u6f22\\u5b57 \\u3042\".encode('Shift_JIS')", "\"\\u6f22\\u5b57 \\u3042\""},
        {"\"\\u4e2d\\u6587\".encode('GBK')", "\"\\u4e2d\\u6587\""},
        {"[\"\\uc548\\ub155\".encode('EUC-KR').to_sym]", "[:\"\\uc548\\ub155\"]"},
        {"\"\\xFF\\x00\".b", "\"\\xFF\\x00\".b.force_encoding('UTF-8')"},
        {"\"a\\xFFb\"", "\"a\\xFFb\""},
    };
    for (const Case& c : cases) {
        VALUE back = round_trip(c.code);
        ASSERT_NE(back, Qundef) << c.code;
        EXPECT_TRUE(same(eval(c.expected), back)) << c.code;
    }

    // With another default external encoding String#inspect escapes every
    // non-ASCII character; the reader decodes the escapes.
    eval("$kv_saved_external = Encoding.default_external; Encoding.default_external = 'US-ASCII'");
    std::string text;
    VALUE back = round_trip("\"caf\\u00e9 \\u{1F600}\"", &text);
    eval("Encoding.default_external = $kv_saved_external");
    EXPECT_EQ(text, "\"caf\\u00E9 \\u{1F600}\"");
    EXPECT_TRUE(same(eval("\"caf\\u00e9 \\u{1F600}\""), back));
}

TEST_F(LiteralRoundTrip, SurvivesGcStress) {
    eval("GC.stress = true");
    for (const char* code : kValues) {
        VALUE original = eval(code);
        VALUE back = round_trip(code);
        EXPECT_TRUE(back != Qundef && same(original, back)) << code;
        RB_GC_GUARD(original);
    }
    eval("GC.stress = false");
}

TEST_F(LiteralRoundTrip, NestingUpToTheLimitIsWrittenAndReadBeyondItNeither) {
    const int limit = kv::kMaxLiteralDepth;
    std::string code = "v = 1; " + std::to_string(limit) + ".times { v = [v] }; v";
    VALUE original = eval(code.c_str());
    VALUE back = round_trip(code.c_str());
    ASSERT_NE(back, Qundef);
    EXPECT_TRUE(RTEST(rb_equal(back, original)));

    VALUE deeper = rb_ary_new_from_args(1, original);
    kvtest::Raised r = raised_by([&] { kv::element_text(deeper); });
    EXPECT_EQ(r.klass, "ArgumentError");
    EXPECT_EQ(r.message,
              "Elements nested deeper than " + std::to_string(limit) + " levels cannot be written!");
    RB_GC_GUARD(original);
    RB_GC_GUARD(deeper);
}

TEST_F(LiteralRoundTrip, RefusedTextGivesUndefAndRaisesNothing) {
    const char* texts[] = {"[1, foo]",    "system(\"x\")",         "1 + 1",    "[1] x", "{1 => `id`}",
                           "\"#{exit}\"", "[1, File.delete('x')]", "eval('1')"};
    for (const char* text : texts) {
        VALUE error = Qfalse;
        EXPECT_EQ(kv::literal_value(text, &error), Qundef) << text;
        EXPECT_TRUE(NIL_P(error)) << text;
        EXPECT_TRUE(NIL_P(rb_errinfo())) << text;
    }
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    EXPECT_EQ(kv::literal_value(deep), Qundef);
}

TEST_F(LiteralRoundTrip, WriterAppendsToTheGivenStringAsBytes) {
    VALUE target = rb_utf8_str_new_cstr("id 7: ");
    VALUE value = eval("[:a, \"\\xFF\".b]");
    kvtest::Raised r = raised_by([&] { kv::append_element(target, value); });
    ASSERT_EQ(r.klass, "") << r.message;
    EXPECT_EQ(kvtest::to_std(target), "id 7: [:a, \"\\xFF\"]");
    EXPECT_EQ(rb_enc_get_index(target), rb_utf8_encindex());
    RB_GC_GUARD(target);
    RB_GC_GUARD(value);
}

TEST_F(LiteralRoundTrip, IntegersAndSymbolsComeBackAtEverySize) {
    // Integers around the 18 digits read without a Bignum, and the Fixnum
    // limits of both platforms; many Symbols, each met several times in one
    // text and more of them than are remembered while reading.
    const char* codes[] = {
        "[10**17 - 1, 10**18 - 1, 10**18, -(10**18) + 1, -(10**18), 2**62 - 1, 2**62, -(2**62) - 1, 2**63 - 1, "
        "-(2**63), 2**30, -(2**30) - 1]",
        "s = (1..300).map { |i| :\"sym#{i}\" } + [:a, :\"\"]; s + s.reverse + s",
        "(1..100).map { |i| { :id => i, :\"dyn_#{i * 7}\" => [:id, \"id\"] } }",
    };
    for (const char* code : codes) {
        VALUE original = eval(code);
        std::string text;
        VALUE back = round_trip(code, &text);
        ASSERT_NE(back, Qundef) << code;
        EXPECT_TRUE(same(original, back)) << code << " wrote " << text;
        RB_GC_GUARD(original);
    }
}
