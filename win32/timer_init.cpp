// KAVRO::Timer: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_timer(VALUE mKavro) { rb_define_module_under(mKavro, "Timer"); }

}  // namespace kv
