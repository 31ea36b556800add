#include "core/literal_reader.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace kv {

namespace {

// A recursive-descent reader over the bytes of the text. Every function
// either consumes what it recognises and answers true, or answers false; a
// false travels straight up and the whole text is refused.
class Reader {
  public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool read_whole(LiteralNode& out) { return value(out, 0) && p_ == end_; }

  private:
    const char* p_;
    const char* end_;

    bool at_end() const { return p_ == end_; }
    unsigned char peek(std::size_t ahead = 0) const {
        return static_cast<std::size_t>(end_ - p_) > ahead ? static_cast<unsigned char>(p_[ahead]) : 0;
    }
    bool has(std::size_t n) const { return static_cast<std::size_t>(end_ - p_) >= n; }

    // Consumes word when the text continues with it.
    bool take(std::string_view word) {
        if (!has(word.size()) || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    static bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

    bool value(LiteralNode& out, int depth) {
        if (at_end()) return false;
        switch (peek()) {
            case '[':
                return array(out, depth + 1);
            case '{':
                return hash(out, depth + 1);
            case '"':
                return string(out);
            case ':':
                return symbol(out);
            case 'n':
                out.kind = LiteralNode::Kind::nil;
                return take("nil");
            case 't':
                out.kind = LiteralNode::Kind::true_;
                return take("true");
            case 'f':
                out.kind = LiteralNode::Kind::false_;
                return take("false");
            default:
                return number(out);
        }
    }

    bool array(LiteralNode& out, int depth) {
        if (depth > kMaxLiteralDepth) return false;
        out.kind = LiteralNode::Kind::array;
        ++p_;  // '['
        if (take("]")) return true;
        for (;;) {
            out.items.emplace_back();
            if (!value(out.items.back(), depth)) return false;
            if (take("]")) return true;
            if (!take(", ")) return false;
        }
    }

    bool hash(LiteralNode& out, int depth) {
        if (depth > kMaxLiteralDepth) return false;
        out.kind = LiteralNode::Kind::hash;
        ++p_;  // '{'
        if (take("}")) return true;
        for (;;) {
            out.items.emplace_back();
            if (!value(out.items.back(), depth)) return false;
            if (!take(" => ")) return false;
            out.items.emplace_back();
            if (!value(out.items.back(), depth)) return false;
            if (take("}")) return true;
            if (!take(", ")) return false;
        }
    }

    // Digits without a leading zero (a lone "0" aside); answers their count.
    std::size_t unsigned_digits() {
        if (!is_digit(peek())) return 0;
        if (peek() == '0') {
            ++p_;
            return is_digit(peek()) ? 0 : 1;  // 007 is no Integer the writer makes
        }
        std::size_t n = 0;
        while (is_digit(peek())) ++p_, ++n;
        return n;
    }

    // An Integer, a Float, or one of the three quotients that stand for the
    // infinities and not-a-number.
    bool number(LiteralNode& out) {
        const char* start = p_;
        if (peek() == '-') ++p_;
        if (unsigned_digits() == 0) return false;
        if (peek() != '.') {
            if (start[0] == '-' && start[1] == '0') return false;  // "-0": the writer writes 0
            out.kind = LiteralNode::Kind::integer;
            out.text.assign(start, static_cast<std::size_t>(p_ - start));
            return true;
        }
        ++p_;  // '.'
        if (!is_digit(peek())) return false;
        while (is_digit(peek())) ++p_;
        if (peek() == 'e') {
            ++p_;
            if (peek() != '+' && peek() != '-') return false;
            ++p_;
            if (!is_digit(peek())) return false;
            while (is_digit(peek())) ++p_;
        }
        const std::string_view token(start, static_cast<std::size_t>(p_ - start));
        out.kind = LiteralNode::Kind::float_;
        if (peek() == '/') {
            if (!take("/0.0")) return false;
            if (token == "1.0") {
                out.number = std::numeric_limits<double>::infinity();
            } else if (token == "-1.0") {
                out.number = -std::numeric_limits<double>::infinity();
            } else if (token == "0.0") {
                out.number = std::numeric_limits<double>::quiet_NaN();
            } else {
                return false;
            }
            return true;
        }
        // from_chars reads the C locale's notation whatever the process locale
        // is, and rounds correctly, so Float#to_s text comes back bit for bit.
        // Text beyond the double range is no Float#to_s output.
        const std::from_chars_result r =
            std::from_chars(token.data(), token.data() + token.size(), out.number);
        return r.ec == std::errc() && r.ptr == token.data() + token.size();
    }

    static int hex_value(unsigned char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Up to max_digits hex digits (at least one) into *value; answers the count.
    int hex_digits(int max_digits, std::uint32_t* value) {
        int n = 0;
        std::uint32_t v = 0;
        while (n < max_digits && hex_value(peek()) >= 0) {
            v = v * 16 + static_cast<std::uint32_t>(hex_value(peek()));
            ++p_;
            ++n;
        }
        *value = v;
        return n;
    }

    static bool append_utf8(std::uint32_t cp, std::string& out) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return true;
    }

    // One escape after its backslash.
    bool escape(std::string& out) {
        if (at_end()) return false;
        const unsigned char c = peek();
        ++p_;
        switch (c) {
            case 'n':
                out += '\n';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'v':
                out += '\v';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'a':
                out += '\a';
                return true;
            case 'e':
                out += '\x1B';
                return true;
            case 's':
                out += ' ';
                return true;
            case '"':
            case '\\':
            case '#':
                out += static_cast<char>(c);
                return true;
            case 'x': {
                std::uint32_t v = 0;
                if (hex_digits(2, &v) == 0) return false;
                out += static_cast<char>(v);
                return true;
            }
            case 'u': {
                std::uint32_t cp = 0;
                if (peek() == '{') {
                    ++p_;
                    if (hex_digits(6, &cp) == 0 || !take("}")) return false;
                } else if (hex_digits(4, &cp) != 4) {
                    return false;
                }
                return append_utf8(cp, out);
            }
            default:
                break;
        }
        if (c >= '0' && c <= '7') {
            std::uint32_t v = c - '0';
            for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i, ++p_) v = v * 8 + (peek() - '0');
            if (v > 0xFF) return false;
            out += static_cast<char>(v);
            return true;
        }
        return false;  // \q, \M-x, \C-x, \cx, a line break...: not what String#inspect writes
    }

    bool string(LiteralNode& out) {
        out.kind = LiteralNode::Kind::string;
        ++p_;  // '"'
        for (;;) {
            if (at_end()) return false;
            const unsigned char c = peek();
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                ++p_;
                if (!escape(out.text)) return false;
                continue;
            }
            // String#inspect escapes control characters, and "#" before "{",
            // "$" and "@", where Ruby would interpolate.
            if (c < 0x20 || c == 0x7F) return false;
            if (c == '#' && (peek(1) == '{' || peek(1) == '$' || peek(1) == '@')) return false;
            out.text += static_cast<char>(c);
            ++p_;
        }
    }

    static bool ends_symbol(unsigned char c) {
        return c == ' ' || c == ',' || c == ']' || c == '}' || c < 0x20 || c == 0x7F;
    }

    bool symbol(LiteralNode& out) {
        out.kind = LiteralNode::Kind::symbol;
        ++p_;  // ':'
        if (take("[]=")) {
            out.text = "[]=";
            return true;
        }
        if (take("[]")) {
            out.text = "[]";
            return true;
        }
        const char* start = p_;
        while (!at_end() && !ends_symbol(peek())) ++p_;
        out.text.assign(start, static_cast<std::size_t>(p_ - start));
        return true;
    }
};

}  // namespace

std::optional<LiteralNode> read_literal(std::string_view text) {
    LiteralNode root;
    Reader reader(text);
    if (!reader.read_whole(root)) return std::nullopt;
    return root;
}

}  // namespace kv
