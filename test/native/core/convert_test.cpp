// Conversions between Ruby values and native ones, run against the host substitute.
#include <cstdint>
#include <vector>

#include "core/handles.hpp"
#include "core/host_values.hpp"
#include "core/text.hpp"
#include "core/host_cache.hpp"
#include "ruby_support.hpp"

using kvtest::eval;
using kvtest::raised_by;

namespace {

// Takes Ruby values to native ones and back, checking contents, encodings and the errors raised on
// the way. Source text goes through eval to a Ruby value, an argument conversion reads it inside
// raised_by, which hands an exception back as class and message, and a result conversion builds a
// Ruby value again. The host version is set before each test, so none depends on what an earlier
// one chose. Converted text is read through a pointer whose holder must stay reachable for as long
// as the pointer is used.
class Conversions : public ::testing::Test {
  protected:
    void SetUp() override { kvtest::use_host_version("21.0.391"); }
};

// Runs to length inclusive, so the terminating 0 is compared too: an empty text of length 0 gives
// {0}. The text must therefore be readable one unit past its length.
std::vector<std::uint16_t> units_of(const kv::WideText& t) {
    std::vector<std::uint16_t> u;
    for (std::size_t i = 0; i <= t.length; ++i) u.push_back(static_cast<std::uint16_t>(t.ptr[i]));
    return u;
}

}  // namespace

// U+1F600 does not fit one unit: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D
// and lower ten 0x200 give 0xDE00.
TEST_F(Conversions, TextToUtf16AndBack) {
    struct Case {
        const char* ruby;
        std::vector<std::uint16_t> units;  // terminating 0 included
    } cases[] = {
        {"\"a\\u20ac\"", {0x61, 0x20AC, 0}},
        {"\"\\u{1F600}\"", {0xD83D, 0xDE00, 0}},
        {"''", {0}},
        {"\"\\xFF\\x41\".b", {0xFF, 0x41, 0}},                            // byte encoding: one unit per byte
        {"\"\\x80\".force_encoding('Windows-1252')", {0x20AC, 0}},        // the character, not its byte
        {"o = Object.new; def o.to_str; 'xy'; end; o", {0x78, 0x79, 0}},  // implicit conversion
    };
    for (const Case& c : cases) {
        VALUE v = eval(c.ruby);
        kv::WideText t;
        kvtest::Raised r = raised_by([&] { t = kv::text_arg(v); });
        ASSERT_EQ(r.klass, "") << c.ruby << ": " << r.message;
        EXPECT_EQ(units_of(t), c.units) << c.ruby;
        // Keeps the holder on the stack until units_of has read through t.ptr. Without this later
        // use the compiler may drop the reference early, and a collection could then free the
        // text.
        RB_GC_GUARD(t.holder);
    }

    // Back again: the same Strings, tagged UTF-8.
    VALUE euro = eval("\"a\\u20ac\"");
    VALUE face = eval("\"\\u{1F600}\"");
    for (VALUE original : {euro, face}) {
        kv::WideText t = kv::text_arg(original);
        VALUE back = kv::string_from_utf16(t.ptr);
        EXPECT_TRUE(RTEST(rb_str_equal(back, original)));
        EXPECT_EQ(rb_enc_get_index(back), rb_utf8_encindex());
        // The length leaves out the terminator, so the counted form must give the same String
        // without a 0 at its end.
        VALUE counted = kv::string_from_counted_utf16(t.ptr, static_cast<int>(t.length));
        EXPECT_TRUE(RTEST(rb_str_equal(counted, original)));
        RB_GC_GUARD(t.holder);
    }
}

