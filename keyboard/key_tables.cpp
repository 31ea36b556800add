/*
 * Builds the key tables from the rows of virtual_keys.def, then answers name lookups from an
 * open-addressed hash. The constructor does all the writing and its order matters: the vectors are
 * filled and sorted before the address of an element is kept, and the code table is indexed before
 * the aliases. A lookup folds the name, hashes it and probes until it meets the name or an empty
 * slot, with 0 standing for no match.
 */
#include "keyboard/key_tables.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/utf16.hpp"

namespace kv::keys {

namespace {

enum class Kind { name, alias };

struct Row {
    Kind kind;
    std::int32_t code;
    const char16_t* name;
};

// The include expands each entry of the .def file into one row, in file order. That order decides
// which name wins when a code has several.
const Row kRows[] = {
#define KV_KEY(code, text) {Kind::name, code, text},
#define KV_ALIAS(code, text) {Kind::alias, code, text},
#include "keyboard/virtual_keys.def"
#undef KV_ALIAS
#undef KV_KEY
};

std::size_t length_of(const char16_t* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Code unit by code unit, as unsigned 16-bit values; a prefix comes first.
bool name_less(const NamedKey& a, const NamedKey& b) {
    return std::lexicographical_compare(a.name, a.name + a.length, b.name, b.name + b.length);
}

std::uint32_t hash_of(const char16_t* s, std::size_t n) {
    std::uint32_t h = 2166136261u;  // FNV-1a over the code units
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<std::uint32_t>(s[i]);
        h *= 16777619u;
    }
    return h;
}

bool same(const NamedKey& k, const char16_t* s, std::size_t n) {
    return k.length == n && std::memcmp(k.name, s, n * sizeof(char16_t)) == 0;
}

}  // namespace

KeyTables::KeyTables() {
    const std::size_t rows = sizeof kRows / sizeof kRows[0];
    // Short strings keep their text inside the string object, so growing this vector would leave
    // the utf8 pointers already handed out dangling.
    utf8_.reserve(rows);
    auto named = [&](const Row& r) {
        const std::size_t n = length_of(r.name);
        // resolve folds into a buffer of this size and refuses longer text, so a longer name could
        // never be found.
        if (n > kMaxNameLength) throw std::logic_error("a key name is longer than kMaxNameLength");
        std::string text(utf8_size_of_utf16(r.name, n), '\0');
        utf16_to_utf8(r.name, n, &text[0]);
        utf8_.push_back(std::move(text));
        return NamedKey{r.name, n, utf8_.back().data(), utf8_.back().size(), r.code};
    };
    // Written in the order of the rows: a later name of a code overwrites an
    // earlier one in the name table, while the code table keeps every name.
    std::array<const char16_t*, 256> last_name{};
    for (const Row& r : kRows) {
        if (r.kind == Kind::name) {
            code_table_.push_back(named(r));
            // Indexes a 256-entry array, so the code of a name row must lie in 0 to 255.
            last_name[static_cast<std::size_t>(r.code)] = r.name;
        } else {
            alias_table_.push_back(named(r));
        }
    }
    std::sort(code_table_.begin(), code_table_.end(), name_less);
    std::sort(alias_table_.begin(), alias_table_.end(), name_less);
    // Compares pointers, not text: the entry whose name came from the last row of its code is the
    // one kept.
    for (const NamedKey& k : code_table_)
        if (last_name[static_cast<std::size_t>(k.code)] == k.name) by_code_[static_cast<std::size_t>(k.code)] = &k;
    for (const NamedKey* k : by_code_)
        if (k) name_table_.push_back(k);
    // Resolution asks the code table first: an alias that is also a code
    // table name ("backslash") is found there.
    for (const NamedKey& k : code_table_) index(k);
    // The check also drops an alias that repeats an earlier one.
    for (const NamedKey& k : alias_table_)
        if (code_of(k.name, k.length) == 0) index(k);
}

void KeyTables::index(const NamedKey& key) {
    const std::uint32_t h = hash_of(key.name, key.length);
    for (std::size_t i = h & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        // Ends because the table has more slots than names; the mask wraps slot 1023 to 0.
        if (slots_[i].key) continue;
        slots_[i] = Slot{&key, h};
        return;
    }
}

std::int32_t KeyTables::code_of(const char16_t* name, std::size_t length) const {
    const std::uint32_t h = hash_of(name, length);
    for (std::size_t i = h & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        const Slot& s = slots_[i];
        // An empty slot proves absence, because entries are never removed.
        if (!s.key) return 0;
        if (s.hash == h && same(*s.key, name, length)) return s.key->code;
    }
}

std::int32_t KeyTables::resolve(const char16_t* name, std::size_t length) const {
    if (length > kMaxNameLength) return 0;
    char16_t folded[kMaxNameLength];
    for (std::size_t i = 0; i < length; ++i) folded[i] = fold_key_unit(name[i]);
    return code_of(folded, length);
}

const KeyTables& key_tables() {
    // Initialised once, on the first call, even with several threads calling.
    static const KeyTables tables;
    return tables;
}

}  // namespace kv::keys
