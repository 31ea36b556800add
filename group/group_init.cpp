// KAVRO::Group: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_group(VALUE mKavro) { rb_define_module_under(mKavro, "Group"); }

}  // namespace kv
