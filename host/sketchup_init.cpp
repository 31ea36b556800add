// KAVRO::Sketchup: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_sketchup(VALUE mKavro) { rb_define_module_under(mKavro, "Sketchup"); }

}  // namespace kv
