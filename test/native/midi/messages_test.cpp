// Short messages and sound placement as plain computation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "midi/messages.hpp"

namespace {

using kv::Vector3;
using namespace kv::midi;

TEST(MidiMessages, ClampsAndLayout) {
    EXPECT_EQ(15, channel(200));
    // Data values are taken modulo 256 before the limit of 127 applies: 300 becomes 300 - 256 =
    // 44, while 255 fits in a byte and is cut to 127.
    EXPECT_EQ(44, data(300));
    EXPECT_EQ(127, data(255));
    // The status is the low byte, then comes the note (60 = 0x3C), then the velocity (100 = 0x64).
    EXPECT_EQ(0x643C90u, short_message(0x90, 60, 100));
    // The top byte, 0xAB here, is no part of the id: the fields ignore it, and note_id gives back
    // 0x7F3C0F without it.
    const NoteId n = note_fields(0x7F3C0Fu | 0xAB000000u);
    EXPECT_EQ(15, n.channel);
    EXPECT_EQ(60, n.note);
    EXPECT_EQ(127, n.program);
    EXPECT_EQ(0x7F3C0Fu, note_id(n));
}

TEST(MidiMessages, VolumeWords) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.5 * 65535 is 32767.5, and the fraction is dropped, not rounded up.
    EXPECT_EQ(32767, volume_word(0.5));
    EXPECT_EQ(65535, volume_word(7.0));
    EXPECT_EQ(0, volume_word(-1.0));
    EXPECT_EQ(0, volume_word(nan));
}

// Whatever the point, the distance or the camera, both values are data bytes.
TEST(MidiMessages, PlacementAlwaysGivesDataBytes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vector3 eye{0, 0, 0}, x{0, -1, 0}, y{0, 0, 1}, z{1, 0, 0}, zero{0, 0, 0};
    const Vector3 points[] = {{1, 2, 3}, {inf, 0, 0}, {-inf, inf, 0}, {nan, 1, 1}, {0, nan, 0}, {1e300, -1e300, 0}};
    const double distances[] = {10.0, 0.0, -5.0, inf, nan, 1e-300};
    for (const Vector3& p : points) {
        for (double d : distances) {
            for (const Vector3& camera_x : {x, zero}) {
                const Placement s = place_sound(p, eye, camera_x, y, z, d);
                EXPECT_LE(s.volume, 127) << p.x << " " << p.y << " " << d;
                EXPECT_LE(s.pan, 127) << p.x << " " << p.y << " " << d;
            }
        }
    }
    // A point that is not a number comes out silent and centred.
    const Placement nowhere = place_sound({nan, 0, 0}, eye, x, y, z, 10.0);
    EXPECT_EQ(0, nowhere.volume);
    EXPECT_EQ(64, nowhere.pan);
}

// A point on the forward line of a camera that is not aligned with the
// axes is straight ahead: the centre pan, whatever residue the inverse of
// the camera's frame leaves in the sideways coordinate. Off the line, even
// slightly, the pan follows the side.
TEST(MidiMessages, StraightAheadOfAnyCameraIsTheCentre) {
    int seen = 0;
    for (int i = 1; i <= 60; ++i) {
        const double a = 0.1 * i, b = 0.37 * i;
        // An orthonormal camera frame turned about two axes, its eye off the origin.
        const Vector3 z{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
        const Vector3 x{-std::sin(a), std::cos(a), 0};
        const Vector3 y{z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
        const Vector3 eye{1.5 * i, -2.25, 0.75 * i};
        for (double t : {0.25, 1.0, 3.0, 40.0}) {
            const Vector3 ahead{eye.x + t * z.x, eye.y + t * z.y, eye.z + t * z.z};
            EXPECT_EQ(64, place_sound(ahead, eye, x, y, z, 100.0).pan) << "i " << i << ", t " << t;
            ++seen;
        }
        // A fifth of a unit to the right at 10 units: about 1.1 degrees, the
        // first step of the pan.
        const Vector3 right{eye.x + 10 * z.x + 0.2 * x.x, eye.y + 10 * z.y + 0.2 * x.y, eye.z + 10 * z.z + 0.2 * x.z};
        EXPECT_EQ(65, place_sound(right, eye, x, y, z, 100.0).pan) << "i " << i;
    }
    EXPECT_EQ(240, seen);
}

}  // namespace
