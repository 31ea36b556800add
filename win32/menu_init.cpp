// KAVRO::Menu: the items of any Win32 menu (typically the host's menu bar):
// count and identify them, read and set their texts, test their states,
// descend into submenus, list every command of a menu tree by its path, and
// close an open menu. Every function is a module function and keeps no state.

#include "core/modules.hpp"
#include "win32/menu_functions.hpp"

namespace kv {

void init_menu(VALUE mKavro) {
    VALUE mMenu = rb_define_module_under(mKavro, "Menu");
    menu::define_item_functions(mMenu);
}

}  // namespace kv
