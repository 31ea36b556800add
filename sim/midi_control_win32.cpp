// Real Win32 has the devices the machine has, none that a test can set up.
#include "midi_control.hpp"

namespace kv::sim {

bool midi_configurable() { return false; }
void midi_set_devices(unsigned, const MidiDeviceSetup*) {}
unsigned midi_log(unsigned, std::uint32_t*, unsigned) { return 0; }
void midi_clear_log(unsigned) {}
bool midi_state(unsigned, bool&, std::uint32_t&, unsigned&) { return false; }

}  // namespace kv::sim
