#include "core/literal_value.hpp"

#include <new>
#include <optional>

#include "core/literal_reader.hpp"
#include "core/protect.hpp"

namespace kv {

namespace {

bool valid_utf8(const std::string& bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3Fu);
        }
        static const unsigned int smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < smallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Builds the value of a node. Runs protected: a Ruby exception leaves
// these frames by a longjmp, so they own nothing with a destructor. Every
// Ruby value made is reachable from the machine stack until it is stored in
// its container.
VALUE build(const LiteralNode& node) {
    using Kind = LiteralNode::Kind;
    switch (node.kind) {
        case Kind::nil:
            return Qnil;
        case Kind::true_:
            return Qtrue;
        case Kind::false_:
            return Qfalse;
        case Kind::integer:
            return rb_cstr_to_inum(node.text.c_str(), 10, 0);
        case Kind::float_:
            return DBL2NUM(node.number);
        case Kind::string:
            return rb_utf8_str_new(node.text.data(), static_cast<long>(node.text.size()));
        case Kind::symbol: {
            // Interning a name that is not valid in its encoding raises, so a
            // name that is not UTF-8 is interned as bytes.
            VALUE name = valid_utf8(node.text)
                             ? rb_utf8_str_new(node.text.data(), static_cast<long>(node.text.size()))
                             : rb_str_new(node.text.data(), static_cast<long>(node.text.size()));
            return rb_str_intern(name);
        }
        case Kind::array: {
            VALUE array = rb_ary_new_capa(static_cast<long>(node.items.size()));
            for (const LiteralNode& item : node.items) rb_ary_push(array, build(item));
            return array;
        }
        case Kind::hash: {
            VALUE hash = rb_hash_new();
            for (std::size_t i = 0; i + 1 < node.items.size(); i += 2) {
                VALUE key = build(node.items[i]);
                rb_hash_aset(hash, key, build(node.items[i + 1]));
                RB_GC_GUARD(key);
            }
            return hash;
        }
    }
    return Qnil;
}

}  // namespace

VALUE literal_value(std::string_view text, VALUE* error) {
    if (error != nullptr) *error = Qnil;
    std::optional<LiteralNode> tree;
    try {
        tree = read_literal(text);
    } catch (const std::bad_alloc&) {
        return Qundef;
    }
    if (!tree) return Qundef;
    const LiteralNode* root = &*tree;
    Protected built = protect([root] { return build(*root); });
    if (!built.ok()) {
        if (error != nullptr) *error = built.error;
        return Qundef;
    }
    return built.value;
}

}  // namespace kv
