// KAVRO::DLL: libraries a plug-in loads into the host process and frees.
//
// Each handle load_library gave is counted here, and free_library frees
// only what was loaded that way and not yet freed. A handle that was never
// loaded, or already freed as often as it was loaded, answers false without
// reaching FreeLibrary: the module at that address may since be another
// one, which the call would unload from under its users.
#include <algorithm>
#include <new>
#include <unordered_map>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/handles.hpp"
#include "core/modules.hpp"
#include "core/text.hpp"
#include "platform/win32.hpp"

namespace kv {
namespace {

std::unordered_map<HMODULE, unsigned> g_loads;

VALUE load_library(VALUE, VALUE path) {
    WideText text = text_arg(path);
    // Paths may use "/" for the backslash. The units are this call's own copy.
    auto* units = const_cast<WCHAR*>(text.ptr);
    std::replace(units, units + text.length, static_cast<WCHAR>('/'), static_cast<WCHAR>('\\'));
    HMODULE module = LoadLibraryW(units);
    RB_GC_GUARD(text.holder);
    if (!module) return Qnil;
    bool counted = false;
    try {
        ++g_loads[module];
        counted = true;
    } catch (const std::bad_alloc&) {
    }
    if (!counted) {
        FreeLibrary(module);
        rb_raise(rb_eNoMemError, "failed to allocate memory");
    }
    return handle_result(module);
}

VALUE free_library(VALUE, VALUE handle) {
    auto* module = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(unsigned_arg(handle)));
    auto it = g_loads.find(module);
    if (it == g_loads.end()) return Qfalse;
    if (FreeLibrary(module) != 1) return Qfalse;
    if (--it->second == 0) g_loads.erase(it);
    return Qtrue;
}

const Function kFunctions[] = {
    fn<1>("load_library", load_library),
    fn<1>("free_library", free_library),
};

}  // namespace

void init_dll(VALUE mKavro) {
    VALUE mDLL = rb_define_module_under(mKavro, "DLL");
    define_module_functions(mDLL, kFunctions);
}

}  // namespace kv
