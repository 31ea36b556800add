// The registry and ExpandEnvironmentStringsW.
//
// Each predefined root holds a tree of keys. A key is found by its name
// folded to one case; it keeps the name it was created with. Its subkeys are
// enumerated in folded-name order: the sorted list is kept with the key and
// rebuilt only after a subkey was added or removed, so enumerating a key
// costs one sort however many indexes are asked for. Its values are kept in
// creation order, with an index by folded name.
//
// An open handle holds its key alive: a key deleted while handles to it are
// open stays with them, marked deleted, and every use of such a handle
// answers ERROR_KEY_DELETED. Handle values are never reused, so a handle
// closed twice answers ERROR_INVALID_HANDLE.
//
// The entry points are C functions called from code that does not expect
// C++ exceptions: each answers ERROR_NOT_ENOUGH_MEMORY when memory runs out.
#include "state.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

extern char** environ;

using namespace kv::sub;

namespace {

// The longest value name Win32 accepts, in characters.
constexpr size_t kMaxValueName = 16383;

struct Value {
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::u16string name;    // as created
    std::u16string folded;  // the name in one case: identity and order
    Key* parent = nullptr;
    bool deleted = false;
    bool read_only = false;           // the performance and dynamic-data roots
    bool no_direct_children = false;  // HKEY_LOCAL_MACHINE and HKEY_USERS
    std::unordered_map<std::u16string, std::shared_ptr<Key>> subkeys;  // by folded name
    std::vector<Key*> order;  // subkeys in enumeration order, valid unless order_stale
    bool order_stale = false;
    std::vector<Value> values;                            // creation order
    std::unordered_map<std::u16string, size_t> value_at;  // folded name -> index in values

    const std::vector<Key*>& sorted() {
        if (order_stale) {
            order.clear();
            order.reserve(subkeys.size());
            for (auto& entry : subkeys) order.push_back(entry.second.get());
            std::sort(order.begin(), order.end(),
                      [](const Key* a, const Key* b) { return a->folded < b->folded; });
            order_stale = false;
        }
        return order;
    }

