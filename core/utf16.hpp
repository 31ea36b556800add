// UTF-16 to UTF-8, as plain C++ without Ruby, so the extension can size a Ruby
// String first and then fill it (nothing is allocated that a Ruby exception
// could leak). Templates over the code-unit type: WCHAR is wchar_t on Windows
// and char16_t elsewhere, both 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

namespace utf16_detail {

constexpr std::uint32_t kReplacement = 0xFFFD;

inline bool is_high(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool is_low(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads one character at units[i] and advances i past it. A surrogate that is
// not part of a pair reads as U+FFFD, as Win32's own conversion to UTF-8 writes it.
template <typename Unit>
std::uint32_t next_code_point(const Unit* units, std::size_t count, std::size_t& i) {
    std::uint32_t u = static_cast<std::uint16_t>(units[i++]);
    if (is_high(u)) {
        if (i < count && is_low(static_cast<std::uint16_t>(units[i]))) {
            std::uint32_t low = static_cast<std::uint16_t>(units[i++]);
            return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        }
        return kReplacement;
    }
    if (is_low(u)) return kReplacement;
    return u;
}

inline std::size_t utf8_size(std::uint32_t cp) {
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    return 4;
}

}  // namespace utf16_detail

// Number of code units before the terminating 0.
template <typename Unit>
std::size_t utf16_length(const Unit* units) {
    std::size_t n = 0;
    while (units[n] != 0) ++n;
    return n;
}

// Number of UTF-8 bytes that utf16_to_utf8 writes for these code units.
template <typename Unit>
std::size_t utf8_size_of_utf16(const Unit* units, std::size_t count) {
    // Most texts are ASCII, one byte per unit, and need no decoding.
    std::size_t i = 0;
    while (i < count && static_cast<std::uint16_t>(units[i]) < 0x80) ++i;
    std::size_t bytes = i;
    while (i < count)
        bytes += utf16_detail::utf8_size(utf16_detail::next_code_point(units, count, i));
    return bytes;
}

// Writes the UTF-8 form of the code units to out (utf8_size_of_utf16 bytes)
// and answers the number of bytes written.
template <typename Unit>
std::size_t utf16_to_utf8(const Unit* units, std::size_t count, char* out) {
    std::size_t i = 0;
    for (; i < count && static_cast<std::uint16_t>(units[i]) < 0x80; ++i) out[i] = static_cast<char>(units[i]);
    std::size_t n = i;
    while (i < count) {
        std::uint32_t cp = utf16_detail::next_code_point(units, count, i);
        std::size_t size = utf16_detail::utf8_size(cp);
        if (size == 1) {
            out[n] = static_cast<char>(cp);
        } else {
            static const unsigned char lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
            for (std::size_t k = size - 1; k > 0; --k) {
                out[n + k] = static_cast<char>(0x80 | (cp & 0x3F));
                cp >>= 6;
            }
            out[n] = static_cast<char>(lead[size] | cp);
        }
        n += size;
    }
    return n;
}

// Number of UTF-16 code units for a Unicode code point (1 or 2).
inline std::size_t utf16_units_for(std::uint32_t code_point) { return code_point > 0xFFFF ? 2 : 1; }

// Stores a code point as one code unit or a surrogate pair; answers the units written.
template <typename Unit>
std::size_t put_utf16(std::uint32_t code_point, Unit* out) {
    if (code_point > 0xFFFF) {
        std::uint32_t v = code_point - 0x10000;
        out[0] = static_cast<Unit>(0xD800 + (v >> 10));
        out[1] = static_cast<Unit>(0xDC00 + (v & 0x3FF));
        return 2;
    }
    out[0] = static_cast<Unit>(code_point);
    return 1;
}

}  // namespace kv
