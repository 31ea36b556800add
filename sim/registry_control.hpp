// What the driver can tell of the registry beyond Win32's own calls: on the
// Win32 substitute, how many key handles are open; real Win32 keeps no
// such count a test could read.
#pragma once

namespace kv::sim {

bool registry_keys_countable();
unsigned registry_open_keys();

}  // namespace kv::sim
