// KAVRO::Sketchup: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_sketchup(VALUE mKavro) { rb_define_module_under(mKavro, "Sketchup"); }

}  // namespace kv
