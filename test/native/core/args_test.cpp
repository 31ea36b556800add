// Argument counts and the integer argument kinds, with Windows' widths.
#include <cstdint>
#include <functional>

#include "core/args.hpp"
#include "ruby_support.hpp"

using kvtest::raised_by;

namespace {

// A function registered with a variable count, as the extension registers them.
VALUE two_or_three(int argc, VALUE*, VALUE) {
    // Must come first: with argc 1 or 4 it raises and the return is never reached, while 2 and 3
    // come back as the result.
    kv::check_argc(argc, 2, 3);
    return INT2FIX(argc);
}

VALUE at_least_two(int argc, VALUE*, VALUE) {
    kv::check_argc_min(argc, 2);
    return INT2FIX(argc);
}

}  // namespace

// Each row calls a probe function from Ruby code, so the count travels the same way as in a
// script's call. The rows sit on both sides of each bound: 1 and 4 fail for 2..3, while six
// arguments pass where there is only a minimum.
TEST(ArgumentCount, VariableCountFunctionsCheckTheirRangeFirst) {
    VALUE m = rb_define_module("KavroArgcProbe");
    // With -1 Ruby passes argc and argv on without checking the count itself, so the error and its
    // wording can only come from the kv check.
    rb_define_module_function(m, "two_or_three", two_or_three, -1);
    rb_define_module_function(m, "at_least_two", at_least_two, -1);

    struct Case {
        const char* code;
        const char* message;  // nullptr: no error
    } cases[] = {
        {"KavroArgcProbe.two_or_three(1)", "Wrong number of arguments! Expected 2..3 arguments."},
        {"KavroArgcProbe.two_or_three(1, 2, 3, 4)", "Wrong number of arguments! Expected 2..3 arguments."},
        {"KavroArgcProbe.two_or_three(1, 2)", nullptr},
        {"KavroArgcProbe.two_or_three(1, 2, 3)", nullptr},
        {"KavroArgcProbe.at_least_two", "Wrong number of arguments! Expected at least 2 arguments."},
        {"KavroArgcProbe.at_least_two(1, 2, 3, 4, 5, 6)", nullptr},
    };
    for (const Case& c : cases) {
        // Evaluated inside raised_by, which turns a Ruby exception into a class name and message;
        // an empty class name means that nothing was raised.
        kvtest::Raised r = raised_by([&] { rb_eval_string(c.code); });
        if (c.message == nullptr) {
            EXPECT_EQ(r.klass, "") << c.code << ": " << r.message;
        } else {
            EXPECT_EQ(r.klass, "ArgumentError") << c.code;
            EXPECT_EQ(r.message, c.message) << c.code;
        }
    }
}

// The unsigned kind is not the mirror of the signed one: -1 wraps to 0xFFFFFFFF, yet 2**32 + 9 is
// refused rather than cut to 9.
TEST(IntegerArguments, SignedAndUnsigned32BitKinds) {
    struct Case {
        const char* value;
        std::int64_t expected;  // as the kind gives it
        const char* error;      // class raised, or nullptr
        bool is_unsigned;
    } cases[] = {
        {"5", 5, nullptr, false},
        {"-5", -5, nullptr, false},
        {"2**30 - 1", (1 << 30) - 1, nullptr, false},  // small Integers as 64-bit Windows stores them
        {"-(2**30)", -(1 << 30), nullptr, false},
        {"2**31 - 1", INT32_MAX, nullptr, false},      // larger ones are range checked
        {"2**31", 0, "RangeError", false},
        {"2**40 + 7", 0, "RangeError", false},
        {"3.9", 3, nullptr, false},            // a Float is truncated toward zero
        {"-3.9", -3, nullptr, false},
        {"3.0e9", 0, "RangeError", false},  // other values are range checked
        {"2**70", 0, "RangeError", false},
        {"nil", 0, "TypeError", false},
        {"'12'", 0, "TypeError", false},
        {"-1", 0xFFFFFFFF, nullptr, true},
        {"2**32 - 1", 0xFFFFFFFF, nullptr, true},
        {"2**32 + 9", 0, "RangeError", true},
        {"4000000000.0", 4000000000, nullptr, true},
        {"2**70", 0, "RangeError", true},
        {"nil", 0, "TypeError", true},
    };
    for (const Case& c : cases) {
        VALUE v = kvtest::eval(c.value);
        // 64 bits keep the two kinds apart: 0xFFFFFFFF from arg_u32 stays 4294967295 here, where a
        // signed 32-bit variable would make it -1.
        std::int64_t got = 0;
        kvtest::Raised r = raised_by([&] {
            if (c.is_unsigned) {
                got = kv::arg_u32(v);
            } else {
                got = kv::arg_i32(v);
            }
        });
        // In rows that expect an error the expected number is only a filler and is not compared.
        if (c.error != nullptr) {
            EXPECT_EQ(r.klass, c.error) << c.value;
        } else {
            EXPECT_EQ(r.klass, "") << c.value << ": " << r.message;
            EXPECT_EQ(got, c.expected) << c.value;
        }
    }
}

// For a byte, a String gives its first byte and an Integer its low eight bits, so 0x1FF and -1
// both give 0xFF without a range error. An empty String has no first byte and raises.
TEST(IntegerArguments, SixtyFourBitAndByteKinds) {
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    EXPECT_EQ(raised_by([&] { i64 = kv::arg_i64(kvtest::eval("-(2**40)")); }).klass, "");
    EXPECT_EQ(i64, -(std::int64_t{1} << 40));
    EXPECT_EQ(raised_by([&] { u64 = kv::arg_u64(kvtest::eval("2**64 - 1")); }).klass, "");
    EXPECT_EQ(u64, UINT64_MAX);
    EXPECT_EQ(raised_by([&] { kv::arg_i64(kvtest::eval("2**64")); }).klass, "RangeError");

    struct Case {
        const char* value;
        int expected;
        const char* error;
    } bytes[] = {
        {"'A'", 'A', nullptr},    {"\"\\xFFz\".b", 0xFF, nullptr}, {"65", 65, nullptr},
        {"0x1FF", 0xFF, nullptr}, {"-1", 0xFF, nullptr},           {"''", 0, "TypeError"},
    };
    for (const auto& c : bytes) {
        VALUE v = kvtest::eval(c.value);
        // No byte has this value, so a call that raises unexpectedly leaves -1 behind and fails
        // the comparison below.
        int got = -1;
        kvtest::Raised r = raised_by([&] { got = kv::arg_byte(v); });
        if (c.error != nullptr) {
            EXPECT_EQ(r.klass, c.error) << c.value;
        } else {
            EXPECT_EQ(got, c.expected) << c.value;
        }
    }
}
