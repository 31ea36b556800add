// The native forms of the host's geometric and colour values.
#pragma once

#include <cstdint>

namespace kv {

// A point or a vector.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Sixteen entries in the order in which the host's Geom::Transformation#to_a
// lists them and Geom::Transformation.new takes them back.
struct Matrix4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct ColorRGBA {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// An axis-aligned box. It starts empty: its minimum lies above its maximum, so
// that the first point added becomes both.
struct Bounds3 {
    Vector3 min{1e15, 1e15, 1e15};
    Vector3 max{-1e15, -1e15, -1e15};
};

}  // namespace kv
