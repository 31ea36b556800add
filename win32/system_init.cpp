// KAVRO::System: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_system(VALUE mKavro) { rb_define_module_under(mKavro, "System"); }

}  // namespace kv
