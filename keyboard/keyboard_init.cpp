// KAVRO::Keyboard: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_keyboard(VALUE mKavro) { rb_define_module_under(mKavro, "Keyboard"); }

}  // namespace kv
