// KAVRO::Geometry: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_geometry(VALUE mKavro) { rb_define_module_under(mKavro, "Geometry"); }

}  // namespace kv
