// Real Win32 has the machine's monitors; a test cannot lay out others.
#include "screen_control.hpp"

namespace kv::sim {

bool monitors_configurable() { return false; }
bool set_monitor_layout(unsigned, const RECT*, const RECT*) { return false; }

}  // namespace kv::sim
