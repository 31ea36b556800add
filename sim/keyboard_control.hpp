// The keyboard layout a test chooses: on the Win32 substitute through its
// own control, on real Win32 by loading the layout.
#pragma once

#include "win32.hpp"

namespace kv::sim {

// Makes the layout with this id ("00000409" US, "00020409" US-international)
// the one in use; false when it cannot be.
bool use_keyboard_layout(const WCHAR* layout_id);

}  // namespace kv::sim
