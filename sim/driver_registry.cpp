// KavroSim: registry keys and values, seeded and read through the same Win32
// calls on the substitute and on real Win32, to set up and check what the
// extension reads and writes.
//
//   registry_write(path, name, type, bytes)   stores a value (name nil: the
//                                             default value; bytes nil: no data)
//   registry_create_key(path)                 creates the key and its missing levels
//   registry_read(path, name) -> [type, bytes] or nil
//   registry_keys(path)       -> [subkey names] in enumeration order, or nil
//   registry_values(path)     -> [[name, type, bytes], ...] in enumeration
//                                order (the default value's name is ""), or nil
//   registry_delete_tree(path) -> true, or false when there is no such key
//   registry_open_keys        -> how many key handles are open (substitute only)
//
// A path is a root key's name (HKEY_CURRENT_USER, ... in any case) and the
// subkey path below it, with "\" or "/" separators. Bytes are binary
// Strings. A failing write, creation or deletion raises RuntimeError with
// the Win32 error code. The REG_ type numbers are constants of KavroSim.
#include "core/define.hpp"
#include "driver.hpp"
#include "registry_control.hpp"

#include <utility>

namespace kv::sim {
namespace {

struct Root {
    const char* name;
    HKEY key;
};

HKEY root_named(const WCHAR* text, std::size_t length) {
    static const Root roots[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", HKEY_USERS},
        {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {"HKEY_CURRENT_USER_LOCAL_SETTINGS", HKEY_CURRENT_USER_LOCAL_SETTINGS},
    };
    for (const Root& r : roots) {
        std::size_t k = 0;
        while (k < length && r.name[k]) {
            WCHAR c = text[k];
            if (c >= 'a' && c <= 'z') c = static_cast<WCHAR>(c - 'a' + 'A');
            if (c != static_cast<WCHAR>(r.name[k])) break;
            ++k;
        }
        if (k == length && !r.name[k]) return r.key;
    }
    return nullptr;
}

// ---- Phase 1: arguments (may raise)

struct KeyPath {
    HKEY root = nullptr;
    const WCHAR* subkey = nullptr;  // "" for the root itself
    VALUE holder = Qnil;            // holds the subkey text
};

KeyPath key_path_arg(VALUE path) {
    WideText text = wide_arg(path);
    WCHAR* units = const_cast<WCHAR*>(text.ptr);  // our own copy
    std::size_t first = 0;
    while (first < text.length && units[first] != '\\' && units[first] != '/') ++first;
    KeyPath out;
    out.root = root_named(units, first);
    if (!out.root)
        rb_raise(rb_eArgError,
                 "a registry path begins with the name of a root key, such as HKEY_CURRENT_USER");
    for (std::size_t i = first; i < text.length; ++i)
        if (units[i] == '/') units[i] = '\\';
    out.subkey = units + (first < text.length ? first + 1 : first);
    out.holder = text.holder;
    return out;
}

// A value name: nil for the default value.
const WCHAR* value_name_arg(VALUE name, VALUE* holder) {
    if (NIL_P(name)) return nullptr;
    WideText text = wide_arg(name);
    *holder = text.holder;
    return text.ptr;
}

[[noreturn]] void raise_status(const char* call, LSTATUS status) {
    rb_raise(rb_eRuntimeError, "%s failed with error %ld", call, static_cast<long>(status));
}

// Runs fn() (which makes Ruby values) protected while key is open, closes
// the key, then lets an exception go on.
template <class Fn>
VALUE with_open_key(HKEY key, Fn fn) {
    int state = 0;
    VALUE result = rb_protect([](VALUE work) { return (*reinterpret_cast<Fn*>(work))(); },
                              reinterpret_cast<VALUE>(&fn), &state);
    RegCloseKey(key);
    if (state) rb_jump_tag(state);
    return result;
}

// ---- Phase 2: Win32 work

LSTATUS delete_tree(HKEY parent, const WCHAR* sub) {
    HKEY key;
    LSTATUS status = RegOpenKeyW(parent, sub, &key);
    if (status != ERROR_SUCCESS) return status;
    WCHAR name[1024];
    while (RegEnumKeyW(key, 0, name, 1024) == ERROR_SUCCESS)
        if ((status = delete_tree(key, name)) != ERROR_SUCCESS) break;
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? RegDeleteKeyW(parent, sub) : status;
}

VALUE registry_write(VALUE, VALUE path, VALUE name, VALUE type, VALUE bytes) {
    KeyPath key_path = key_path_arg(path);
    VALUE name_holder = Qnil;
    const WCHAR* value_name = value_name_arg(name, &name_holder);
    const DWORD value_type = u32_arg(type);
    if (!NIL_P(bytes)) StringValue(bytes);
    const BYTE* data = NIL_P(bytes) ? nullptr : reinterpret_cast<const BYTE*>(RSTRING_PTR(bytes));
    const DWORD size = NIL_P(bytes) ? 0 : static_cast<DWORD>(RSTRING_LEN(bytes));

    HKEY key;
    LSTATUS status = RegCreateKeyW(key_path.root, key_path.subkey, &key);
    if (status != ERROR_SUCCESS) raise_status("RegCreateKeyW", status);
    status = RegSetValueExW(key, value_name, 0, value_type, data, size);
    RegCloseKey(key);
    RB_GC_GUARD(key_path.holder);
    RB_GC_GUARD(name_holder);
    RB_GC_GUARD(bytes);
    if (status != ERROR_SUCCESS) raise_status("RegSetValueExW", status);
    return Qtrue;
}

VALUE registry_create_key(VALUE, VALUE path) {
    KeyPath key_path = key_path_arg(path);
    HKEY key;
    const LSTATUS status = RegCreateKeyW(key_path.root, key_path.subkey, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    RB_GC_GUARD(key_path.holder);
    if (status != ERROR_SUCCESS) raise_status("RegCreateKeyW", status);
    return Qtrue;
}

VALUE registry_read(VALUE, VALUE path, VALUE name) {
    KeyPath key_path = key_path_arg(path);
    VALUE name_holder = Qnil;
    const WCHAR* value_name = value_name_arg(name, &name_holder);
    HKEY key;
    if (RegOpenKeyW(key_path.root, key_path.subkey, &key) != ERROR_SUCCESS) return Qnil;
    VALUE result = with_open_key(key, [&]() -> VALUE {
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(key, value_name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return Qnil;
        VALUE bytes = rb_str_new(nullptr, size);
        if (RegQueryValueExW(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(RSTRING_PTR(bytes)),
                             &size) != ERROR_SUCCESS)
            return Qnil;
        rb_str_set_len(bytes, size);
        return rb_ary_new_from_args(2, UINT2NUM(type), bytes);
    });
    RB_GC_GUARD(key_path.holder);
    RB_GC_GUARD(name_holder);
    return result;
}

VALUE registry_keys(VALUE, VALUE path) {
    KeyPath key_path = key_path_arg(path);
    HKEY key;
    if (RegOpenKeyW(key_path.root, key_path.subkey, &key) != ERROR_SUCCESS) return Qnil;
    VALUE result = with_open_key(key, [&]() -> VALUE {
        VALUE names = rb_ary_new();
        WCHAR name[1024];
        for (DWORD i = 0; RegEnumKeyW(key, i, name, 1024) == ERROR_SUCCESS; ++i)
            rb_ary_push(names, string_value(name, lstrlenW(name)));
        return names;
    });
    RB_GC_GUARD(key_path.holder);
    return result;
}

VALUE registry_values(VALUE, VALUE path) {
    KeyPath key_path = key_path_arg(path);
    HKEY key;
    if (RegOpenKeyW(key_path.root, key_path.subkey, &key) != ERROR_SUCCESS) return Qnil;
    VALUE result = with_open_key(key, [&]() -> VALUE {
        VALUE values = rb_ary_new();
        VALUE name_buffer = rb_str_new(nullptr, 16384 * sizeof(WCHAR));  // the longest value name and its 0
        WCHAR* name = reinterpret_cast<WCHAR*>(RSTRING_PTR(name_buffer));
        for (DWORD i = 0;; ++i) {
            DWORD units = 16384, type = 0, size = 0;
            if (RegEnumValueW(key, i, name, &units, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
            VALUE bytes = rb_str_new(nullptr, size);
            units = 16384;
            if (RegEnumValueW(key, i, name, &units, nullptr, &type,
                              reinterpret_cast<BYTE*>(RSTRING_PTR(bytes)), &size) != ERROR_SUCCESS)
                break;
            rb_str_set_len(bytes, size);
            rb_ary_push(values, rb_ary_new_from_args(3, string_value(name, static_cast<int>(units)),
                                                     UINT2NUM(type), bytes));
        }
        RB_GC_GUARD(name_buffer);
        return values;
    });
    RB_GC_GUARD(key_path.holder);
    return result;
}

VALUE registry_delete_tree(VALUE, VALUE path) {
    KeyPath key_path = key_path_arg(path);
    if (!key_path.subkey[0]) rb_raise(rb_eArgError, "a root key cannot be deleted");
    const LSTATUS status = delete_tree(key_path.root, key_path.subkey);
    RB_GC_GUARD(key_path.holder);
    if (status == ERROR_FILE_NOT_FOUND) return Qfalse;
    if (status != ERROR_SUCCESS) raise_status("RegDeleteKeyW", status);
    return Qtrue;
}

// The substitute's count of open key handles (NotImplementedError on real
// Win32), to check that what opens keys closes them.
VALUE registry_open_keys(VALUE) {
    if (!registry_keys_countable())
        rb_raise(rb_eNotImpError, "real Win32 keeps no count of open registry keys a test could read");
    return UINT2NUM(kv::sim::registry_open_keys());
}

const Function kFunctions[] = {
    // Seeding.
    fn<4>("registry_write", registry_write),
    fn<1>("registry_create_key", registry_create_key),
    // Reading back.
    fn<2>("registry_read", registry_read),
    fn<1>("registry_keys", registry_keys),
    fn<1>("registry_values", registry_values),
    // Clearing up.
    fn<1>("registry_delete_tree", registry_delete_tree),
    fn<0>("registry_open_keys", registry_open_keys),
};

}  // namespace

void define_registry(VALUE module) {
    define_module_functions(module, kFunctions);
    const std::pair<const char*, DWORD> types[] = {
        {"REG_NONE", REG_NONE},         {"REG_SZ", REG_SZ},       {"REG_EXPAND_SZ", REG_EXPAND_SZ},
        {"REG_BINARY", REG_BINARY},     {"REG_DWORD", REG_DWORD}, {"REG_LINK", REG_LINK},
        {"REG_MULTI_SZ", REG_MULTI_SZ}, {"REG_QWORD", REG_QWORD},
    };
    for (const auto& t : types) rb_define_const(module, t.first, UINT2NUM(t.second));
}

}  // namespace kv::sim
