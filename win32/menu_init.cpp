// KAVRO::Menu: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_menu(VALUE mKavro) { rb_define_module_under(mKavro, "Menu"); }

}  // namespace kv
