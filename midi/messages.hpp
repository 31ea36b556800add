// MIDI short messages and sound placement, as plain computation: no Ruby,
// no Win32.
#pragma once

#include <cstdint>

#include "core/types.hpp"

namespace kv {
namespace midi {

// Status bytes (plus the channel) and the controllers used.
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kVolume = 7;
constexpr std::uint8_t kPan = 10;
constexpr std::uint8_t kExpression = 11;
constexpr std::uint8_t kSustain = 64;
constexpr std::uint8_t kResetControllers = 121;

// The low 8 bits, lowered to 15 (a channel) or to 127 (a data byte).
inline std::uint8_t channel(std::uint32_t v) {
    const std::uint8_t c = static_cast<std::uint8_t>(v & 0xFF);
    return c > 15 ? 15 : c;
}
inline std::uint8_t data(std::uint32_t v) {
    const std::uint8_t d = static_cast<std::uint8_t>(v & 0xFF);
    return d > 127 ? 127 : d;
}

// status | data1 << 8 | data2 << 16: the layout midiOutShortMsg takes.
inline std::uint32_t short_message(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    return static_cast<std::uint32_t>(status) | static_cast<std::uint32_t>(data1) << 8 |
           static_cast<std::uint32_t>(data2) << 16;
}

// A note id: channel | note << 8 | program << 16.
struct NoteId {
    std::uint8_t channel;
    std::uint8_t note;
    std::uint8_t program;
};
inline std::uint32_t note_id(const NoteId& n) { return short_message(n.channel, n.note, n.program); }
inline NoteId note_fields(std::uint32_t id) {
    return NoteId{channel(id), data(id >> 8), data(id >> 16)};
}

// A volume from 0 to 1 (anything not above 0, NaN included, is 0) as the
// 16-bit word of one channel.
std::uint16_t volume_word(double v);

// Where a sound lies for a listener at the camera: its volume (controller 7)
// and stereo pan (controller 10), each a valid data byte (0 to 127).
struct Placement {
    std::uint8_t volume;
    std::uint8_t pan;
};

// eye and the camera's axes (x to the right, y up, z the viewing
// direction); max_distance is where the sound fades out. The volume falls
// linearly with the distance from the eye; the pan is the sine of the
// angle between the viewing direction and the direction of the sound, seen
// from above the camera (full right is 127, straight ahead or behind 64).
// NaN anywhere gives silence and the centre, never an invalid byte.
Placement place_sound(const Vector3& point, const Vector3& eye, const Vector3& xaxis, const Vector3& yaxis,
                      const Vector3& zaxis, double max_distance);

}  // namespace midi
}  // namespace kv
