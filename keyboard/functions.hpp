// KAVRO::Keyboard's functions, by topic; keyboard_init.cpp registers them.
#pragma once

#include "core/ruby.hpp"

namespace kv::keyboard {

void define_key_state_functions(VALUE mKeyboard);  // key_state.cpp: keys down, up, toggled
void define_key_name_functions(VALUE mKeyboard);   // key_names.cpp: codes and names
void define_input_functions(VALUE mKeyboard);      // input.cpp: synthetic input

}  // namespace kv::keyboard
