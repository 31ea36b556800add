// Real Win32 keeps no count of a process's open registry keys for a test.
#include "registry_control.hpp"

namespace kv::sim {

bool registry_keys_countable() { return false; }
unsigned registry_open_keys() { return 0; }

}  // namespace kv::sim
