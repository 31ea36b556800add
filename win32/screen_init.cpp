// KAVRO::Screen: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_screen(VALUE mKavro) { rb_define_module_under(mKavro, "Screen"); }

}  // namespace kv
