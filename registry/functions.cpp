#include "registry/functions.hpp"

#include <cstring>

#include "core/args.hpp"
#include "core/host_cache.hpp"
#include "core/protect.hpp"
#include "core/text.hpp"
#include "registry/path.hpp"
#include "registry/values.hpp"

namespace kv::registry {

namespace {

// Name and data buffers of get_keys and get_values, and the longest value
// name Windows allows (its buffer counts the terminating 0 as well).
constexpr DWORD kNameUnits = 256;
constexpr DWORD kDataBytes = 4096;
constexpr DWORD kLongestValueName = 16383;

// A converted and parsed path argument. The texts of `path` live in `holder`.
struct PathArg {
    VALUE holder = Qnil;
    Path path;
    bool valid = false;
};

// The relative flag: true when not given.
bool relative_arg(int argc, const VALUE* argv, int index) { return argc <= index || arg_flag(argv[index]); }

// Converts the path (the text argument's errors) and parses it, with the host
// key prefix in front of it when it is relative.
//
// An empty relative path is the prefix alone, the host's own key. As a key
// (get_keys, get_values) that is what it names; but its last component is
// no value name: it would address the host's key as a value of its parent,
// and a delete would take the whole key. So for a value it is invalid.
void path_arg(VALUE value, bool relative, bool value_name, PathArg* out) {
    WideText text = text_arg(value);
    if (relative && value_name && text.length == 0) {
        out->valid = false;
        return;
    }
    WCHAR prefix[kPrefixCapacity];
    const std::size_t prefix_length = relative ? host_key_prefix(host.major_version, prefix) : 0;
    const std::size_t length = prefix_length + text.length;
    WCHAR* buffer = scratch_units(length + 1, &out->holder);
    std::memcpy(buffer, prefix, prefix_length * sizeof(WCHAR));
    std::memcpy(buffer + prefix_length, text.ptr, text.length * sizeof(WCHAR));
    buffer[length] = 0;
    RB_GC_GUARD(text.holder);
    out->valid = parse_path(buffer, length, value_name, &out->path);
}

// Runs fill(key) protected while the key is open, closes the key, and then
// lets an exception that fill raised go on.
template <class Fill>
void with_open_key(HKEY key, Fill fill) {
    const Protected done = protect([&] {
        fill(key);
        return Qnil;
    });
    RegCloseKey(key);
    if (!done.ok()) rb_exc_raise(done.error);
}

// The data of a value: its bytes in a hidden String (their count in *size)
// and its type, or Qnil. A name that is no value may be a subkey: then its
// default value, read as text.
VALUE read_data(HKEY key, const WCHAR* name, DWORD* type, DWORD* size) {
    VALUE holder = Qnil;
    DWORD needed = 0;
    if (RegQueryValueExW(key, name, nullptr, type, nullptr, &needed) == ERROR_SUCCESS) {
        BYTE* data = scratch_bytes(needed, &holder);
        *size = needed;
        return RegQueryValueExW(key, name, nullptr, type, data, size) == ERROR_SUCCESS ? holder : Qnil;
    }
    LONG text_bytes = 0;
    if (RegQueryValueW(key, name, nullptr, &text_bytes) != ERROR_SUCCESS || text_bytes < 0) return Qnil;
    WCHAR* text = reinterpret_cast<WCHAR*>(scratch_bytes(static_cast<std::size_t>(text_bytes), &holder));
    if (RegQueryValueW(key, name, text, &text_bytes) != ERROR_SUCCESS) return Qnil;
    *type = REG_SZ;
    *size = static_cast<DWORD>(text_bytes);
    return holder;
}

void list_subkeys(HKEY key, VALUE names) {
    WCHAR name[kNameUnits];
    for (DWORD index = 0;; ++index) {
        const LSTATUS status = RegEnumKeyW(key, index, name, kNameUnits);
        if (status == ERROR_MORE_DATA) continue;  // longer than any key name Windows allows
        if (status != ERROR_SUCCESS) break;       // the end, or a key deleted meanwhile
        std::size_t length = 0;
        while (name[length]) ++length;
        if (length) rb_ary_push(names, counted_text(name, length));  // a key always has a name
    }
}

void list_values(HKEY key, VALUE values) {
    // The buffers grow when an entry does not fit, to the size Windows
    // reports for the data and to the longest name it allows.
    alignas(8) BYTE first_data[kDataBytes];
    WCHAR first_name[kNameUnits];
    BYTE* data = first_data;
    WCHAR* name = first_name;
    DWORD data_capacity = kDataBytes, name_capacity = kNameUnits;
    VALUE data_holder = Qnil, name_holder = Qnil;
    for (DWORD index = 0;; ++index) {
        DWORD name_units, data_size, type;
        LSTATUS status;
        for (int attempt = 0;; ++attempt) {
            name_units = name_capacity;
            data_size = data_capacity;
            status = RegEnumValueW(key, index, name, &name_units, nullptr, &type, data, &data_size);
            if (status != ERROR_MORE_DATA || attempt == 3) break;
            bool grew = false;
            if (name_capacity <= kLongestValueName) {
                name_capacity = kLongestValueName + 1;
                name = scratch_units(name_capacity, &name_holder);
                grew = true;
            }
            if (data_size > data_capacity) {
                data_capacity = data_size;
                data = scratch_bytes(data_capacity, &data_holder);
                grew = true;
            }
            if (!grew) break;
        }
        if (status == ERROR_MORE_DATA) continue;  // it kept growing: left out
        if (status != ERROR_SUCCESS) break;       // the end, or a key deleted meanwhile
        const VALUE value = value_from_data(type, data, data_size, Reader::Listing);
        if (value == Qundef) continue;
        VALUE value_name = counted_text(name, name_units);
        if (!NIL_P(value_name)) rb_obj_freeze(value_name);  // a frozen key goes into the Hash as it is
        rb_hash_aset(values, value_name, value);
    }
    RB_GC_GUARD(data_holder);
    RB_GC_GUARD(name_holder);
}

}  // namespace

VALUE read(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    PathArg p;
    path_arg(argv[0], relative_arg(argc, argv, 1), true, &p);
    if (!p.valid) return Qnil;
    HKEY key;
    if (RegOpenKeyW(p.path.root, p.path.subkey, &key) != ERROR_SUCCESS) return Qnil;
    DWORD type = REG_NONE, size = 0;
    VALUE data = Qnil;
    with_open_key(key, [&](HKEY k) { data = read_data(k, p.path.value, &type, &size); });
    RB_GC_GUARD(p.holder);
    if (NIL_P(data)) return Qnil;
    const VALUE value =
        value_from_data(type, reinterpret_cast<const BYTE*>(RSTRING_PTR(data)), size, Reader::Read);
    RB_GC_GUARD(data);
    return value;
}

VALUE write(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 3);
    PathArg p;
    path_arg(argv[0], relative_arg(argc, argv, 2), true, &p);
    if (!p.valid) return Qnil;
    // The value first: one that cannot be stored raises before anything is created.
    Stored stored;
    stored_from_value(argv[1], &stored);
    HKEY key;
    if (RegCreateKeyW(p.path.root, p.path.subkey, &key) != ERROR_SUCCESS) return Qnil;
    const LSTATUS status = RegSetValueExW(key, p.path.value, 0, stored.type, stored.bytes(), stored.size);
    RegCloseKey(key);
    RB_GC_GUARD(p.holder);
    RB_GC_GUARD(stored.holder);
    return status == ERROR_SUCCESS ? Qtrue : Qfalse;
}

