// The host lookup cache: what it reads from the host, by host version.
#include "core/host_cache.hpp"
#include "ruby_support.hpp"

using kvtest::eval;

namespace {

// Gives Sketchup::Face's classification constants values of their own for the
// length of a test, so the test sees where the cache read them from.
class DistinctFaceConstants : public ::testing::Test {
  protected:
    // Saves each Face constant whose name starts with Point and gives it 100 plus its place in the
    // list. The cache does not follow by itself: a test must call use_host_version afterwards to
    // have it filled again.
    void SetUp() override {
        eval("require 'sketchup'");
        eval(
            "$kv_saved = {}; Sketchup::Face.constants.grep(/\\APoint/).each_with_index { |c, i| "
            "$kv_saved[c] = Sketchup::Face.const_get(c); Sketchup::Face.send(:remove_const, c); "
            "Sketchup::Face.const_set(c, 100 + i) }");
    }
    // The constants go back before the version is set. In the other order the cache would be
    // filled from the replaced values and keep them for later tests.
    void TearDown() override {
        eval(
            "$kv_saved.each { |c, v| Sketchup::Face.send(:remove_const, c); Sketchup::Face.const_set(c, v) "
            "}");
        kvtest::use_host_version("21.0.391");
    }
};

}  // namespace

TEST_F(DistinctFaceConstants, OldHostsUseFixedPowersOfTwo) {
    kvtest::use_host_version("8.0.16846");
    EXPECT_EQ(kv::host.major_version, 8);
    // After 0, entry i is 2 to the power i - 1, so entry 3 is 4. None reaches 100, so none can
    // come from the replaced constants.
    const long expected[] = {0, 1, 2, 4, 8, 16, 32};
    for (int i = 0; i < kv::kPointClassCount; ++i)
        EXPECT_EQ(kv::host.point_class[i], LONG2FIX(expected[i])) << i;
}

TEST_F(DistinctFaceConstants, NewerHostsReadTheFaceConstants) {
    kvtest::use_host_version("23.1.340");
    EXPECT_EQ(kv::host.major_version, 23);
    EXPECT_FLOAT_EQ(kv::host.version_number, 23.1f);
    EXPECT_TRUE(kv::host_is_qt());
    const char* names[] = {"PointUnknown", "PointInside",  "PointOnVertex",  "PointOnEdge",
                           "PointOnFace",  "PointOutside", "PointNotOnPlane"};
    for (int i = 0; i < kv::kPointClassCount; ++i) {
        // Looked up while the replacements are in place, so the expected values are 100 and up and
        // cannot be mistaken for the fixed powers of two. The names must stand in the order of the
        // point_class entries.
        VALUE expected = rb_const_get(kv::host.classes.cFace, rb_intern(names[i]));
        EXPECT_EQ(kv::host.point_class[i], expected) << names[i];
    }
}

TEST(HostCache, VersionTextWithoutDigitsIsTheOldestLayout) {
    // Text without a number gives version 0 instead of an error.
    kvtest::use_host_version("unknown");
    EXPECT_EQ(kv::host.major_version, 0);
    EXPECT_EQ(kv::host.version_number, 0.0f);
    kvtest::use_host_version("21.0.391");
    EXPECT_EQ(kv::host.major_version, 21);
    EXPECT_FALSE(kv::host_is_qt());
    EXPECT_EQ(kv::host.draw_mode[kv::kGlPolygon], rb_const_get(rb_cObject, rb_intern("GL_POLYGON")));
    EXPECT_EQ(kv::host.classes.cPoint3d, eval("Geom::Point3d"));
    EXPECT_EQ(kv::host.ids.red_set, rb_intern("red="));
    EXPECT_EQ(kv::host.ids.aref, rb_intern("[]"));
}