TEST_F(Conversions, TextErrorsAndOddUtf16) {
    // The byte 0xFF occurs nowhere in valid UTF-8, so text tagged that way cannot be converted;
    // the same byte in a binary String is accepted in the test above.
    EXPECT_EQ(raised_by([] { kv::text_arg(eval("\"\\xFF\".force_encoding('UTF-8')")); }).klass,
              "ArgumentError");
    EXPECT_EQ(raised_by([] { kv::text_arg(INT2FIX(5)); }).klass, "TypeError");
    EXPECT_EQ(raised_by([] { kv::text_arg(Qnil); }).klass, "TypeError");

    // A surrogate without its partner reads as U+FFFD and never raises.
    const WCHAR lone[] = {0xD800, 'a', 0xDC00, 0};
    // Covers both halves: 0xD800 is a first half followed by a letter, 0xDC00 a second half with
    // no first before it. Each becomes EF BF BD, the UTF-8 form of U+FFFD.
    VALUE s = kv::string_from_utf16(lone);
    EXPECT_EQ(kvtest::to_std(s),
              "\xEF\xBF\xBD"
              "a"
              "\xEF\xBF\xBD");
    EXPECT_EQ(rb_enc_get_index(s), rb_utf8_encindex());

    // Counted text: nothing to convert gives nil, not an empty String.
    const WCHAR abc[] = {'a', 'b', 'c', 0};
    EXPECT_TRUE(NIL_P(kv::string_from_counted_utf16(abc, 0)));
    // The count decides where the text ends, not the terminator: 2 stops before the c.
    EXPECT_EQ(kvtest::to_std(kv::string_from_counted_utf16(abc, 2)), "ab");
    EXPECT_EQ(kvtest::to_std(kv::string_from_utf16(KV_TEXT(""))), "");

    VALUE bytes = kv::string_from_bytes("\xFF\xFE", 2);  // taken as they are
    EXPECT_EQ(RSTRING_LEN(bytes), 2);
    EXPECT_EQ(rb_enc_get_index(bytes), rb_utf8_encindex());
}

TEST_F(Conversions, WindowAndMenuHandles) {
    // A live window and a live menu are both needed, since each serves as a valid handle of the
    // wrong kind for the other's check.
    HWND window = CreateWindowExW(0, KV_TEXT("Static"), KV_TEXT("probe"), 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HMENU menu = CreateMenu();
    VALUE window_value = kv::handle_result(window);
    VALUE menu_value = kv::handle_result(menu);

    // Starts as something other than null, so the null results below show that window_arg returned
    // null and did not just leave the variable alone.
    HWND got = reinterpret_cast<HWND>(1);
    for (bool check : {false, true}) {
        EXPECT_EQ(raised_by([&] { got = kv::window_arg(Qnil, check); }).klass, "");
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(raised_by([&] { got = kv::window_arg(INT2FIX(0), check); }).klass, "");
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(raised_by([&] { got = kv::window_arg(window_value, check); }).klass, "");
        EXPECT_EQ(got, window);
    }
    // Not a window: passes through unchecked, raises when checked.
    EXPECT_EQ(raised_by([&] { got = kv::window_arg(menu_value, false); }).klass, "");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(got), reinterpret_cast<std::uintptr_t>(menu));
    kvtest::Raised r = raised_by([&] { kv::window_arg(menu_value, true); });
    EXPECT_EQ(r.klass, "TypeError");
    EXPECT_EQ(r.message, "Given handle does not reference a valid window!");
    r = raised_by([&] { kv::menu_arg(window_value, true); });
    EXPECT_EQ(r.klass, "TypeError");
    EXPECT_EQ(r.message, "Given handle does not reference a valid menu!");
    HMENU got_menu = nullptr;
    EXPECT_EQ(raised_by([&] { got_menu = kv::menu_arg(menu_value, true); }).klass, "");
    EXPECT_EQ(got_menu, menu);
    // A String is no handle even when it holds digits, and is refused with the check turned off as
    // well.
    EXPECT_EQ(raised_by([&] { kv::window_arg(eval("'12'"), false); }).klass, "TypeError");

    // A destroyed window is no longer a window.
    DestroyWindow(window);
    // The Ruby value still holds the old number; validity is asked at the time of the call, not
    // when the value was made.
    EXPECT_EQ(raised_by([&] { kv::window_arg(window_value, true); }).klass, "TypeError");
    DestroyMenu(menu);

    // Handle results are unsigned: the top bit set gives a positive Integer.
    VALUE high = kv::handle_result(reinterpret_cast<void*>(std::uintptr_t{0x8000000000000005ull}));
    EXPECT_TRUE(RTEST(rb_equal(high, eval("2**63 + 5"))));
    EXPECT_TRUE(NIL_P(kv::handle_result(nullptr)));
    // nil reads as 0 here, the counterpart of a null handle giving nil.
    EXPECT_EQ(kv::unsigned_arg(Qnil), 0u);
    EXPECT_EQ(kv::unsigned_arg(eval("2**64 - 2")), UINT64_MAX - 1);
}