VALUE remove(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    PathArg p;
    path_arg(argv[0], relative_arg(argc, argv, 1), true, &p);
    if (!p.valid) return Qnil;
    HKEY key;
    if (RegOpenKeyW(p.path.root, p.path.subkey, &key) != ERROR_SUCCESS) return Qnil;
    const bool deleted = RegDeleteValueW(key, p.path.value) == ERROR_SUCCESS ||
                         RegDeleteKeyW(key, p.path.value) == ERROR_SUCCESS;
    RegCloseKey(key);
    RB_GC_GUARD(p.holder);
    return deleted ? Qtrue : Qfalse;
}

VALUE get_keys(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    PathArg p;
    path_arg(argv[0], relative_arg(argc, argv, 1), false, &p);
    if (!p.valid) return Qnil;
    VALUE names = rb_ary_new();
    HKEY key;
    if (RegOpenKeyW(p.path.root, p.path.subkey, &key) == ERROR_SUCCESS)
        with_open_key(key, [names](HKEY k) { list_subkeys(k, names); });
    RB_GC_GUARD(p.holder);
    return names;
}

VALUE get_values(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    PathArg p;
    path_arg(argv[0], relative_arg(argc, argv, 1), false, &p);
    if (!p.valid) return Qnil;
    VALUE values = rb_hash_new();
    HKEY key;
    if (RegOpenKeyW(p.path.root, p.path.subkey, &key) == ERROR_SUCCESS)
        with_open_key(key, [values](HKEY k) { list_values(k, values); });
    RB_GC_GUARD(p.holder);
    return values;
}

}  // namespace kv::registry
