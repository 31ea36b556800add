// What the driver's keyboard topic gives the rest of the driver.
#pragma once

#include "win32.hpp"

namespace kv::sim {

// A key going down that a window registered with host_shortcut handles
// itself: the command is sent to its top-level window; answers whether it was.
bool host_handles_key(HWND hwnd, UINT msg, WPARAM wparam);

}  // namespace kv::sim
