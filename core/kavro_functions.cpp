// The functions of KAVRO itself.

#include "core/host_cache.hpp"
#include "core/modules.hpp"

namespace kv {

// The top-level functions, registered by the files that define them.
void define_inspection_functions(VALUE mKavro);     // inspect_element 1, validate_type -1
void define_numeric_functions(VALUE mKavro);        // clamp_real 3 ... round -1, is_bool? 1, is_boolean? 1
void define_entity_lookup_functions(VALUE mKavro);  // get_entity_by_id 1, get_top_entity_by_id 1

void init_kavro_functions(VALUE mKavro) {
    fill_host_cache();
    define_inspection_functions(mKavro);
    define_numeric_functions(mKavro);
    define_entity_lookup_functions(mKavro);
    init_geometry(mKavro);
    init_group(mKavro);
    init_multi_line_text(mKavro);
}

}  // namespace kv
