// KAVRO::Cursor: defines the module (it has no functions yet).

#include "core/modules.hpp"

namespace kv {

void init_cursor(VALUE mKavro) { rb_define_module_under(mKavro, "Cursor"); }

}  // namespace kv
