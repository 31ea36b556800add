// KAVRO::DLL: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_dll(VALUE mKavro) { rb_define_module_under(mKavro, "DLL"); }

}  // namespace kv
