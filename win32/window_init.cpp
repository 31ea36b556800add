// KAVRO::Window: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_window(VALUE mKavro) { rb_define_module_under(mKavro, "Window"); }

}  // namespace kv
