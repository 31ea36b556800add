// The substitute has the two layouts of its own, chosen by id.
#include "keyboard_control.hpp"

#include "substitute/sim_control.hpp"

namespace kv::sim {

bool use_keyboard_layout(const WCHAR* layout_id) { return kvsub_set_keyboard_layout(layout_id) != FALSE; }

}  // namespace kv::sim
