// KavroSim's MIDI functions: the output devices of the Win32 substitute and
// the short messages they received. As everywhere in the driver, Ruby
// arguments are converted first and the devices touched after.
//
// Module functions of KavroSim:
//   midi_devices = [{volume: :stereo | :mono | :none, open: :ok | :busy | :fails}, ...]
//                  (or a count of default devices: stereo volume, opening)
//   midi_log(device)        -> [short message, ...], oldest first
//   clear_midi_log(device)
//   midi_device(device)     -> {open: true/false, volume: Integer, resets: Integer}, nil if unknown
// On real Win32 there are no simulated devices: each raises NotImplementedError.
#include "driver.hpp"

#include <cstdint>

#include "midi_control.hpp"
#include "win32.hpp"

namespace kv::sim {
namespace {

constexpr long kMaxDevices = 64;

void need_midi_devices() {
    if (!midi_configurable())
        rb_raise(rb_eNotImpError, "real Win32 has no simulated MIDI devices; it has the machine's own");
}

VALUE symbol(const char* name) { return ID2SYM(rb_intern(name)); }

unsigned device_arg(VALUE v) {
    const long id = NUM2LONG(v);
    if (id < 0) rb_raise(rb_eRangeError, "a device id is 0 or more");
    return static_cast<unsigned>(id);
}

MidiDeviceSetup setup_arg(VALUE spec) {
    MidiDeviceSetup setup{2, MMSYSERR_NOERROR};
    if (NIL_P(spec)) return setup;
    Check_Type(spec, T_HASH);
    VALUE volume = rb_hash_lookup2(spec, symbol("volume"), symbol("stereo"));
    if (volume == symbol("stereo"))
        setup.volume_channels = 2;
    else if (volume == symbol("mono"))
        setup.volume_channels = 1;
    else if (volume == symbol("none"))
        setup.volume_channels = 0;
    else
        rb_raise(rb_eArgError, "volume: is :stereo, :mono or :none");
    VALUE open = rb_hash_lookup2(spec, symbol("open"), symbol("ok"));
    if (open == symbol("ok"))
        setup.open_result = MMSYSERR_NOERROR;
    else if (open == symbol("busy"))
        setup.open_result = MMSYSERR_ALLOCATED;
    else if (open == symbol("fails"))
        setup.open_result = MMSYSERR_ERROR;
    else
        rb_raise(rb_eArgError, "open: is :ok, :busy or :fails");
    return setup;
}

VALUE kv_set_midi_devices(VALUE, VALUE devices) {
    need_midi_devices();
    MidiDeviceSetup setups[kMaxDevices];
    long count = 0;
    if (RB_INTEGER_TYPE_P(devices)) {
        count = NUM2LONG(devices);
        if (count < 0 || count > kMaxDevices) rb_raise(rb_eRangeError, "from 0 to %ld devices", kMaxDevices);
        for (long i = 0; i < count; ++i) setups[i] = setup_arg(Qnil);
    } else {
        Check_Type(devices, T_ARRAY);
        count = RARRAY_LEN(devices);
        if (count > kMaxDevices) rb_raise(rb_eRangeError, "from 0 to %ld devices", kMaxDevices);
        for (long i = 0; i < count; ++i) setups[i] = setup_arg(rb_ary_entry(devices, i));
    }
    midi_set_devices(static_cast<unsigned>(count), setups);
    return devices;
}

VALUE kv_midi_log(VALUE, VALUE device) {
    need_midi_devices();
    const unsigned id = device_arg(device);
    const unsigned count = midi_log(id, nullptr, 0);
    VALUE buffer = rb_str_new(nullptr, static_cast<long>(count) * 4);
    const unsigned copied = midi_log(id, reinterpret_cast<std::uint32_t*>(RSTRING_PTR(buffer)), count);
    const std::uint32_t* messages = reinterpret_cast<const std::uint32_t*>(RSTRING_PTR(buffer));
    VALUE log = rb_ary_new_capa(count);
    for (unsigned i = 0; i < copied && i < count; ++i) rb_ary_push(log, UINT2NUM(messages[i]));
    RB_GC_GUARD(buffer);
    return log;
}

VALUE kv_clear_midi_log(VALUE, VALUE device) {
    need_midi_devices();
    midi_clear_log(device_arg(device));
    return Qnil;
}

VALUE kv_midi_device(VALUE, VALUE device) {
    need_midi_devices();
    bool open = false;
    std::uint32_t volume = 0;
    unsigned resets = 0;
    if (!midi_state(device_arg(device), open, volume, resets)) return Qnil;
    VALUE state = rb_hash_new();
    rb_hash_aset(state, symbol("open"), open ? Qtrue : Qfalse);
    rb_hash_aset(state, symbol("volume"), UINT2NUM(volume));
    rb_hash_aset(state, symbol("resets"), UINT2NUM(resets));
    return state;
}

}  // namespace

void define_midi(VALUE module) {
    rb_define_module_function(module, "midi_devices=", kv_set_midi_devices, 1);
    rb_define_module_function(module, "midi_log", kv_midi_log, 1);
    rb_define_module_function(module, "clear_midi_log", kv_clear_midi_log, 1);
    rb_define_module_function(module, "midi_device", kv_midi_device, 1);
}

}  // namespace kv::sim
