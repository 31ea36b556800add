// KAVRO::Screen: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_screen(VALUE mKavro) { rb_define_module_under(mKavro, "Screen"); }

}  // namespace kv
