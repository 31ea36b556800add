// The functions of KAVRO itself.

#include "core/host_cache.hpp"
#include "core/modules.hpp"

namespace kv {

void init_kavro_functions(VALUE mKavro) {
    fill_host_cache();
    init_geometry(mKavro);
    init_group(mKavro);
    init_multi_line_text(mKavro);
}

}  // namespace kv