    Value* find_value(const std::u16string& folded_name) {
        auto it = value_at.find(folded_name);
        return it == value_at.end() ? nullptr : &values[it->second];
    }
};

struct Registry {
    std::mutex m;
    std::unordered_map<uint64_t, std::shared_ptr<Key>> roots;  // predefined handle value -> root
    std::unordered_map<uint64_t, std::shared_ptr<Key>> open;   // handle value -> key
    uint64_t next_handle = 0x02000010;                         // beyond window and menu handles
};

std::u16string folded(LPCWSTR s, size_t n) {
    std::u16string out(s, n);
    for (char16_t& c : out) c = fold_unit(c);
    return out;
}

std::u16string folded(LPCWSTR s) {
    return s ? folded(s, std::char_traits<char16_t>::length(s)) : std::u16string();
}

uint64_t handle_value(HKEY h) { return reinterpret_cast<uint64_t>(h); }

std::shared_ptr<Key> make_root(const char16_t* name, bool read_only, bool no_direct_children) {
    auto root = std::make_shared<Key>();
    root->name = name;
    root->folded = folded(name);
    root->read_only = read_only;
    root->no_direct_children = no_direct_children;
    return root;
}

void add_subkey(Key& parent, const char16_t* name) {
    auto key = std::make_shared<Key>();
    key->name = name;
    key->folded = folded(name);
    key->parent = &parent;
    parent.subkeys.emplace(key->folded, key);
    parent.order_stale = true;
}

Registry& reg() {
    static Registry* r = [] {
        auto* made = new Registry;
        auto add = [made](HKEY h, const char16_t* name, bool read_only, bool no_direct_children) -> Key& {
            std::shared_ptr<Key> root = make_root(name, read_only, no_direct_children);
            made->roots[handle_value(h)] = root;
            return *root;
        };
        add(HKEY_CLASSES_ROOT, u"HKEY_CLASSES_ROOT", false, false);
        Key& user = add(HKEY_CURRENT_USER, u"HKEY_CURRENT_USER", false, false);
        Key& machine = add(HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE", false, true);
        add(HKEY_USERS, u"HKEY_USERS", false, true);
        add(HKEY_CURRENT_CONFIG, u"HKEY_CURRENT_CONFIG", false, false);
        add(HKEY_CURRENT_USER_LOCAL_SETTINGS, u"HKEY_CURRENT_USER_LOCAL_SETTINGS", false, false);
        add(HKEY_PERFORMANCE_DATA, u"HKEY_PERFORMANCE_DATA", true, false);
        add(HKEY_PERFORMANCE_TEXT, u"HKEY_PERFORMANCE_TEXT", true, false);
        add(HKEY_PERFORMANCE_NLSTEXT, u"HKEY_PERFORMANCE_NLSTEXT", true, false);
        add(HKEY_DYN_DATA, u"HKEY_DYN_DATA", true, false);
        // Every installation has these, and no program may create them.
        add_subkey(user, u"Software");
        add_subkey(machine, u"Software");
        return made;
    }();
    return *r;
}

bool is_predefined(Registry& r, HKEY h) { return r.roots.count(handle_value(h)) != 0; }

// The key of a handle (lock held); *status tells why there is none, or that
// the key was deleted (the key is then still given).
Key* key_of(Registry& r, HKEY h, LSTATUS* status) {
    const uint64_t v = handle_value(h);
    auto root = r.roots.find(v);
    Key* key = nullptr;
    if (root != r.roots.end()) {
        key = root->second.get();
    } else {
        auto it = r.open.find(v);
        if (it != r.open.end()) key = it->second.get();
    }
    if (!key) {
        *status = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    *status = key->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
    return key;
}

// The key of a handle that is usable (not deleted), or nullptr with *status set.
Key* live_key(Registry& r, HKEY h, LSTATUS* status) {
    Key* key = key_of(r, h, status);
    return *status == ERROR_SUCCESS ? key : nullptr;
}

HKEY new_handle(Registry& r, Key* key) {
    std::shared_ptr<Key> owner;
    if (key->parent) {
        owner = key->parent->subkeys.at(key->folded);
    } else {
        for (auto& root : r.roots)
            if (root.second.get() == key) owner = root.second;
    }
    const uint64_t v = r.next_handle;
    r.open.emplace(v, std::move(owner));
    r.next_handle += 4;
    return reinterpret_cast<HKEY>(v);
}

// Splits a subkey path at its backslashes. Empty levels (doubled or trailing
// backslashes) are passed over; a path that starts with a backslash is refused.
bool split_path(LPCWSTR sub, std::vector<std::u16string>* levels) {
    if (!sub) return true;
    if (sub[0] == u'\\') return false;
    const char16_t* start = sub;
    for (const char16_t* p = sub;; ++p) {
        if (*p == u'\\' || *p == 0) {
            if (p > start) levels->emplace_back(start, static_cast<size_t>(p - start));
            if (*p == 0) break;
            start = p + 1;
        }
    }
    return true;
}

// Follows the levels below key (lock held); nullptr when one is missing.
Key* descend(Key* key, const std::vector<std::u16string>& levels) {
    for (const std::u16string& level : levels) {
        auto it = key->subkeys.find(folded(level.data(), level.size()));
        if (it == key->subkeys.end()) return nullptr;
        key = it->second.get();
    }
    return key;
}

// Copies data to a caller's buffer by Win32's rules: no buffer, only the
// size; a buffer too small, ERROR_MORE_DATA and the size.
LSTATUS give_data(const BYTE* source, size_t size, LPBYTE data, DWORD* cb) {
    LSTATUS status = ERROR_SUCCESS;
    if (data) {
        if (*cb < size)
            status = ERROR_MORE_DATA;
        else if (size)
            std::memcpy(data, source, size);
    }
    *cb = static_cast<DWORD>(size);
    return status;
}

// The value of environment variable `name`, found without regard to case.
bool environment_value(const std::u16string& name, std::u16string* value) {
    if (name.empty() || !environ) return false;
    const std::u16string wanted = folded(name.data(), name.size());
    for (char** entry = environ; *entry; ++entry) {
        const char* text = *entry;
        const char* eq = std::strchr(text, '=');
        if (!eq || eq == text) continue;
        const int name_bytes = static_cast<int>(eq - text);
        const int units = MultiByteToWideChar(CP_UTF8, 0, text, name_bytes, nullptr, 0);
        std::u16string entry_name(static_cast<size_t>(units), u'\0');
        MultiByteToWideChar(CP_UTF8, 0, text, name_bytes, reinterpret_cast<LPWSTR>(&entry_name[0]), units);
        if (folded(entry_name.data(), entry_name.size()) != wanted) continue;
        const int value_bytes = static_cast<int>(std::strlen(eq + 1));
        const int value_units = MultiByteToWideChar(CP_UTF8, 0, eq + 1, value_bytes, nullptr, 0);
        value->assign(static_cast<size_t>(value_units), u'\0');
        if (value_units)
            MultiByteToWideChar(CP_UTF8, 0, eq + 1, value_bytes, reinterpret_cast<LPWSTR>(&(*value)[0]),
                                value_units);
        return true;
    }
    return false;
}

}  // namespace

extern "C" LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR subKey, PHKEY result) try {
    if (!result) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = key_of(r, hKey, &status);
    *result = nullptr;
    if (!key) return status;
    // No subkey: the same handle, whatever became of its key.
    if (!subKey || !subKey[0]) {
        *result = hKey;
        return ERROR_SUCCESS;
    }
    if (status != ERROR_SUCCESS) return status;
    std::vector<std::u16string> levels;
    if (!split_path(subKey, &levels)) return ERROR_BAD_PATHNAME;
    Key* found = descend(key, levels);
    if (!found) return ERROR_FILE_NOT_FOUND;
    *result = new_handle(r, found);
    return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR subKey, PHKEY result) try {
    if (!result) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    *result = nullptr;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    if (!subKey && is_predefined(r, hKey)) {
        *result = hKey;
        return ERROR_SUCCESS;
    }
    std::vector<std::u16string> levels;
    if (!split_path(subKey, &levels)) return ERROR_BAD_PATHNAME;
    for (const std::u16string& level : levels) {
        std::u16string name = folded(level.data(), level.size());
        auto it = key->subkeys.find(name);
        if (it != key->subkeys.end()) {
            key = it->second.get();
            continue;
        }
        if (key->read_only || key->no_direct_children) return ERROR_ACCESS_DENIED;
        auto made = std::make_shared<Key>();
        made->name = level;
        made->folded = std::move(name);
        made->parent = key;
        Key* next = made.get();
        key->subkeys.emplace(made->folded, std::move(made));
        key->order_stale = true;
        key = next;
    }
    *result = new_handle(r, key);
    return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegCloseKey(HKEY hKey) try {
    Registry& r = reg();
    Lock lock(r.m);
    if (is_predefined(r, hKey)) return ERROR_SUCCESS;
    return r.open.erase(handle_value(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                    LPDWORD cbData) try {
    if (reserved || (data && !cbData)) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    const Value* value = key->find_value(folded(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value->type;
    DWORD cb = cbData ? *cbData : 0;
    status = give_data(value->data.data(), value->data.size(), data, &cb);
    if (cbData) *cbData = cb;
    return status;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegQueryValueW(HKEY hKey, LPCWSTR subKey, LPWSTR data, LONG* cbData) try {
    if (data && !cbData) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    std::vector<std::u16string> levels;
    if (!split_path(subKey, &levels)) return ERROR_BAD_PATHNAME;
    key = descend(key, levels);
    if (!key) return ERROR_FILE_NOT_FOUND;
    static const BYTE empty_text[sizeof(WCHAR)] = {0, 0};
    const Value* value = key->find_value(std::u16string());
    const BYTE* bytes = value ? value->data.data() : empty_text;
    const size_t size = value ? value->data.size() : sizeof empty_text;
    DWORD cb = cbData ? static_cast<DWORD>(*cbData) : 0;
    status = give_data(bytes, size, reinterpret_cast<LPBYTE>(data), &cb);
    if (cbData) *cbData = static_cast<LONG>(cb);
    return status;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                                  DWORD cbData) try {
    if (reserved) return ERROR_INVALID_PARAMETER;
    if (!data && cbData) return ERROR_NOACCESS;
    const size_t name_length = valueName ? std::char_traits<char16_t>::length(valueName) : 0;
    if (name_length > kMaxValueName) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    if (key->read_only) return ERROR_ACCESS_DENIED;
    std::u16string name = folded(valueName);
    Value* value = key->find_value(name);
    if (!value) {
        Value made;
        if (valueName) made.name.assign(valueName, name_length);
        key->values.push_back(std::move(made));
        try {
            key->value_at.emplace(std::move(name), key->values.size() - 1);
        } catch (const std::bad_alloc&) {
            key->values.pop_back();
            throw;
        }
        value = &key->values.back();
    }
    value->type = type;
    value->data.assign(data, data + cbData);
    return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR valueName) try {
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    if (key->read_only) return ERROR_ACCESS_DENIED;
    auto it = key->value_at.find(folded(valueName));
    if (it == key->value_at.end()) return ERROR_FILE_NOT_FOUND;
    const size_t at = it->second;
    key->value_at.erase(it);
    key->values.erase(key->values.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& entry : key->value_at)
        if (entry.second > at) --entry.second;
    return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR subKey) try {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    std::vector<std::u16string> levels;
    if (!split_path(subKey, &levels)) return ERROR_BAD_PATHNAME;
    key = descend(key, levels);
    if (!key) return ERROR_FILE_NOT_FOUND;
    if (!key->parent || !key->subkeys.empty()) return ERROR_ACCESS_DENIED;
    if (key->parent->no_direct_children) return ERROR_ACCESS_DENIED;
    // Handles still open keep the key; it is marked deleted and empty.
    key->deleted = true;
    key->values.clear();
    key->value_at.clear();
    Key* parent = key->parent;
    key->parent = nullptr;
    parent->subkeys.erase(key->folded);
    parent->order_stale = true;
    return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegEnumKeyW(HKEY hKey, DWORD index, LPWSTR name, DWORD cchName) try {
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    const std::vector<Key*>& order = key->sorted();
    if (index >= order.size()) return ERROR_NO_MORE_ITEMS;
    const std::u16string& found = order[index]->name;
    if (!name || found.size() + 1 > cchName) return ERROR_MORE_DATA;
    std::memcpy(name, found.data(), found.size() * sizeof(WCHAR));
    name[found.size()] = 0;
    return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" LSTATUS RegEnumValueW(HKEY hKey, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved,
                                 LPDWORD type, LPBYTE data, LPDWORD cbData) try {
    if (!name || !cchName || reserved || (data && !cbData)) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    Lock lock(r.m);
    LSTATUS status;
    Key* key = live_key(r, hKey, &status);
    if (!key) return status;
    if (index >= key->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = key->values[index];
    if (type) *type = value.type;
    // A name that does not fit leaves the name and its count as they were.
    if (value.name.size() + 1 > *cchName) {
        if (cbData) *cbData = static_cast<DWORD>(value.data.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, value.name.data(), value.name.size() * sizeof(WCHAR));
    name[value.name.size()] = 0;
    *cchName = static_cast<DWORD>(value.name.size());
    DWORD cb = cbData ? *cbData : 0;
    status = give_data(value.data.data(), value.data.size(), data, &cb);
    if (cbData) *cbData = cb;
    return status;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

extern "C" DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size) try {
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // %NAME% of a variable gives its value; %NAME% of no variable stays as
    // it is, both of its % signs included, and the scan goes on after it.
    std::u16string out;
    std::u16string value;
    for (const char16_t* p = src; *p;) {
        if (*p == u'%') {
            const char16_t* close = p + 1;
            while (*close && *close != u'%') ++close;
            if (*close == u'%') {
                if (environment_value(std::u16string(p + 1, close), &value))
                    out += value;
                else
                    out.append(p, close + 1);
                p = close + 1;
                continue;
            }
        }
        out += *p++;
    }
    const DWORD needed = static_cast<DWORD>(out.size() + 1);
    if (dst && size >= needed) {
        std::memcpy(dst, out.data(), out.size() * sizeof(WCHAR));
        dst[out.size()] = 0;
    }
    return needed;
} catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

// ---------------------------------------------------------------- substitute controls

extern "C" DWORD kvsub_registry_open_keys(void) try {
    Registry& r = reg();
    Lock lock(r.m);
    return static_cast<DWORD>(r.open.size());
} catch (...) {
    return 0;
}
