// KAVRO::Window: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_window(VALUE mKavro) { rb_define_module_under(mKavro, "Window"); }

}  // namespace kv
