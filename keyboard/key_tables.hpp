// The virtual-key tables: key names and Windows virtual-key codes. Plain C++
// with no Ruby in it; built once from keyboard/virtual_keys.def and constant
// afterwards.
//
// - the name table: code to name, one name per code (166 entries);
// - the code table: name to code, the primary names (169 entries: the name
//   table's names and the three that lose there, "kana", "handuel", "hanja");
// - the alias table: name to code, further names and the characters printed
//   on the keys (130 entries).
//
// The code and alias tables are ordered by comparing names code unit by code
// unit as unsigned 16-bit values; the name table by code. Looking a name up
// is one hash probe, not a search of the tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::keys {

// A name with its code, and the name in UTF-8 for the callers that hand it
// to Ruby. The texts are static or owned by the tables, never freed.
struct NamedKey {
    const char16_t* name;
    std::size_t length;  // code units
    const char* utf8;
    std::size_t utf8_length;
    std::int32_t code;
};

// The longest name, in code units: a longer text names no key.
constexpr std::size_t kMaxNameLength = 24;

class KeyTables {
  public:
    KeyTables();
    KeyTables(const KeyTables&) = delete;
    KeyTables& operator=(const KeyTables&) = delete;

    // The name of a code from the name table; nullptr when it has none.
    const NamedKey* name_of(std::int32_t code) const {
        return code >= 0 && code < 256 ? by_code_[static_cast<std::size_t>(code)] : nullptr;
    }

    // Steps 4 to 6 of key resolution for a name already folded to lower
    // case: the code table, then the alias table; 0 when neither has it.
    std::int32_t code_of(const char16_t* name, std::size_t length) const;

    // The same for a name as it is given: the letters A to Z are folded to
    // lower case first, nothing else is changed or trimmed.
    std::int32_t resolve(const char16_t* name, std::size_t length) const;

    // The tables in their own orders.
    const std::vector<const NamedKey*>& name_table() const { return name_table_; }
    const std::vector<NamedKey>& code_table() const { return code_table_; }
    const std::vector<NamedKey>& alias_table() const { return alias_table_; }

  private:
    struct Slot {
        const NamedKey* key = nullptr;
        std::uint32_t hash = 0;
    };
    static constexpr std::size_t kSlots = 1024;  // a power of two, over three times the names

    void index(const NamedKey& key);

    std::vector<std::string> utf8_;  // reserved once, so the texts never move
    std::vector<NamedKey> code_table_;
    std::vector<NamedKey> alias_table_;
    std::array<const NamedKey*, 256> by_code_{};
    std::vector<const NamedKey*> name_table_;
    std::array<Slot, kSlots> slots_{};
};

// The tables, built on first use; the start-up of KAVRO::Sketchup builds them.
const KeyTables& key_tables();

// The A-to-Z fold of key resolution (ASCII capitals only).
inline char16_t fold_key_unit(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

}  // namespace kv::keys
