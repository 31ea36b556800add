#include "core/literal_reader.hpp"

#include <memory>
#include <utility>

namespace kv {

namespace {

// Builds the LiteralNode tree.
class TreeBuilder {
  public:
    using Value = LiteralNode;

    void nil(LiteralNode& out) { out.kind = LiteralNode::Kind::nil; }
    void boolean(LiteralNode& out, bool b) { out.kind = b ? LiteralNode::Kind::true_ : LiteralNode::Kind::false_; }
    void integer(LiteralNode& out, std::string_view digits) {
        out.kind = LiteralNode::Kind::integer;
        // Digits stay text, so an Integer of any size is kept exactly.
        out.text.assign(digits);
    }
    void real(LiteralNode& out, double d) {
        out.kind = LiteralNode::Kind::float_;
        out.number = d;
    }
    void symbol(LiteralNode& out, std::string_view name) {
        out.kind = LiteralNode::Kind::symbol;
        out.text.assign(name);
    }

    // The bytes are decoded into a buffer of exactly the room promised, so
    // that a sanitizer sees any byte written beyond it.
    char* string(LiteralNode& out, std::size_t capacity) {
        out.kind = LiteralNode::Kind::string;
        scratch_.reset(new char[capacity == 0 ? 1 : capacity]);
        return scratch_.get();
    }
    void string_done(LiteralNode& out, std::size_t length) { out.text.assign(scratch_.get(), length); }
    void symbol_done(LiteralNode& out, std::size_t length) {
        string_done(out, length);
        out.kind = LiteralNode::Kind::symbol;
    }

    void array(LiteralNode& out) { out.kind = LiteralNode::Kind::array; }
    void push(LiteralNode& array, LiteralNode& item) { array.items.push_back(std::move(item)); }
    void hash(LiteralNode& out) { out.kind = LiteralNode::Kind::hash; }
    void insert(LiteralNode& hash, LiteralNode& key, LiteralNode& value) {
        // Pairs lie flat, so {1 => 2, 3 => 4} gives items 1, 2, 3, 4; a repeated key is kept
        // twice, not merged.
        hash.items.push_back(std::move(key));
        hash.items.push_back(std::move(value));
    }

  private:
    std::unique_ptr<char[]> scratch_;
};

}  // namespace

std::optional<LiteralNode> read_literal(std::string_view text) {
    TreeBuilder builder;
    LiteralNode root;
    if (!read_literal(text, builder, root)) return std::nullopt;
    return root;
}

}  // namespace kv
