// KAVRO::Keyboard: keys and mouse buttons down, up or toggled, key names and
// virtual-key codes, and synthetic mouse, keyboard and hardware input.

#include "core/modules.hpp"
#include "keyboard/functions.hpp"

namespace kv {

void init_keyboard(VALUE mKavro) {
    VALUE mKeyboard = rb_define_module_under(mKavro, "Keyboard");
    keyboard::define_key_state_functions(mKeyboard);
    keyboard::define_key_name_functions(mKeyboard);
    keyboard::define_input_functions(mKeyboard);
}

}  // namespace kv
