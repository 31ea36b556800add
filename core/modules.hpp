// The module initialisers. Each defines its module (or class) under KAVRO and
// registers its functions; core/entry.cpp runs them in their fixed order.
#pragma once

#include "core/ruby.hpp"

namespace kv {

void init_geometry(VALUE mKavro);
void init_group(VALUE mKavro);
void init_multi_line_text(VALUE mKavro);
void init_cursor(VALUE mKavro);
void init_dll(VALUE mKavro);
void init_keyboard(VALUE mKavro);
void init_menu(VALUE mKavro);
void init_midi(VALUE mKavro);
void init_registry(VALUE mKavro);
void init_screen(VALUE mKavro);
void init_sketchup(VALUE mKavro);  // host discovery and the integration start-up run first
void init_system(VALUE mKavro);
void init_timer(VALUE mKavro);
void init_window(VALUE mKavro);

}  // namespace kv
