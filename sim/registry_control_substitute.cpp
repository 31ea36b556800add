// The count of open registry keys of the Win32 substitute.
#include "registry_control.hpp"

#include "win32.hpp"

namespace kv::sim {

bool registry_keys_countable() { return true; }
unsigned registry_open_keys() { return kvsub_registry_open_keys(); }

}  // namespace kv::sim
