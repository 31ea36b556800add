// KAVRO::MIDI: defines the module and registers its functions.

#include "core/modules.hpp"

namespace kv {

void init_midi(VALUE mKavro) { rb_define_module_under(mKavro, "MIDI"); }

}  // namespace kv
