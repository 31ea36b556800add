// The state of keys and mouse buttons for the calling thread, as GetKeyState
// reports it: down while bit 15 is set, toggled while bit 0 is.

#include "core/define.hpp"
#include "keyboard/functions.hpp"
#include "keyboard/key_resolution.hpp"
#include "platform/win32.hpp"

namespace kv::keyboard {
namespace {

// GetKeyState returns a signed SHORT, so a held key gives a negative number. After widening to int
// the mask leaves bit 15 alone: 0xFF81 counts as down, 0x0001 (toggled but released) does not.
bool is_down(std::int32_t code) { return (GetKeyState(code) & 0x8000) != 0; }

// Answers 1 or 0, not true or false. A name found in neither table resolves to 0, which is then
// queried like any other code, so an unknown name raises nothing.
VALUE get_key_state(VALUE, VALUE key) { return INT2FIX(is_down(resolve_key(key)) ? 1 : 0); }

VALUE get_keyboard_state(VALUE) {
    // The zero fill keeps the bytes defined if GetKeyboardState fails, since its result is not
    // looked at here.
    BYTE state[256] = {};
    GetKeyboardState(state);
    VALUE keys = rb_ary_new_capa(256);
    // In this byte array the down flag is bit 7, not bit 15 as with GetKeyState. The toggle bit is
    // dropped: 0x81 gives 1, 0x01 gives 0. The position in the Array is the virtual-key code.
    for (BYTE b : state) rb_ary_push(keys, INT2FIX((b & 0x80) ? 1 : 0));
    return keys;
}

VALUE key_down_p(VALUE, VALUE key) { return is_down(resolve_key(key)) ? Qtrue : Qfalse; }

VALUE key_up_p(VALUE, VALUE key) { return is_down(resolve_key(key)) ? Qfalse : Qtrue; }

// Independent of the down bit: a Caps Lock that is on but not held answers true here and false in
// key_down_p.
VALUE key_toggled_p(VALUE, VALUE key) { return (GetKeyState(resolve_key(key)) & 1) ? Qtrue : Qfalse; }

// Each key is resolved and read in turn; the first that fails the test
// answers, and the keys after it are not resolved.
VALUE keys_down_p(int argc, VALUE* argv, VALUE) {
    for (int i = 0; i < argc; ++i)
        if (!is_down(resolve_key(argv[i]))) return Qfalse;
    // With no arguments the loop never runs, so the answer is true.
    return Qtrue;
}

// Not the negation of keys_down_p: with one of two keys held, both answer false.
VALUE keys_up_p(int argc, VALUE* argv, VALUE) {
    for (int i = 0; i < argc; ++i)
        if (is_down(resolve_key(argv[i]))) return Qfalse;
    return Qtrue;
}

// The fixed-key queries: one virtual key each.
template <int Code>
VALUE fixed_down(VALUE) {
    // The code is a template argument, so there is no key to resolve and no argument error to
    // raise.
    return is_down(Code) ? Qtrue : Qfalse;
}

template <int Code>
VALUE fixed_up(VALUE) {
    return is_down(Code) ? Qfalse : Qtrue;
}

// The number given to fn is the Ruby argument count; -1 selects the argc/argv form. Several names
// share one function, such as ctrl and control. The plain shift, control and menu codes cover both
// sides of the keyboard, while the l and r forms tell them apart.
const Function kFunctions[] = {
    fn<1>("get_key_state", get_key_state),
    fn<1>("key", get_key_state),
    fn<0>("get_keyboard_state", get_keyboard_state),
    fn<1>("key_down?", key_down_p),
    fn<1>("key_up?", key_up_p),
    fn<1>("key_toggled?", key_toggled_p),
    fn<-1>("keys_down?", keys_down_p),
    fn<-1>("keys_up?", keys_up_p),

    fn<0>("lbutton_down?", fixed_down<VK_LBUTTON>),
    fn<0>("lbutton_up?", fixed_up<VK_LBUTTON>),
    fn<0>("rbutton_down?", fixed_down<VK_RBUTTON>),
    fn<0>("rbutton_up?", fixed_up<VK_RBUTTON>),
    fn<0>("mbutton_down?", fixed_down<VK_MBUTTON>),
    fn<0>("mbutton_up?", fixed_up<VK_MBUTTON>),
    fn<0>("xbutton1_down?", fixed_down<VK_XBUTTON1>),
    fn<0>("xbutton1_up?", fixed_up<VK_XBUTTON1>),
    fn<0>("xbutton2_down?", fixed_down<VK_XBUTTON2>),
    fn<0>("xbutton2_up?", fixed_up<VK_XBUTTON2>),
    fn<0>("shift_down?", fixed_down<VK_SHIFT>),
    fn<0>("shift_up?", fixed_up<VK_SHIFT>),
    fn<0>("control_down?", fixed_down<VK_CONTROL>),
    fn<0>("ctrl_down?", fixed_down<VK_CONTROL>),
    fn<0>("control_up?", fixed_up<VK_CONTROL>),
    fn<0>("ctrl_up?", fixed_up<VK_CONTROL>),
    fn<0>("menu_down?", fixed_down<VK_MENU>),
    fn<0>("alt_down?", fixed_down<VK_MENU>),
    fn<0>("menu_up?", fixed_up<VK_MENU>),
    fn<0>("alt_up?", fixed_up<VK_MENU>),
    fn<0>("lshift_down?", fixed_down<VK_LSHIFT>),
    fn<0>("lshift_up?", fixed_up<VK_LSHIFT>),
    fn<0>("rshift_down?", fixed_down<VK_RSHIFT>),
    fn<0>("rshift_up?", fixed_up<VK_RSHIFT>),
    fn<0>("lcontrol_down?", fixed_down<VK_LCONTROL>),
    fn<0>("lctrl_down?", fixed_down<VK_LCONTROL>),
    fn<0>("lcontrol_up?", fixed_up<VK_LCONTROL>),
    fn<0>("lctrl_up?", fixed_up<VK_LCONTROL>),
    fn<0>("rcontrol_down?", fixed_down<VK_RCONTROL>),
    fn<0>("rctrl_down?", fixed_down<VK_RCONTROL>),
    fn<0>("rcontrol_up?", fixed_up<VK_RCONTROL>),
    fn<0>("rctrl_up?", fixed_up<VK_RCONTROL>),
    fn<0>("lmenu_down?", fixed_down<VK_LMENU>),
    fn<0>("lalt_down?", fixed_down<VK_LMENU>),
    fn<0>("lmenu_up?", fixed_up<VK_LMENU>),
    fn<0>("lalt_up?", fixed_up<VK_LMENU>),
    fn<0>("rmenu_down?", fixed_down<VK_RMENU>),
    fn<0>("ralt_down?", fixed_down<VK_RMENU>),
    fn<0>("rmenu_up?", fixed_up<VK_RMENU>),
    fn<0>("ralt_up?", fixed_up<VK_RMENU>),
};

}  // namespace

void define_key_state_functions(VALUE mKeyboard) { define_module_functions(mKeyboard, kFunctions); }

}  // namespace kv::keyboard
