// KAVRO::Keyboard: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_keyboard(VALUE mKavro) { rb_define_module_under(mKavro, "Keyboard"); }

}  // namespace kv
