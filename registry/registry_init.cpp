// KAVRO::Registry: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_registry(VALUE mKavro) { rb_define_module_under(mKavro, "Registry"); }

}  // namespace kv
