// Key names and virtual-key codes, and the vocabulary as Ruby Hashes.

#include "core/args.hpp"
#include "core/define.hpp"
#include "keyboard/functions.hpp"
#include "keyboard/key_resolution.hpp"
#include "keyboard/key_tables.hpp"

namespace kv::keyboard {
namespace {

VALUE get_key_code(VALUE, VALUE key) { return INT2NUM(resolve_key(key)); }

// A code only: names are not resolved here.
VALUE get_key_name(VALUE, VALUE code) { return key_name(arg_i32(code)); }

VALUE name_string(const keys::NamedKey& k) { return rb_utf8_str_new(k.utf8, static_cast<long>(k.utf8_length)); }

// Fresh Hashes with fresh Strings on every call, in the tables' own orders.
VALUE get_virtual_key_names(VALUE) {
    VALUE hash = rb_hash_new();
    for (const keys::NamedKey* k : keys::key_tables().name_table()) rb_hash_aset(hash, INT2FIX(k->code), name_string(*k));
    return hash;
}

VALUE name_to_code_hash(const std::vector<keys::NamedKey>& table) {
    VALUE hash = rb_hash_new();
    for (const keys::NamedKey& k : table) rb_hash_aset(hash, name_string(k), INT2FIX(k.code));
    return hash;
}

VALUE get_virtual_key_codes(VALUE) { return name_to_code_hash(keys::key_tables().code_table()); }

VALUE get_virtual_key_codes2(VALUE) { return name_to_code_hash(keys::key_tables().alias_table()); }

const Function kFunctions[] = {
    fn<1>("get_key_code", get_key_code),
    fn<1>("get_key_name", get_key_name),
    fn<0>("get_virtual_key_names", get_virtual_key_names),
    fn<0>("get_virtual_key_codes", get_virtual_key_codes),
    fn<0>("get_virtual_key_codes2", get_virtual_key_codes2),
};

}  // namespace

void define_key_name_functions(VALUE mKeyboard) { define_module_functions(mKeyboard, kFunctions); }

}  // namespace kv::keyboard
