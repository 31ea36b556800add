// The monitor layout a test sets: on the Win32 substitute, its own layout;
// real Win32 has the machine's monitors, which a test cannot change.
#pragma once

#include "win32.hpp"

namespace kv::sim {

// Whether the layout can be set here.
bool monitors_configurable();
// Monitor 0 is the primary one; false when the layout is refused.
bool set_monitor_layout(unsigned count, const RECT* areas, const RECT* work_areas);

}  // namespace kv::sim