TEST_F(Conversions, PointsVectorsAndTransformations) {
    kv::Vector3 p;
    ASSERT_EQ(raised_by([&] { p = kv::point_arg(eval("[1, 2.5, -3]")); }).klass, "");
    EXPECT_DOUBLE_EQ(p.x, 1.0);
    EXPECT_DOUBLE_EQ(p.y, 2.5);
    EXPECT_DOUBLE_EQ(p.z, -3.0);
    EXPECT_EQ(raised_by([] { kv::point_arg(INT2FIX(3)); }).klass, "NoMethodError");
    EXPECT_EQ(raised_by([] { kv::point_arg(eval("['a', 1, 2]")); }).klass, "TypeError");

    // Every coordinate is multiplied by the factor: (1, 2, 3) with 2.0 gives (2, 4, 6).
    VALUE point = kv::scaled_point_result({1, 2, 3}, 2.0);
    EXPECT_EQ(kvtest::to_std(rb_inspect(rb_class_of(point))), "Geom::Point3d");
    EXPECT_TRUE(RTEST(rb_equal(rb_funcall(point, rb_intern("to_a"), 0), eval("[2.0, 4.0, 6.0]"))));
    VALUE vector = kv::vector_result({0, 0, 1});
    EXPECT_EQ(kvtest::to_std(rb_inspect(rb_class_of(vector))), "Geom::Vector3d");

    // Anything Geom::Transformation.new takes: a point gives a translation.
    kv::Matrix4 m;
    ASSERT_EQ(raised_by([&] { m = kv::transformation_arg(eval("Geom::Point3d.new(4, 5, 6)")); }).klass, "");
    // The translation sits in elements 12 to 14 and the homogeneous 1 in element 15, the layout
    // that transformation_result must keep on the way back.
    EXPECT_DOUBLE_EQ(m.m[12], 4.0);
    EXPECT_DOUBLE_EQ(m.m[13], 5.0);
    EXPECT_DOUBLE_EQ(m.m[14], 6.0);
    EXPECT_DOUBLE_EQ(m.m[15], 1.0);
    VALUE t = kv::transformation_result(m);
    // Moving (1, 1, 1) by (4, 5, 6) gives (5, 6, 7) only if the host reads the returned matrix in
    // the same element order.
    VALUE moved = rb_funcall(t, rb_intern("*"), 1, eval("Geom::Point3d.new(1, 1, 1)"));
    EXPECT_TRUE(RTEST(rb_equal(rb_funcall(moved, rb_intern("to_a"), 0), eval("[5.0, 6.0, 7.0]"))));
}

