// The extension's entry. Ruby calls Init_<file name>, so the library exports
// the entry under every name it is shipped as; each forwards to one function.

#include "core/modules.hpp"

#if defined(_WIN32)
#define KV_EXPORT extern "C" __declspec(dllexport)
#else
#define KV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace kv {
namespace {

void entry() {
    VALUE mKavro = rb_define_module("KAVRO");
    init_kavro_functions(mKavro);  // runs the geometry, group and text initialisers itself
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
