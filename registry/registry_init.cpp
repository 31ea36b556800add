// KAVRO::Registry: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_registry(VALUE mKavro) { rb_define_module_under(mKavro, "Registry"); }

}  // namespace kv
