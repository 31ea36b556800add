// The extension's entry: the whole load, in order. Ruby calls
// Init_<file name>, so the library exports the entry under every name it is
// shipped as; each forwards to one function.

#include "core/export.hpp"
#include "core/host_cache.hpp"
#include "core/kavro_functions.hpp"
#include "core/modules.hpp"

namespace kv {
namespace {

void entry() {
    VALUE mKavro = rb_define_module("KAVRO");
    fill_host_cache();  // a missing host class raises NameError out of the require

    // 1. The functions of KAVRO itself.
    define_inspection_functions(mKavro);
    define_numeric_functions(mKavro);
    define_entity_lookup_functions(mKavro);
    // 2-4. Pure computation over the host's values.
    init_geometry(mKavro);
    init_group(mKavro);
    init_multi_line_text(mKavro);
    // 5-15. The rest, in name order.
    init_cursor(mKavro);
    init_dll(mKavro);
    init_keyboard(mKavro);
    init_menu(mKavro);
    init_midi(mKavro);
    init_registry(mKavro);
    init_screen(mKavro);
    init_sketchup(mKavro);
    init_system(mKavro);
    init_timer(mKavro);
    init_window(mKavro);
}

}  // namespace
}  // namespace kv

KV_EXPORT void Init_kavrolib20_win32() { kv::entry(); }
KV_EXPORT void Init_kavrolib20_win64() { kv::entry(); }
KV_EXPORT void Init_kavrolib22_win64() { kv::entry(); }
KV_EXPORT void Init_kavrolib25_win64() { kv::entry(); }
KV_EXPORT void Init_kavrolib27_win64() { kv::entry(); }
#if !KAVRO_REDUCED
KV_EXPORT void Init_kavrolib32_win64() { kv::entry(); }
#endif
