// KAVRO::DLL: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_dll(VALUE mKavro) { rb_define_module_under(mKavro, "DLL"); }

}  // namespace kv
