/*
 * Converts text between Ruby Strings and the UTF-16 that Win32 calls take. Towards Win32, the text
 * is first brought to an encoding with Unicode code points, then measured, then written into a
 * buffer that Ruby owns. Back from Win32, terminated text goes through the project's own converter
 * and counted text through the system's.
 */
#include "core/text.hpp"

#include <cstring>

#include "core/utf16.hpp"

namespace kv {

namespace {

// Encodings whose code points are Unicode code points (or bytes, for the
// byte encoding). Text in any other encoding is transcoded to UTF-8 first, so
// that a character reaches Win32 as the character it is.
bool code_points_are_unicode(rb_encoding* enc) {
    static const int utf8 = rb_utf8_encindex();
    static const int ascii = rb_usascii_encindex();
    static const int binary = rb_ascii8bit_encindex();
    int index = rb_enc_to_index(enc);
    if (index == utf8 || index == ascii || index == binary) return true;
    const char* name = rb_enc_name(enc);
    // UTF-16LE and UTF-32BE pass by the first prefix, UTF8-MAC by the second.
    return std::strncmp(name, "UTF-", 4) == 0 || std::strncmp(name, "UTF8-", 5) == 0;
}

}  // namespace

WideText text_arg(VALUE value) {
    VALUE str = rb_str_to_str(value);
    rb_encoding* enc = rb_enc_get(str);
    if (!code_points_are_unicode(enc)) {
        str = rb_str_encode(str, rb_enc_from_encoding(rb_utf8_encoding()), 0, Qnil);
        enc = rb_utf8_encoding();
    }
    // Bytes are widened one to one, so byte 0xE9 becomes the unit 0x00E9 and no byte value is
    // refused.
    const bool bytes_only = rb_enc_to_index(enc) == rb_ascii8bit_encindex();
    const char* p = RSTRING_PTR(str);
    const char* end = p + RSTRING_LEN(str);

    // First pass: count the code units (and let Ruby raise for invalid text
    // before anything is allocated).
    std::size_t units = 0;
    for (const char* q = p; q < end;) {
        if (bytes_only) {
            ++units;
            ++q;
            continue;
        }
        int len = 0;
        unsigned int cp = rb_enc_codepoint_len(q, end, &len, enc);
        units += utf16_units_for(cp);
        q += len;
    }

    WideText text;
    // The extra unit is room for the terminating 0: "abc" needs (3 + 1) * 2 = 8 bytes.
    text.holder = rb_str_buf_new(static_cast<long>((units + 1) * sizeof(WCHAR)));
    rb_obj_hide(text.holder);
    WCHAR* out = reinterpret_cast<WCHAR*>(RSTRING_PTR(text.holder));
    std::size_t n = 0;
    for (const char* q = p; q < end;) {
        if (bytes_only) {
            out[n++] = static_cast<WCHAR>(static_cast<unsigned char>(*q++));
            continue;
        }
        int len = 0;
        unsigned int cp = rb_enc_codepoint_len(q, end, &len, enc);
        n += put_utf16(cp, out + n);
        q += len;
    }
    out[n] = 0;
    // Both passes read through p, a pointer into str; without the guard the compiler could drop
    // str early and the buffer allocation above could collect it.
    RB_GC_GUARD(str);
    text.ptr = out;
    text.length = n;
    return text;
}

VALUE string_from_utf16(const WCHAR* text) {
    if (text == nullptr) return rb_utf8_str_new("", 0);
    std::size_t count = utf16_length(text);
    // Measuring and writing decode the units the same way, so the String is filled exactly.
    std::size_t bytes = utf8_size_of_utf16(text, count);
    VALUE str = rb_utf8_str_new(nullptr, static_cast<long>(bytes));
    utf16_to_utf8(text, count, RSTRING_PTR(str));
    return str;
}

VALUE string_from_counted_utf16(const WCHAR* text, int count) {
    if (text == nullptr || count <= 0) return Qnil;
    int size = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return Qnil;
    // The String starts one byte larger than needed and untagged; its length is cut to the bytes
    // written and the UTF-8 tag is added once it is filled.
    VALUE str = rb_str_new(nullptr, size + 1);
    int written = WideCharToMultiByte(CP_UTF8, 0, text, count, RSTRING_PTR(str), size + 1, nullptr, nullptr);
    if (written <= 0) return Qnil;
    rb_str_set_len(str, written);
    rb_enc_associate_index(str, rb_utf8_encindex());
    return str;
}

// Stops at the first zero byte, while the overload with a length keeps zero bytes.
VALUE string_from_bytes(const char* bytes) { return rb_utf8_str_new_cstr(bytes); }

VALUE string_from_bytes(const char* bytes, std::size_t length) {
    return rb_utf8_str_new(bytes, static_cast<long>(length));
}

}  // namespace kv
