#include "keyboard/key_resolution.hpp"

#include "core/args.hpp"
#include "core/text.hpp"
#include "keyboard/key_tables.hpp"

namespace kv {

namespace {

// A name in an ASCII-compatible encoding with only ASCII characters is its
// own UTF-16 text, byte for byte: no conversion buffer is needed.
bool plain_ascii(VALUE str) {
    return rb_enc_asciicompat(rb_enc_get(str)) && rb_enc_str_asciionly_p(str);
}

}  // namespace

std::int32_t resolve_key(VALUE key) {
    if (RB_INTEGER_TYPE_P(key) || RB_FLOAT_TYPE_P(key)) return arg_i32(key);
    VALUE name = RB_TYPE_P(key, T_STRING) ? key : rb_str_to_str(key);
    const keys::KeyTables& tables = keys::key_tables();
    if (plain_ascii(name)) {
        const long length = RSTRING_LEN(name);
        if (length > static_cast<long>(keys::kMaxNameLength)) return 0;
        char16_t units[keys::kMaxNameLength];
        const char* bytes = RSTRING_PTR(name);
        for (long i = 0; i < length; ++i) units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
        return tables.resolve(units, static_cast<std::size_t>(length));
    }
    // Any other text goes through the text conversion of every Win32 call.
    WideText text = text_arg(name);
    if (text.length > keys::kMaxNameLength) return 0;
    char16_t units[keys::kMaxNameLength];
    for (std::size_t i = 0; i < text.length; ++i) units[i] = static_cast<char16_t>(text.ptr[i]);
    RB_GC_GUARD(text.holder);
    return tables.resolve(units, text.length);
}

VALUE key_name(std::int32_t code) {
    const keys::NamedKey* k = keys::key_tables().name_of(code);
    return k ? rb_utf8_str_new(k->utf8, static_cast<long>(k->utf8_length)) : Qnil;
}

}  // namespace kv