TEST_F(Conversions, ColoursAndBoundingBoxes) {
    // An Array becomes a host colour first; its channels are read from that.
    kv::ColorRGBA c;
    ASSERT_EQ(raised_by([&] { c = kv::color_arg(eval("[10, 20, 30]")); }).klass, "");
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 20);
    EXPECT_EQ(c.b, 30);
    // Three channels say nothing of alpha; the host colour fills in 255.
    EXPECT_EQ(c.a, 255);
    ASSERT_EQ(raised_by([&] { c = kv::color_arg(eval("Sketchup::Color.new(1, 2, 3, 4)")); }).klass, "");
    EXPECT_EQ(c.a, 4);
    VALUE back = kv::color_result({200, 100, 50, 25});
    EXPECT_TRUE(RTEST(rb_equal(rb_funcall(back, rb_intern("to_a"), 0), eval("[200, 100, 50, 25]"))));
    EXPECT_EQ(raised_by([] { kv::color_arg(eval("'no such colour name'")); }).klass, "ArgumentError");

    // Unlike points and colours, bounds are not built from an Array: two corners are refused, and
    // only a real bounding box passes.
    kvtest::Raised r = raised_by([] { kv::bounds_arg(eval("[[0, 0, 0], [1, 1, 1]]")); });
    EXPECT_EQ(r.klass, "TypeError");
    EXPECT_EQ(r.message, "Expected Geom::BoundingBox");
    kv::Bounds3 b;
    ASSERT_EQ(raised_by([&] {
                  b = kv::bounds_arg(eval("Geom::BoundingBox.new.add([1, 5, 2], [-1, 0, 3])"));
              }).klass,
              "");
    // The box sorts each axis by itself: the corners (1, 5, 2) and (-1, 0, 3) give the minimum
    // (-1, 0, 2), which is neither of the points added.
    EXPECT_DOUBLE_EQ(b.min.x, -1.0);
    EXPECT_DOUBLE_EQ(b.min.z, 2.0);
    EXPECT_DOUBLE_EQ(b.max.y, 5.0);
}

TEST_F(Conversions, IdentityRemoval) {
    // The global variable keeps the array alive across the later evals and allocations.
    VALUE a = eval("$kv_probe = ['x', 'y', 'x']");
    // Equal to two of the elements but a different object, so nothing may be removed and the
    // result is nil.
    VALUE equal_copy = eval("'x'.dup");
    VALUE result = Qnil;
    EXPECT_EQ(raised_by([&] { result = kv::remove_identical(a, equal_copy); }).klass, "");
    EXPECT_TRUE(NIL_P(result));
    EXPECT_EQ(RARRAY_LEN(a), 3);

    VALUE second_x = rb_ary_entry(a, 2);
    result = kv::remove_identical(a, second_x);
    // A search by equality would have stopped at index 0. Identity finds the object at index 2,
    // and that element alone goes.
    EXPECT_EQ(result, INT2FIX(2));
    EXPECT_TRUE(RTEST(rb_equal(a, eval("['x', 'y']"))));

    kvtest::Raised r = raised_by([] { kv::remove_identical(eval("{}"), Qnil); });
    EXPECT_EQ(r.klass, "TypeError");
    EXPECT_EQ(r.message, "Expected an Array object!");
}

// Conversions that allocate while they hold Ruby values keep them alive:
// run them with a collection at every allocation.
TEST_F(Conversions, SurviveGarbageCollectionAtEveryAllocation) {
    VALUE text = eval("\"x\\u{1F600}y\" * 50");
    eval("GC.stress = true");
    // An exception inside the loop ends up in r instead of skipping the line that turns stress
    // off, which would leave all later tests collecting at every allocation.
    kvtest::Raised r = raised_by([&] {
        for (int i = 0; i < 20; ++i) {
            kv::WideText t = kv::text_arg(text);
            VALUE back = kv::string_from_utf16(t.ptr);
            // Raised rather than expected, so that a mismatch ends the loop and is reported
            // through r.
            if (!RTEST(rb_str_equal(back, text))) rb_raise(rb_eRuntimeError, "text changed");
            RB_GC_GUARD(t.holder);
            // The new Array has no other name here, so color_arg itself has to keep it reachable
            // while it allocates the host colour.
            kv::ColorRGBA c = kv::color_arg(rb_ary_new_from_args(3, INT2FIX(1), INT2FIX(2), INT2FIX(3)));
            VALUE colour = kv::color_result(c);
            kv::Matrix4 m = kv::transformation_arg(kv::point_result({1, 2, 3}));
            VALUE t2 = kv::transformation_result(m);
            RB_GC_GUARD(colour);
            RB_GC_GUARD(t2);
        }
    });
    eval("GC.stress = false");
    EXPECT_EQ(r.klass, "") << r.message;
}
