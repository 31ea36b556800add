// A bench-only Ruby extension: the floor of KAVRO::Registry.get_values and
// get_keys, that is the same Win32 calls made from C++ and the same Ruby
// values made from their results, with nothing else around them.
//
//   KavroRegistryBench.enum_values(subkey) -> Hash of value name => value
//   KavroRegistryBench.enum_keys(subkey)   -> Array of the subkey names
//
// The subkey is below HKEY_CURRENT_USER (ASCII). Each call opens the key,
// calls RegEnumValueW (which reads each value's data, with buffers of the
// sizes get_values starts with) or RegEnumKeyW for every index, and closes
// it. Names and texts become UTF-8 Strings (the name frozen, as a Hash
// keeps its String keys), REG_DWORD a signed Integer, REG_QWORD a 64-bit
// one; the other types are left out. bench/registry_bench.rb compiles it
// against the Win32 substitute; its header says how to build it for Windows.

#include "core/export.hpp"
#include "core/ruby.hpp"
#include "core/utf16.hpp"
#include "platform/win32.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr DWORD kNameUnits = 256;
constexpr DWORD kDataBytes = 4096;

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

HKEY open(VALUE subkey) {
    VALUE holder;
    const WCHAR* sub = subkey_arg(subkey, &holder);
    HKEY key;
    const LSTATUS status = RegOpenKeyW(HKEY_CURRENT_USER, sub, &key);
    RB_GC_GUARD(holder);
    if (status != ERROR_SUCCESS) rb_raise(rb_eArgError, "no such key");
    return key;
}

// Sized first, then filled in place.
VALUE utf8_string(const WCHAR* units, std::size_t count) {
    VALUE s = rb_utf8_str_new(nullptr, static_cast<long>(kv::utf8_size_of_utf16(units, count)));
    kv::utf16_to_utf8(units, count, RSTRING_PTR(s));
    return s;
}

// The texts of a REG_SZ without the terminating 0.
VALUE text(const BYTE* data, DWORD size) {
    const WCHAR* units = reinterpret_cast<const WCHAR*>(data);
    std::size_t n = size / sizeof(WCHAR);
    if (n > 0 && units[n - 1] == 0) --n;
    return utf8_string(units, n);
}

// Everything below runs with the key open: nothing here raises but the
// allocations, which the bench's sizes do not make fail.
VALUE enum_values(VALUE, VALUE subkey) {
    HKEY key = open(subkey);
    VALUE values = rb_hash_new();
    alignas(8) BYTE data[kDataBytes];
    WCHAR name[kNameUnits];
    for (DWORD i = 0;; ++i) {
        DWORD name_units = kNameUnits, size = kDataBytes, type = 0;
        const LSTATUS status = RegEnumValueW(key, i, name, &name_units, nullptr, &type, data, &size);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        VALUE value;
        if (type == REG_SZ) {
            value = text(data, size);
        } else if (type == REG_DWORD) {
            std::int32_t bits;
            std::memcpy(&bits, data, sizeof bits);
            value = INT2NUM(bits);
        } else if (type == REG_QWORD) {
            std::int64_t bits;
            std::memcpy(&bits, data, sizeof bits);
            value = LL2NUM(bits);
        } else {
            continue;
        }
        rb_hash_aset(values, rb_obj_freeze(utf8_string(name, name_units)), value);
    }
    RegCloseKey(key);
    return values;
}

VALUE enum_keys(VALUE, VALUE subkey) {
    HKEY key = open(subkey);
    VALUE names = rb_ary_new();
    WCHAR name[kNameUnits];
    for (DWORD i = 0;; ++i) {
        const LSTATUS status = RegEnumKeyW(key, i, name, kNameUnits);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS) rb_ary_push(names, utf8_string(name, kv::utf16_length(name)));
    }
    RegCloseKey(key);
    return names;
}

}  // namespace

KV_EXPORT void Init_kavro_registry_bench() {
    VALUE m = rb_define_module("KavroRegistryBench");
    rb_define_module_function(m, "enum_values", enum_values, 1);
    rb_define_module_function(m, "enum_keys", enum_keys, 1);
}
