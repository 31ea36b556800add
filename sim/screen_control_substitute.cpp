// The driver's monitor layout on the Win32 substitute.
#include "screen_control.hpp"

#include "substitute/sim_control.hpp"

namespace kv::sim {

// Merges the two parallel rectangle arrays into one monitor list for the substitute, whose answer
// is the result.
bool monitors_configurable() { return true; }

bool set_monitor_layout(unsigned count, const RECT* areas, const RECT* work_areas) {
    constexpr unsigned kMax = 16;
    KVSUB_MONITOR layout[kMax] = {};
    // Refused before either array is read.
    if (count == 0 || count > kMax) return false;
    for (unsigned i = 0; i < count; ++i) layout[i] = KVSUB_MONITOR{areas[i], work_areas[i]};
    return kvsub_set_monitors(count, layout) != FALSE;
}

}  // namespace kv::sim
