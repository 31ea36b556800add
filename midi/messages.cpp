#include "midi/messages.hpp"

#include <cmath>

#include "geometry/primitives.hpp"

namespace kv {
namespace midi {

std::uint16_t volume_word(double v) {
    const double c = v > 0.0 ? (v > 1.0 ? 1.0 : v) : 0.0;
    return static_cast<std::uint16_t>(c * 65535.0);
}

Placement place_sound(const Vector3& point, const Vector3& eye, const Vector3& xaxis, const Vector3& yaxis,
                      const Vector3& zaxis, double max_distance) {
    // The listener's frame: x forward, y to the right, z up.
    const Matrix4 frame = from_vectors(zaxis, xaxis, yaxis, eye);
    const Vector3 local = transform_point(inverse(frame), point);

    // A distance that is not a number hears as little as a distance of 1.
    const double hearing = max_distance >= 1.0 ? max_distance : 1.0;
    double d = length(local) / hearing;
    if (std::isnan(d)) d = 1.0;  // a point that is nowhere is not heard
    d = clamp(d, 0.0, 1.0);
    Placement p;
    p.volume = static_cast<std::uint8_t>(static_cast<int>((1.0 - d) * 127.0 + 0.5) & 0xFF);

    // A point on the forward line lies at sideways 0, but the inverse of a
    // frame that is not aligned with the axes leaves a rounding residue
    // there, a few units in the last place of the coordinates involved; the
    // pan, truncated, drops to 63 for the smallest negative one. A sideways
    // offset within that residue counts as none.
    double sideways = local.y;
    const double residue = 1e-12 * (length(point) + length(eye) + length(local));
    if (std::fabs(sideways) <= residue) sideways = 0.0;
    const double across = local.x * local.x + sideways * sideways;
    double ratio = 0.0;
    if (across > 1e-12 && std::isfinite(across)) ratio = clamp(sideways / std::sqrt(across), -1.0, 1.0);
    if (std::isnan(ratio)) ratio = 0.0;
    p.pan = static_cast<std::uint8_t>(static_cast<int>(ratio * 63.5 + 63.5 + 0.5) & 0xFF);
    return p;
}

}  // namespace midi
}  // namespace kv
