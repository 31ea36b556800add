// The functions of KAVRO itself, registered by the files that define them.
#pragma once

#include "core/ruby.hpp"

namespace kv {

void define_inspection_functions(VALUE mKavro);     // inspect_element, validate_type
void define_numeric_functions(VALUE mKavro);        // clamp_real ... round, is_bool?, is_boolean?
void define_entity_lookup_functions(VALUE mKavro);  // get_entity_by_id, get_top_entity_by_id

}  // namespace kv
