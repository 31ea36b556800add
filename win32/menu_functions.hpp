// KAVRO::Menu's functions; menu_init.cpp registers them.
#pragma once

#include "core/ruby.hpp"

namespace kv::menu {

void define_item_functions(VALUE mMenu);  // menu_items.cpp

}  // namespace kv::menu
