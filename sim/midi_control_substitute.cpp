// The driver's MIDI devices on the Win32 substitute.
#include "midi_control.hpp"

#include "win32.hpp"

namespace kv::sim {

// Hands the driver's MIDI setup and queries to the substitute, translating between the driver's
// types and Win32's, and reports that devices can be set up here.
bool midi_configurable() { return true; }

void midi_set_devices(unsigned count, const MidiDeviceSetup* devices) {
    constexpr unsigned kMax = 64;
    KVSUB_MIDI_DEVICE setup[kMax] = {};
    // Devices past the 64th are dropped silently: a count of 70 sets up 64.
    if (count > kMax) count = kMax;
    for (unsigned i = 0; i < count; ++i) setup[i] = KVSUB_MIDI_DEVICE{devices[i].volume_channels, devices[i].open_result};
    kvsub_midi_set_devices(count, setup);
}

unsigned midi_log(unsigned device, std::uint32_t* messages, unsigned capacity) {
    return kvsub_midi_log(device, messages, capacity);
}

void midi_clear_log(unsigned device) { kvsub_midi_clear_log(device); }

bool midi_state(unsigned device, bool& open, std::uint32_t& volume, unsigned& resets) {
    BOOL is_open = FALSE;
    DWORD v = 0;
    UINT r = 0;
    // The caller's variables are written only after success; a refused query leaves them
    // unchanged.
    if (!kvsub_midi_state(device, &is_open, &v, &r)) return false;
    open = is_open != FALSE;
    volume = v;
    resets = r;
    return true;
}

}  // namespace kv::sim
