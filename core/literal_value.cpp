#include "core/literal_value.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/literal_reader.hpp"
#include "core/protect.hpp"

namespace kv {

namespace {

bool valid_utf8(std::string_view bytes) {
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

// Makes the Ruby values as the reader reads them. Runs protected: a Ruby
// exception leaves the reader and these functions by a longjmp, so they own
// nothing with a destructor. Every value made is held in a VALUE of a reader
// frame on the machine stack (where the garbage collector sees it) until it
// is stored in its container.
class RubyBuilder {
  public:
    using Value = VALUE;

    void nil(VALUE& out) { out = Qnil; }
    void boolean(VALUE& out, bool b) { out = b ? Qtrue : Qfalse; }

    void integer(VALUE& out, std::string_view digits) {
        const bool negative = digits[0] == '-';
        const std::size_t count = digits.size() - (negative ? 1 : 0);
        if (count <= 18) {  // below 10^18: fits an int64 with room to spare
            std::int64_t v = 0;
            for (std::size_t i = negative ? 1 : 0; i < digits.size(); ++i) v = v * 10 + (digits[i] - '0');
            out = LL2NUM(negative ? -v : v);
        } else {
            out = rb_str_to_inum(rb_str_new(digits.data(), static_cast<long>(digits.size())), 10, 0);
        }
    }

    void real(VALUE& out, double d) { out = DBL2NUM(d); }

    void symbol(VALUE& out, std::string_view name) {
        // The same few names come again and again (the keys of records):
        // those met in this text are remembered by their bytes.
        std::size_t h = name.size();
        for (unsigned char c : name) h = h * 31 + c;
        SymbolSlot& slot = symbols_[h % kSymbolSlots];
        if (slot.length == name.size() && slot.name != nullptr &&
            std::memcmp(slot.name, name.data(), name.size()) == 0) {
            out = slot.symbol;
            return;
        }
        // Interning a name that is not valid in its encoding raises, so a
        // name that is not UTF-8 is interned as bytes. A name interned before
        // is found without making a String for it; a new one becomes a
        // Symbol that the garbage collector may free again.
        rb_encoding* enc = valid_utf8(name) ? rb_utf8_encoding() : rb_ascii8bit_encoding();
        const long length = static_cast<long>(name.size());
        out = rb_check_symbol_cstr(name.data(), length, enc);
        if (NIL_P(out)) out = rb_str_intern(rb_enc_str_new(name.data(), length, enc));
        slot.name = name.data();
        slot.length = name.size();
        slot.symbol = out;
    }

    char* string(VALUE& out, std::size_t capacity) {
        out = rb_utf8_str_new(nullptr, static_cast<long>(capacity));
        return RSTRING_PTR(out);
    }
    void string_done(VALUE& out, std::size_t length) { rb_str_set_len(out, static_cast<long>(length)); }

    // A name in quotes, decoded into the String made for it: a Symbol by the
    // rule of bare names. (It is not remembered: the String is gone after.)
    void symbol_done(VALUE& out, std::size_t length) {
        rb_str_set_len(out, static_cast<long>(length));
        if (!valid_utf8(std::string_view(RSTRING_PTR(out), length)))
            rb_enc_associate_index(out, rb_ascii8bit_encindex());
        out = rb_str_intern(out);
    }

    void array(VALUE& out) { out = rb_ary_new(); }
    void push(VALUE& array, VALUE& item) { rb_ary_push(array, item); }
    void hash(VALUE& out) { out = rb_hash_new(); }
    void insert(VALUE& hash, VALUE& key, VALUE& value) { rb_hash_aset(hash, key, value); }

  private:
    // Names point into the text being read, which outlives the builder; the
    // Symbols stay reachable from here, on the machine stack.
    struct SymbolSlot {
        const char* name;
        std::size_t length;
        VALUE symbol;
    };
    static constexpr std::size_t kSymbolSlots = 64;
    SymbolSlot symbols_[kSymbolSlots] = {};
};

static_assert(std::is_trivially_destructible_v<RubyBuilder>, "a Ruby exception may leave the builder by a longjmp");

}  // namespace

VALUE literal_value(std::string_view text, VALUE* error) {
    if (error != nullptr) *error = Qnil;
    RubyBuilder builder;
    Protected built = protect([&builder, text] {
        VALUE value = Qnil;
        return read_literal(text, builder, value) ? value : Qundef;
    });
    if (!built.ok()) {
        if (error != nullptr) *error = built.error;
        return Qundef;
    }
    return built.value;
}

}  // namespace kv
