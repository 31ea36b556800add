// Real Win32 loads the layout and activates it for this thread.
#include "keyboard_control.hpp"

namespace kv::sim {

bool use_keyboard_layout(const WCHAR* layout_id) {
    HKL layout = LoadKeyboardLayoutW(layout_id, KLF_ACTIVATE);
    return layout != nullptr && GetKeyboardLayout(0) == layout;
}

}  // namespace kv::sim
