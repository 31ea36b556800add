// KAVRO::System: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_system(VALUE mKavro) { rb_define_module_under(mKavro, "System"); }

}  // namespace kv
