// Synthetic input: one INPUT record per call, handed to SendInput. The
// flags are passed through as the caller composed them; the answer is the
// number of records inserted (1, or 0 when the system refused it).

#include "core/args.hpp"
#include "core/define.hpp"
#include "keyboard/functions.hpp"
#include "platform/win32.hpp"

namespace kv::keyboard {
namespace {

VALUE send(INPUT& record) {
    return UINT2NUM(SendInput(1, &record, static_cast<int>(sizeof(INPUT))));
}

VALUE send_mouse_input(VALUE, VALUE dx, VALUE dy, VALUE mouse_data, VALUE flags, VALUE time) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = arg_i32(dx);
    in.mi.dy = arg_i32(dy);
    in.mi.mouseData = arg_u32(mouse_data);
    in.mi.dwFlags = arg_u32(flags);
    in.mi.time = arg_u32(time);
    in.mi.dwExtraInfo = 0;
    return send(in);
}

VALUE send_keyboard_input(VALUE, VALUE virtual_key, VALUE scan_code, VALUE flags, VALUE time) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(arg_i32(virtual_key));
    in.ki.wScan = static_cast<WORD>(arg_i32(scan_code));
    in.ki.dwFlags = arg_u32(flags);
    in.ki.time = arg_u32(time);
    in.ki.dwExtraInfo = 0;
    return send(in);
}

VALUE send_hardware_input(VALUE, VALUE message, VALUE wparam_low, VALUE wparam_high) {
    INPUT in{};
    in.type = INPUT_HARDWARE;
    in.hi.uMsg = arg_u32(message);
    in.hi.wParamL = static_cast<WORD>(arg_i32(wparam_low));
    in.hi.wParamH = static_cast<WORD>(arg_i32(wparam_high));
    return send(in);
}

const Function kFunctions[] = {
    fn<5>("send_mouse_input", send_mouse_input),
    fn<4>("send_keyboard_input", send_keyboard_input),
    fn<3>("send_hardware_input", send_hardware_input),
};

}  // namespace

void define_input_functions(VALUE mKeyboard) { define_module_functions(mKeyboard, kFunctions); }

}  // namespace kv::keyboard
