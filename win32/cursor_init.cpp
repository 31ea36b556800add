// KAVRO::Cursor: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_cursor(VALUE mKavro) { rb_define_module_under(mKavro, "Cursor"); }

}  // namespace kv
