// winmm's MIDI output: devices that take short messages, with their volume.
//
// The substitute's devices are configured by tests (kvsub_midi_set_devices):
// how many there are, whether each has a volume control (none, one for both
// channels, or left and right), and whether opening it fails or finds it in
// use by another program. Each device keeps a log of the short messages it
// received while open. With no configuration there are no devices.
#pragma once

#include "types.hpp"

struct HMIDIOUT__ {
    int unused;
};
typedef struct HMIDIOUT__* HMIDIOUT;
typedef HMIDIOUT* LPHMIDIOUT;
typedef UINT MMRESULT;

// Result codes.
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11

// midiOutOpen: no callback.
#define CALLBACK_NULL 0x00000000

extern "C" {

// The number of MIDI output devices; their ids are 0 to the count - 1.
UINT midiOutGetNumDevs(void);

// Opens device deviceId (only CALLBACK_NULL is supported here) and stores
// its handle. A device is open to one client at a time: opening it again
// answers MMSYSERR_ALLOCATED. An unknown id answers MMSYSERR_BADDEVICEID.
// On failure the handle is set to NULL.
MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);

// Close and reset take a handle from midiOutOpen; anything else (NULL
// included) answers MMSYSERR_INVALHANDLE. Reset turns every note off.
MMRESULT midiOutClose(HMIDIOUT device);
MMRESULT midiOutReset(HMIDIOUT device);

// Sends one short message (status byte in the low byte, then the two data
// bytes) to an open device.
MMRESULT midiOutShortMsg(HMIDIOUT device, DWORD message);

// The volume as right << 16 | left, each 0 to 0xFFFF. As in winmm, these
// two also take a device id in place of a handle. A device without a volume
// control answers MMSYSERR_NOTSUPPORTED; one with a single control keeps
// the low word and reports it alone (the high word 0).
MMRESULT midiOutGetVolume(HMIDIOUT device, LPDWORD volume);
MMRESULT midiOutSetVolume(HMIDIOUT device, DWORD volume);

// ---- Controls of the substitute (no counterpart in winmm) ----

// What a test sets for each device.
typedef struct KVSUB_MIDI_DEVICE {
    UINT volumeChannels;  // 0: no volume control; 1: one for both; 2: left and right
    MMRESULT openResult;  // what midiOutOpen answers: MMSYSERR_NOERROR, or the failure
} KVSUB_MIDI_DEVICE;

// Replaces the devices: every open handle becomes invalid, logs are emptied,
// volumes start at 0xFFFFFFFF. count 0 (or a NULL list) leaves no devices.
void kvsub_midi_set_devices(UINT count, const KVSUB_MIDI_DEVICE* devices);

// The short messages device deviceId received while open, oldest first:
// copies up to capacity of them and answers how many there are (0 for an
// unknown device).
UINT kvsub_midi_log(UINT deviceId, DWORD* messages, UINT capacity);
void kvsub_midi_clear_log(UINT deviceId);

// The state of a device: whether it is open, its volume word and how many
// times it was reset. FALSE for an unknown device.
BOOL kvsub_midi_state(UINT deviceId, BOOL* open, DWORD* volume, UINT* resets);

}  // extern "C"
