// KavroSim's MIDI functions: the output devices of the Win32 substitute and
// the short messages they received.
#pragma once

#include <ruby.h>

namespace kv::sim {

// Registers, as module functions of KavroSim:
//   midi_devices = [{volume: :stereo | :mono | :none, open: :ok | :busy | :fails}, ...]
//                  (or a count of default devices: stereo volume, opening)
//   midi_log(device)        -> [short message, ...], oldest first
//   clear_midi_log(device)
//   midi_device(device)     -> {open: true/false, volume: Integer, resets: Integer}, nil if unknown
// On real Win32 there are no simulated devices: each raises NotImplementedError.
void define_midi(VALUE module);

}  // namespace kv::sim
