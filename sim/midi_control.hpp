// The MIDI devices a test configures: on the Win32 substitute, its own
// devices; on real Win32 there are none to configure.
#pragma once

#include <cstdint>

namespace kv::sim {

struct MidiDeviceSetup {
    unsigned volume_channels;  // 0, 1 or 2
    unsigned open_result;      // what midiOutOpen answers for the device
};

// Whether devices can be configured here.
bool midi_configurable();
void midi_set_devices(unsigned count, const MidiDeviceSetup* devices);
// The device's log, as kvsub_midi_log gives it.
unsigned midi_log(unsigned device, std::uint32_t* messages, unsigned capacity);
void midi_clear_log(unsigned device);
bool midi_state(unsigned device, bool& open, std::uint32_t& volume, unsigned& resets);

}  // namespace kv::sim
