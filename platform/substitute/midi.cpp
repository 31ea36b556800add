// winmm's MIDI output devices, as tests configure them.

#include "midi.hpp"

#include <cstdint>
#include <mutex>
#include <vector>

#include "constants.hpp"

namespace kv::sub {
namespace {

// The record behind one device id, which is its index in MidiState::devices. midiOutOpen gives it
// a handle, later calls find it again by that value, and the kvsub_ functions reach it by id.
// Closing zeroes only the handle, so volume, reset count and log carry over to the next open.
struct MidiDevice {
    KVSUB_MIDI_DEVICE setup{};
    DWORD volume = 0xFFFFFFFF;
    std::uintptr_t handle = 0;  // 0 while closed
    UINT resets = 0;
    std::vector<DWORD> log;
};

struct MidiState {
    // Guards the fields below. The pointers by_handle and by_handle_or_id return point into
    // devices, so they hold only while this lock is kept: kvsub_midi_set_devices destroys the
    // records.
    std::mutex lock;
    std::vector<MidiDevice> devices;
    // Handles are numbered apart from device ids (which the volume
    // functions also take), and never reused.
    std::uintptr_t next_handle = 0x4D000;
};

MidiState& midi() {
    static MidiState state;
    return state;
}

// The open device with this handle, or nullptr.
MidiDevice* by_handle(MidiState& s, HMIDIOUT h) {
    const auto value = reinterpret_cast<std::uintptr_t>(h);
    // Closed devices store 0, so without this test a NULL handle would match the first closed one.
    if (value == 0) return nullptr;
    for (MidiDevice& d : s.devices)
        if (d.handle == value) return &d;
    return nullptr;
}

// A handle, or a device id in its place.
MidiDevice* by_handle_or_id(MidiState& s, HMIDIOUT h) {
    const auto value = reinterpret_cast<std::uintptr_t>(h);
    // Values below the device count are ids, so NULL means device 0 when there is one, and the
    // device need not be open. Handles start at 0x4D000, which keeps the two ranges apart while
    // there are fewer devices than that.
    if (value < s.devices.size()) return &s.devices[value];
    return by_handle(s, h);
}

}  // namespace
}  // namespace kv::sub

using kv::sub::MidiDevice;
using kv::sub::MidiState;
using kv::sub::midi;

extern "C" {

UINT midiOutGetNumDevs(void) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<UINT>(s.devices.size());
}

MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD flags) {
    if (handle == nullptr) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    if (deviceId >= s.devices.size()) return MMSYSERR_BADDEVICEID;
    MidiDevice& d = s.devices[deviceId];
    // The configured failure comes before the in-use test; such a device never gets a handle.
    if (d.setup.openResult != MMSYSERR_NOERROR) return d.setup.openResult;
    if (d.handle != 0) return MMSYSERR_ALLOCATED;
    d.handle = s.next_handle;
    // The first open gets 0x4D000, the next 0x4D010. The counter also runs on through
    // kvsub_midi_set_devices, so a handle from an earlier setup matches nothing.
    s.next_handle += 0x10;
    *handle = reinterpret_cast<HMIDIOUT>(d.handle);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT device) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    MidiDevice* d = kv::sub::by_handle(s, device);
    if (d == nullptr) return MMSYSERR_INVALHANDLE;
    d->handle = 0;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT device) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    MidiDevice* d = kv::sub::by_handle(s, device);
    if (d == nullptr) return MMSYSERR_INVALHANDLE;
    ++d->resets;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT device, DWORD message) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    MidiDevice* d = kv::sub::by_handle(s, device);
    if (d == nullptr) return MMSYSERR_INVALHANDLE;
    d->log.push_back(message);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetVolume(HMIDIOUT device, LPDWORD volume) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    MidiDevice* d = kv::sub::by_handle_or_id(s, device);
    if (d == nullptr) return MMSYSERR_INVALHANDLE;
    if (volume == nullptr) return MMSYSERR_INVALPARAM;
    if (d->setup.volumeChannels == 0) return MMSYSERR_NOTSUPPORTED;
    *volume = d->setup.volumeChannels == 1 ? (d->volume & 0xFFFF) : d->volume;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutSetVolume(HMIDIOUT device, DWORD volume) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    MidiDevice* d = kv::sub::by_handle_or_id(s, device);
    if (d == nullptr) return MMSYSERR_INVALHANDLE;
    if (d->setup.volumeChannels == 0) return MMSYSERR_NOTSUPPORTED;
    // A single control changes only the low word: from 0xFFFFFFFF, setting 0x12345678 stores
    // 0xFFFF5678. midiOutGetVolume then reports 0x5678, while kvsub_midi_state shows the whole
    // stored word.
    d->volume = d->setup.volumeChannels == 1 ? ((volume & 0xFFFF) | (d->volume & 0xFFFF0000)) : volume;
    return MMSYSERR_NOERROR;
}

void kvsub_midi_set_devices(UINT count, const KVSUB_MIDI_DEVICE* devices) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    // Clearing first makes resize build fresh records; resizing alone would keep the old handles,
    // logs and volumes.
    s.devices.clear();
    if (devices == nullptr) return;
    s.devices.resize(count);
    for (UINT i = 0; i < count; ++i) s.devices[i].setup = devices[i];
}

UINT kvsub_midi_log(UINT deviceId, DWORD* messages, UINT capacity) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    if (deviceId >= s.devices.size()) return 0;
    const std::vector<DWORD>& log = s.devices[deviceId].log;
    for (UINT i = 0; i < capacity && i < log.size(); ++i) messages[i] = log[i];
    // The full count, even when fewer were copied: with 5 logged and capacity 2, two are copied
    // and the answer is 5. Capacity 0 just asks for the count.
    return static_cast<UINT>(log.size());
}

void kvsub_midi_clear_log(UINT deviceId) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    if (deviceId < s.devices.size()) s.devices[deviceId].log.clear();
}

BOOL kvsub_midi_state(UINT deviceId, BOOL* open, DWORD* volume, UINT* resets) {
    MidiState& s = midi();
    std::lock_guard<std::mutex> guard(s.lock);
    if (deviceId >= s.devices.size()) return FALSE;
    const MidiDevice& d = s.devices[deviceId];
    if (open) *open = d.handle != 0 ? TRUE : FALSE;
    if (volume) *volume = d.volume;
    if (resets) *resets = d.resets;
    return TRUE;
}

}  // extern "C"
