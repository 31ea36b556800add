// A bench-only Ruby extension: the raw enumeration of a registry key from
// C++, the work KAVRO::Registry.get_values and get_keys cannot do without.
//
//   KavroRegistryBench.enum_values(subkey) -> number of values
//   KavroRegistryBench.enum_keys(subkey)   -> number of subkeys
//
// The subkey is below HKEY_CURRENT_USER (ASCII). Each call opens the key,
// calls RegEnumValueW (which reads each value's data, with buffers of the
// sizes get_values starts with) or RegEnumKeyW for every index, and closes it.
// bench/registry_bench.rb compiles it against the Win32 substitute; its
// header says how to build it for Windows.

#include "core/export.hpp"
#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace {

// The subkey as UTF-16 in a Ruby String kept alive by the caller.
const WCHAR* subkey_arg(VALUE text, VALUE* holder) {
    StringValue(text);
    const long n = RSTRING_LEN(text);
    *holder = rb_str_new(nullptr, (n + 1) * static_cast<long>(sizeof(WCHAR)));
    WCHAR* units = reinterpret_cast<WCHAR*>(RSTRING_PTR(*holder));
    for (long i = 0; i < n; ++i)
        units[i] = static_cast<WCHAR>(static_cast<unsigned char>(RSTRING_PTR(text)[i]));
    units[n] = 0;
    return units;
}

VALUE enum_values(VALUE, VALUE subkey) {
    VALUE holder;
    const WCHAR* sub = subkey_arg(subkey, &holder);
    HKEY key;
    if (RegOpenKeyW(HKEY_CURRENT_USER, sub, &key) != ERROR_SUCCESS) rb_raise(rb_eArgError, "no such key");
    alignas(8) BYTE data[4096];
    WCHAR name[256];
    DWORD count = 0;
    for (DWORD i = 0;; ++i) {
        DWORD name_units = 256, size = sizeof data, type = 0;
        const LSTATUS status = RegEnumValueW(key, i, name, &name_units, nullptr, &type, data, &size);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS) ++count;
    }
    RegCloseKey(key);
    RB_GC_GUARD(holder);
    return UINT2NUM(count);
}

VALUE enum_keys(VALUE, VALUE subkey) {
    VALUE holder;
    const WCHAR* sub = subkey_arg(subkey, &holder);
    HKEY key;
    if (RegOpenKeyW(HKEY_CURRENT_USER, sub, &key) != ERROR_SUCCESS) rb_raise(rb_eArgError, "no such key");
    WCHAR name[256];
    DWORD count = 0;
    for (DWORD i = 0;; ++i) {
        const LSTATUS status = RegEnumKeyW(key, i, name, 256);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS) ++count;
    }
    RegCloseKey(key);
    RB_GC_GUARD(holder);
    return UINT2NUM(count);
}

}  // namespace

KV_EXPORT void Init_kavro_registry_bench() {
    VALUE m = rb_define_module("KavroRegistryBench");
    rb_define_module_function(m, "enum_values", enum_values, 1);
    rb_define_module_function(m, "enum_keys", enum_keys, 1);
}
