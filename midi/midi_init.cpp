// KAVRO::MIDI: notes and controller messages on the first MIDI output device
// that opens, and sounds placed at points of the model relative to the
// camera. The one piece of state is the handle of the open device; every
// send uses it as it is, so without a device the sends fail (and answer
// false) instead of raising.

#include "core/args.hpp"
#include "core/handles.hpp"
#include "core/host_values.hpp"
#include "core/define.hpp"
#include "core/host_cache.hpp"
#include "core/modules.hpp"
#include "midi/messages.hpp"
#include "platform/win32.hpp"

namespace kv {
namespace {

using namespace midi;

// Null while no device is open; open_device sets it and close_device clears it.
HMIDIOUT g_device = nullptr;

bool sent(std::uint32_t message) { return midiOutShortMsg(g_device, message) == MMSYSERR_NOERROR; }

VALUE sent_result(std::uint32_t message) { return sent(message) ? Qtrue : Qfalse; }

// Keeps the low 8 bits before the callers clamp: 200 stays 200 and data() lowers it to 127, but
// 256 becomes 0.
std::uint8_t number_arg(VALUE v) { return static_cast<std::uint8_t>(arg_i32(v) & 0xFF); }

// Goes through to_f, so a String such as "0.5" is accepted as well as a number.
double real_arg(VALUE v) { return NUM2DBL(rb_funcall(v, host.ids.to_f, 0)); }

// Clamps all three parts, so callers may pass raw bytes: channel 20 becomes 15 and the status byte
// 0xBF.
std::uint32_t control(std::uint8_t ch, std::uint8_t controller, std::uint8_t value) {
    return short_message(static_cast<std::uint8_t>(kControlChange + channel(ch)), data(controller), data(value));
}

// ---- The device -------------------------------------------------------------------

VALUE open_device(VALUE) {
    // A second open answers false and leaves the current handle in use.
    if (g_device != nullptr) return Qfalse;
    const UINT count = midiOutGetNumDevs();
    for (UINT id = 0; id < count; ++id) {
        HMIDIOUT h = nullptr;
        // A device that refuses to open is skipped and the next id tried; the handle reaches
        // g_device only after a success.
        if (midiOutOpen(&h, id, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR) {
            g_device = h;
            return Qtrue;
        }
    }
    g_device = nullptr;
    return Qfalse;
}

// The handle is dropped whatever midiOutClose answers, so is_device_open reports false afterwards
// even when this call returned false.
VALUE close_device(VALUE) {
    const MMRESULT r = midiOutClose(g_device);
    g_device = nullptr;
    return r == MMSYSERR_NOERROR ? Qtrue : Qfalse;
}

VALUE is_device_open(VALUE) { return g_device != nullptr ? Qtrue : Qfalse; }

VALUE get_device_handle(VALUE) { return handle_result(g_device); }

VALUE reset(VALUE) { return midiOutReset(g_device) == MMSYSERR_NOERROR ? Qtrue : Qfalse; }

// winmm takes a device id where the volume functions expect a handle, so
// the null handle would read and set device 0: without an open device they
// answer nil and false.
VALUE get_volume(VALUE) {
    DWORD volume = 0;
    if (!g_device || midiOutGetVolume(g_device, &volume) != MMSYSERR_NOERROR) return Qnil;
    return rb_assoc_new(DBL2NUM((volume & 0xFFFF) / 65535.0), DBL2NUM((volume >> 16) / 65535.0));
}

VALUE set_volume(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    const std::uint16_t left = volume_word(real_arg(argv[0]));
    const std::uint16_t right = argc > 1 ? volume_word(real_arg(argv[1])) : left;
    const DWORD volume = static_cast<DWORD>(right) << 16 | left;
    return g_device && midiOutSetVolume(g_device, volume) == MMSYSERR_NOERROR ? Qtrue : Qfalse;
}

// ---- Messages -----------------------------------------------------------------------

// One to three bytes, sent as they are.
VALUE out_message(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 3);
    std::uint8_t bytes[3] = {0, 0, 0};
    for (int i = 0; i < argc; ++i) bytes[i] = arg_byte(argv[i]);
    return UINT2NUM(midiOutShortMsg(g_device, short_message(bytes[0], bytes[1], bytes[2])));
}

// Arguments are program, note, then optional channel (0) and velocity (127). All are converted
// before anything is sent, so a bad one leaves the channel as it was.
VALUE play_note(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 4);
    const std::uint8_t ch = channel(argc > 2 ? arg_byte(argv[2]) : 0);
    const std::uint8_t velocity = data(argc > 3 ? arg_byte(argv[3]) : 127);
    const std::uint8_t program = data(arg_byte(argv[0]));
    const std::uint8_t note = data(arg_byte(argv[1]));
    // The program change goes first so that the note sounds with that instrument. It stays in
    // force on the channel even if the note-on then fails.
    if (!sent(short_message(static_cast<std::uint8_t>(kProgramChange + ch), program, 0))) return Qnil;
    if (!sent(short_message(static_cast<std::uint8_t>(kNoteOn + ch), note, velocity))) return Qnil;
    // The id carries what stop_note needs: channel 1, note 60, program 5 give 1 + 15360 + 327680 =
    // 343041.
    return UINT2NUM(note_id(NoteId{ch, note, program}));
}

// Unpacks the id from play_note and selects its program again before the note-off, since another
// call may have changed the channel's instrument. If that first send fails, the note-off is not
// sent.
VALUE stop_note(VALUE, VALUE id) {
    const NoteId n = note_fields(arg_u32(id));
    if (!sent(short_message(static_cast<std::uint8_t>(kProgramChange + n.channel), n.program, 0))) return Qfalse;
    return sent_result(short_message(static_cast<std::uint8_t>(kNoteOff + n.channel), n.note, 0));
}

// Sends no program change, so the note uses whatever instrument the channel has. By MIDI
// convention a velocity of 0 acts as a note-off.
VALUE play_note2(VALUE, VALUE ch, VALUE note, VALUE velocity) {
    const std::uint8_t c = channel(number_arg(ch));
    const std::uint8_t n = data(number_arg(note));
    const std::uint8_t v = data(number_arg(velocity));
    return sent_result(short_message(static_cast<std::uint8_t>(kNoteOn + c), n, v));
}

VALUE stop_note2(VALUE, VALUE ch, VALUE note, VALUE velocity) {
    const std::uint8_t c = channel(number_arg(ch));
    const std::uint8_t n = data(number_arg(note));
    const std::uint8_t v = data(number_arg(velocity));
    return sent_result(short_message(static_cast<std::uint8_t>(kNoteOff + c), n, v));
}

VALUE change_channel_instrument(VALUE, VALUE ch, VALUE program) {
    const std::uint8_t c = channel(number_arg(ch));
    const std::uint8_t p = data(number_arg(program));
    // A program change has one data byte; the second is left 0.
    return sent_result(short_message(static_cast<std::uint8_t>(kProgramChange + c), p, 0));
}

VALUE change_channel_controller(VALUE, VALUE ch, VALUE controller, VALUE value) {
    // Converted into locals because C++ does not fix the order in which call arguments are
    // evaluated; this way the channel is converted first and the value last.
    const std::uint8_t c = arg_byte(ch);
    const std::uint8_t k = arg_byte(controller);
    const std::uint8_t v = arg_byte(value);
    return sent_result(control(c, k, v));
}

VALUE controller_message(VALUE ch, std::uint8_t controller, VALUE value) {
    const std::uint8_t c = arg_byte(ch);
    const std::uint8_t v = arg_byte(value);
    return sent_result(control(c, controller, v));
}

VALUE change_channel_volume(VALUE, VALUE ch, VALUE value) { return controller_message(ch, kVolume, value); }

VALUE change_channel_stereo_pan(VALUE, VALUE ch, VALUE value) { return controller_message(ch, kPan, value); }

VALUE change_channel_expression(VALUE, VALUE ch, VALUE value) {
    return controller_message(ch, kExpression, value);
}

// The pedal is sent as fully down or fully up; by MIDI convention values from 64 count as down.
VALUE sustain_channel_pedal(VALUE, VALUE ch, VALUE state) {
    const std::uint8_t c = arg_byte(ch);
    return sent_result(control(c, kSustain, arg_flag(state) ? 127 : 0));
}

VALUE reset_channel_controllers(VALUE, VALUE ch) { return sent_result(control(arg_byte(ch), kResetControllers, 0)); }

// ---- Sound placement ----------------------------------------------------------------

// Where the point lies for the camera of the active view. Everything is
// read before anything is sent, so a bad argument or a host error sends nothing.
Placement placement_of(VALUE point, VALUE max_distance) {
    const Vector3 p = point_arg(point);
    const double hearing = real_arg(max_distance);
    // The camera is read anew on each call, so a placement does not follow later camera moves; the
    // caller has to place the sound again.
    VALUE model = rb_funcall(host.classes.mSketchup, host.ids.active_model, 0);
    VALUE camera = rb_funcall(rb_funcall(model, host.ids.active_view, 0), host.ids.camera, 0);
    const Vector3 eye = point_arg(rb_funcall(camera, host.ids.eye, 0));
    const Vector3 xaxis = point_arg(rb_funcall(camera, host.ids.xaxis, 0));
    const Vector3 yaxis = point_arg(rb_funcall(camera, host.ids.yaxis, 0));
    const Vector3 zaxis = point_arg(rb_funcall(camera, host.ids.zaxis, 0));
    // Keeps the camera object reachable by Ruby's collector until the last of its axes has been
    // read.
    RB_GC_GUARD(camera);
    return place_sound(p, eye, xaxis, yaxis, zaxis, hearing);
}

// Volume, then pan; true when both were sent.
VALUE send_placement(std::uint8_t ch, const Placement& placement) {
    // If the volume fails, the pan is not sent; if only the pan fails, the new volume remains in
    // force.
    if (!sent(control(ch, kVolume, placement.volume))) return Qfalse;
    return sent_result(control(ch, kPan, placement.pan));
}

VALUE change_channel_position(VALUE, VALUE ch, VALUE point, VALUE max_distance) {
    const std::uint8_t c = channel(number_arg(ch));
    return send_placement(c, placement_of(point, max_distance));
}

// Volume and pan belong to the channel, not the note, so other notes sounding on the same channel
// move with this one.
VALUE set_note_position(VALUE, VALUE id, VALUE point, VALUE max_distance) {
    const NoteId n = note_fields(arg_u32(id));
    // Computed before the program change, so an error raised while reading the point or the camera
    // leaves the channel untouched.
    const Placement placement = placement_of(point, max_distance);
    if (!sent(short_message(static_cast<std::uint8_t>(kProgramChange + n.channel), n.program, 0))) return Qfalse;
    return send_placement(n.channel, placement);
}

// The number given to fn must match the Ruby arguments, not counting self; the -1 entries take
// argc/argv and check the count themselves.
const Function kFunctions[] = {
    fn<0>("open_device", open_device),
    fn<0>("close_device", close_device),
    fn<0>("is_device_open?", is_device_open),
    fn<0>("get_device_handle", get_device_handle),
    fn<0>("reset", reset),
    fn<0>("get_volume", get_volume),
    fn<-1>("set_volume", set_volume),
    fn<-1>("out_message", out_message),
    fn<-1>("play_note", play_note),
    fn<1>("stop_note", stop_note),
    fn<3>("play_note2", play_note2),
    fn<3>("stop_note2", stop_note2),
    fn<2>("change_channel_instrument", change_channel_instrument),
    fn<3>("change_channel_controller", change_channel_controller),
    fn<2>("change_channel_volume", change_channel_volume),
    fn<2>("change_channel_stereo_pan", change_channel_stereo_pan),
    fn<2>("change_channel_expression", change_channel_expression),
    fn<2>("sustain_channel_pedal", sustain_channel_pedal),
    fn<1>("reset_channel_controllers", reset_channel_controllers),
    fn<3>("change_channel_position", change_channel_position),
    fn<3>("set_note_position", set_note_position),
};

}  // namespace

void init_midi(VALUE mKavro) { define_module_functions(rb_define_module_under(mKavro, "MIDI"), kFunctions); }

}  // namespace kv
