// KAVRO::Menu: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_menu(VALUE mKavro) { rb_define_module_under(mKavro, "Menu"); }

}  // namespace kv
