// KAVRO::Timer: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_timer(VALUE mKavro) { rb_define_module_under(mKavro, "Timer"); }

}  // namespace kv
