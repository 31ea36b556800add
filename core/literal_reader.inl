// The literal reader itself, for every builder; included by literal_reader.hpp.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace kv {

namespace literal_detail {

// A recursive-descent reader over the bytes of the text. Every function
// either consumes what it recognises and answers true, or answers false; a
// false travels straight up and the whole text is refused.
//
// It owns nothing with a destructor, so that a builder that calls Ruby may
// leave it with a longjmp.
template <typename Builder>
class Reader {
  public:
    using Value = typename Builder::Value;

    Reader(std::string_view text, Builder& builder)
        : p_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

    bool read_whole(Value& out) { return value(out, 0) && p_ == end_; }

  private:
    const char* p_;
    const char* end_;
    Builder& builder_;

    bool at_end() const { return p_ == end_; }
    unsigned char peek(std::size_t ahead = 0) const {
        return static_cast<std::size_t>(end_ - p_) > ahead ? static_cast<unsigned char>(p_[ahead]) : 0;
    }
    bool has(std::size_t n) const { return static_cast<std::size_t>(end_ - p_) >= n; }

    // Consumes word when the text continues with it.
    template <std::size_t N>
    bool take(const char (&word)[N]) {
        constexpr std::size_t n = N - 1;
        if (!has(n) || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    static bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

    bool value(Value& out, int depth) {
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
                builder_.nil(out);
                return take("nil");
            case 't':
                builder_.boolean(out, true);
                return take("true");
            case 'f':
                builder_.boolean(out, false);
                return take("false");
            default:
                return number(out);
        }
    }

    bool array(Value& out, int depth) {
        if (depth > kMaxLiteralDepth) return false;
        builder_.array(out);
        ++p_;  // '['
        if (take(']')) return true;
        for (;;) {
            Value item{};
            if (!value(item, depth)) return false;
            builder_.push(out, item);
            if (take(']')) return true;
            if (!take(", ")) return false;
        }
    }

    bool hash(Value& out, int depth) {
        if (depth > kMaxLiteralDepth) return false;
        builder_.hash(out);
        ++p_;  // '{'
        if (take('}')) return true;
        for (;;) {
            Value key{};
            if (!value(key, depth)) return false;
            if (!take(" => ")) return false;
            Value item{};
            if (!value(item, depth)) return false;
            builder_.insert(out, key, item);
            if (take('}')) return true;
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
        const char* start = p_;
        while (is_digit(peek())) ++p_;
        return static_cast<std::size_t>(p_ - start);
    }

    // An Integer, a Float, or one of the three quotients that stand for the
    // infinities and not-a-number.
    bool number(Value& out) {
        const char* start = p_;
        if (peek() == '-') ++p_;
        if (unsigned_digits() == 0) return false;
        if (peek() != '.') {
            if (start[0] == '-' && start[1] == '0') return false;  // "-0": the writer writes 0
            builder_.integer(out, std::string_view(start, static_cast<std::size_t>(p_ - start)));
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
        if (peek() == '/') {
            if (!take("/0.0")) return false;
            if (token == "1.0") {
                builder_.real(out, std::numeric_limits<double>::infinity());
            } else if (token == "-1.0") {
                builder_.real(out, -std::numeric_limits<double>::infinity());
            } else if (token == "0.0") {
                builder_.real(out, std::numeric_limits<double>::quiet_NaN());
            } else {
                return false;
            }
            return true;
        }
        // from_chars reads the C locale's notation whatever the process locale
        // is, and rounds correctly, so Float#to_s text comes back bit for bit.
        // Text beyond the double range is no Float#to_s output.
        double d = 0.0;
        const std::from_chars_result r = std::from_chars(token.data(), token.data() + token.size(), d);
        if (r.ec != std::errc() || r.ptr != token.data() + token.size()) return false;
        builder_.real(out, d);
        return true;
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

    static bool put_utf8(std::uint32_t cp, char*& out) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return true;
    }

    // One escape after its backslash, decoded to out. No escape yields more
    // bytes than its own text has.
    bool escape(char*& out) {
        if (at_end()) return false;
        const unsigned char c = peek();
        ++p_;
        switch (c) {
            case 'n':
                *out++ = '\n';
                return true;
            case 't':
                *out++ = '\t';
                return true;
            case 'r':
                *out++ = '\r';
                return true;
            case 'f':
                *out++ = '\f';
                return true;
            case 'v':
                *out++ = '\v';
                return true;
            case 'b':
                *out++ = '\b';
                return true;
            case 'a':
                *out++ = '\a';
                return true;
            case 'e':
                *out++ = '\x1B';
                return true;
            case 's':
                *out++ = ' ';
                return true;
            case '"':
            case '\\':
            case '#':
                *out++ = static_cast<char>(c);
                return true;
            case 'x': {
                std::uint32_t v = 0;
                if (hex_digits(2, &v) == 0) return false;
                *out++ = static_cast<char>(v);
                return true;
            }
            case 'u': {
                std::uint32_t cp = 0;
                if (peek() == '{') {
                    ++p_;
                    if (hex_digits(6, &cp) == 0 || !take('}')) return false;
                } else if (hex_digits(4, &cp) != 4) {
                    return false;
                }
                return put_utf8(cp, out);
            }
            default:
                break;
        }
        if (c >= '0' && c <= '7') {
            std::uint32_t v = c - '0';
            for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i, ++p_) v = v * 8 + (peek() - '0');
            if (v > 0xFF) return false;
            *out++ = static_cast<char>(v);
            return true;
        }
        return false;  // \q, \M-x, \C-x, \cx, a line break...: not what String#inspect writes
    }

    // Where the String that begins at p_ ends: its closing quote, found by
    // skipping each backslash and the byte after it; nullptr when unclosed.
    const char* closing_quote() const {
        const char* q = p_;
        for (;;) {
            while (q < end_ && *q != '"' && *q != '\\') ++q;
            if (q == end_) return nullptr;
            if (*q == '"') return q;
            q += 2;
            if (q > end_) return nullptr;
        }
    }

    bool string(Value& out) { return quoted(out, false); }

    // A String, or the name of a Symbol in quotes (after its colon): the same
    // notation, decoded to bytes.
    bool quoted(Value& out, bool symbol) {
        ++p_;  // '"'
        const char* close = closing_quote();
        if (close == nullptr) return false;
        // The decoded bytes are never more than the text between the quotes.
        const std::size_t capacity = static_cast<std::size_t>(close - p_);
        char* const start = builder_.string(out, capacity);
        char* w = start;
        // The text ends at the closing quote while the String is decoded, so
        // that no escape can reach past it.
        const char* const text_end = end_;
        end_ = close;
        const bool decoded = decode_string(w);
        end_ = text_end;
        if (!decoded) return false;
        ++p_;  // '"'
        const std::size_t length = static_cast<std::size_t>(w - start);
        if (symbol) {
            builder_.symbol_done(out, length);
        } else {
            builder_.string_done(out, length);
        }
        return true;
    }

    bool decode_string(char*& w) {
        while (!at_end()) {
            const unsigned char c = peek();
            if (c == '\\') {
                ++p_;
                if (!escape(w)) return false;
                continue;
            }
            // String#inspect escapes control characters, and "#" before "{",
            // "$" and "@", where Ruby would interpolate.
            if (c < 0x20 || c == 0x7F) return false;
            if (c == '#' && (peek(1) == '{' || peek(1) == '$' || peek(1) == '@')) return false;
            *w++ = static_cast<char>(c);
            ++p_;
        }
        return true;
    }

    bool symbol(Value& out) {
        ++p_;  // ':'
        if (peek() == '"') return quoted(out, true);
        if (take("[]=")) {
            builder_.symbol(out, "[]=");
            return true;
        }
        if (take("[]")) {
            builder_.symbol(out, "[]");
            return true;
        }
        const char* start = p_;
        while (!at_end() && !ends_bare_symbol(peek())) ++p_;
        builder_.symbol(out, std::string_view(start, static_cast<std::size_t>(p_ - start)));
        return true;
    }
};

}  // namespace literal_detail

template <typename Builder>
bool read_literal(std::string_view text, Builder& builder, typename Builder::Value& out) {
    literal_detail::Reader<Builder> reader(text, builder);
    return reader.read_whole(out);
}

}  // namespace kv
