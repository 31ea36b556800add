// winmm's MIDI output. Without an open device every call that takes a handle
// fails the same way on the substitute and on real Win32; the devices
// themselves are the substitute's own (Wine has none here).
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.hpp"

namespace {

TEST(MidiOut, WithoutAnOpenDeviceEveryHandleCallFails) {
    HMIDIOUT none = nullptr;
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutShortMsg(none, 0x7F3C90u));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutReset(none));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutClose(none));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutGetVolume(none, nullptr)) << "the handle is checked first";

    // Device ids run from 0 to count - 1, so count is the first bad one however many devices the
    // machine has, even none.
    const UINT count = midiOutGetNumDevs();
    // h starts out nonzero so that the null afterwards proves the failed open wrote it.
    HMIDIOUT h = reinterpret_cast<HMIDIOUT>(static_cast<ULONG_PTR>(0x1234));
    EXPECT_EQ(MMSYSERR_BADDEVICEID, midiOutOpen(&h, count, 0, 0, CALLBACK_NULL));
    EXPECT_EQ(nullptr, h) << "a failed open leaves no handle";
    // The volume functions take a device id in place of a handle.
    HMIDIOUT past_the_last = reinterpret_cast<HMIDIOUT>(static_cast<ULONG_PTR>(count));
    DWORD volume = 0;
    EXPECT_NE(static_cast<MMRESULT>(MMSYSERR_NOERROR), midiOutGetVolume(past_the_last, &volume));
    EXPECT_NE(static_cast<MMRESULT>(MMSYSERR_NOERROR), midiOutSetVolume(past_the_last, 0));
}

#ifndef _WIN32

class MidiDevices : public ::testing::Test {
  protected:
    // Empties the device table after each test, failed ones included, so that the next starts with
    // no devices.
    void TearDown() override { kvsub_midi_set_devices(0, nullptr); }

    // Asks twice: with a null buffer the call returns the number of logged messages, then it fills
    // a buffer of that size. An empty log gives an empty vector.
    static std::vector<DWORD> log(UINT device) {
        std::vector<DWORD> messages(kvsub_midi_log(device, nullptr, 0));
        kvsub_midi_log(device, messages.data(), static_cast<UINT>(messages.size()));
        return messages;
    }
};

TEST_F(MidiDevices, AnOpenDeviceLogsItsShortMessagesUntilClosed) {
    const KVSUB_MIDI_DEVICE devices[2] = {{2, MMSYSERR_NOERROR}, {2, MMSYSERR_NOERROR}};
    kvsub_midi_set_devices(2, devices);
    ASSERT_EQ(2u, midiOutGetNumDevs());

    HMIDIOUT h = nullptr;
    // Device 1 is opened and device 0 left alone, so that log(0) can show that messages are kept
    // per device.
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&h, 1, 0, 0, CALLBACK_NULL));
    ASSERT_NE(nullptr, h);
    HMIDIOUT again = nullptr;
    EXPECT_EQ(MMSYSERR_ALLOCATED, midiOutOpen(&again, 1, 0, 0, CALLBACK_NULL)) << "one client at a time";
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutShortMsg(h, 0x7F3C90u));
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutShortMsg(h, 0x003C80u));
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutReset(h));
    // The messages stand in sending order, and midiOutReset adds no entry: resets are counted
    // apart, as the state read below shows.
    EXPECT_EQ((std::vector<DWORD>{0x7F3C90u, 0x003C80u}), log(1));
    EXPECT_TRUE(log(0).empty());

    BOOL open = FALSE;
    UINT resets = 0;
    ASSERT_TRUE(kvsub_midi_state(1, &open, nullptr, &resets));
    EXPECT_TRUE(open);
    EXPECT_EQ(1u, resets);

    EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(h));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutShortMsg(h, 0x90u)) << "a closed handle is gone";
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutClose(h));
    // The same open failed while h held the device; closing h has freed it.
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&again, 1, 0, 0, CALLBACK_NULL));
    EXPECT_NE(h, again) << "handles are not reused";
}

TEST_F(MidiDevices, OpeningFailsAsEachDeviceIsSetUp) {
    // The second field is the result midiOutOpen gives for that device. Both are errors here, so h
    // stays null throughout.
    const KVSUB_MIDI_DEVICE devices[2] = {{2, MMSYSERR_ALLOCATED}, {2, MMSYSERR_ERROR}};
    kvsub_midi_set_devices(2, devices);
    HMIDIOUT h = nullptr;
    EXPECT_EQ(MMSYSERR_ALLOCATED, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
    EXPECT_EQ(MMSYSERR_ERROR, midiOutOpen(&h, 1, 0, 0, CALLBACK_NULL));
    EXPECT_EQ(nullptr, h);
}

TEST_F(MidiDevices, VolumeFollowsTheDevicesControls) {
    // The first field is the number of volume controls: 2 keeps both words of a volume, 1 the low
    // word alone, and 0 refuses the volume calls, though the device still opens.
    const KVSUB_MIDI_DEVICE devices[3] = {{2, MMSYSERR_NOERROR}, {1, MMSYSERR_NOERROR}, {0, MMSYSERR_NOERROR}};
    kvsub_midi_set_devices(3, devices);
    HMIDIOUT stereo = nullptr;
    HMIDIOUT mono = nullptr;
    HMIDIOUT none = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&stereo, 0, 0, 0, CALLBACK_NULL));
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&mono, 1, 0, 0, CALLBACK_NULL));
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&none, 2, 0, 0, CALLBACK_NULL));

    DWORD v = 0;
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutGetVolume(stereo, &v));
    EXPECT_EQ(0xFFFFFFFFu, v) << "devices start at full volume";
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutSetVolume(stereo, 0x12345678u));
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutGetVolume(stereo, &v));
    EXPECT_EQ(0x12345678u, v);

    ASSERT_EQ(MMSYSERR_NOERROR, midiOutSetVolume(mono, 0x12345678u));
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutGetVolume(mono, &v));
    EXPECT_EQ(0x5678u, v) << "one control: the low word alone";

    // The handle is good this time, so the null pointer is what gets reported.
    EXPECT_EQ(MMSYSERR_INVALPARAM, midiOutGetVolume(stereo, nullptr));
    EXPECT_EQ(MMSYSERR_NOTSUPPORTED, midiOutGetVolume(none, &v));
    EXPECT_EQ(MMSYSERR_NOTSUPPORTED, midiOutSetVolume(none, 0));

    // A device id stands for the device, open or not.
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutGetVolume(reinterpret_cast<HMIDIOUT>(static_cast<ULONG_PTR>(0)), &v));
    // The volume was set through the handle and is read back through id 0. The last volume read
    // into v was 0x5678, so this value is fresh.
    EXPECT_EQ(0x12345678u, v);
}

TEST_F(MidiDevices, NewDevicesInvalidateOldHandles) {
    const KVSUB_MIDI_DEVICE device = {2, MMSYSERR_NOERROR};
    kvsub_midi_set_devices(1, &device);
    HMIDIOUT h = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
    // The table is the same as before, yet setting it again drops the handles opened under the old
    // one.
    kvsub_midi_set_devices(1, &device);
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutShortMsg(h, 0x90u));
    // The refused message was not logged for the new device with the same id.
    EXPECT_TRUE(log(0).empty());
}

#endif

}  // namespace
