#include "registry/values.hpp"

#include <cstring>

#include "core/args.hpp"
#include "core/text.hpp"
#include "core/utf16.hpp"

namespace kv::registry {

namespace {

// The first expansion buffer, in code units; a longer expansion gets the
// size ExpandEnvironmentStringsW asks for.
constexpr DWORD kExpansionUnits = 4096;

// The data as UTF-16 code units, without the terminating 0 if there is one.
// An empty text gives nil; 0s inside (between the texts of a REG_MULTI_SZ)
// stay in the String.
VALUE text_value(const BYTE* data, std::size_t size) {
    std::size_t units = size / sizeof(WCHAR);
    const WCHAR* text = reinterpret_cast<const WCHAR*>(data);
    if (units > 0 && text[units - 1] == 0) --units;
    return counted_text(text, units);
}

// The text with its environment variables expanded. The stored text need not
// end with a 0, so a terminated copy is expanded. When the expansion fails
// the text is given as it is stored.
VALUE expanded_value(const BYTE* data, std::size_t size) {
    const std::size_t units = size / sizeof(WCHAR);
    VALUE source_holder, target_holder;
    WCHAR* source = scratch_units(units + 1, &source_holder);
    std::memcpy(source, data, units * sizeof(WCHAR));
    source[units] = 0;
    DWORD capacity = kExpansionUnits;
    // The environment may change between two calls; a few tries are enough.
    for (int attempt = 0; attempt < 4; ++attempt) {
        WCHAR* target = scratch_units(capacity, &target_holder);
        const DWORD needed = ExpandEnvironmentStringsW(source, target, capacity);
        if (needed == 0) break;
        if (needed <= capacity) {
            const VALUE expanded = counted_text(target, needed - 1);
            RB_GC_GUARD(target_holder);
            return expanded;
        }
        capacity = needed;
    }
    RB_GC_GUARD(source_holder);
    return text_value(data, size);
}

}  // namespace

VALUE counted_text(const WCHAR* units, std::size_t count) {
    if (count == 0) return Qnil;
    // Most names and settings are ASCII: one byte per unit.
    std::size_t ascii = 0;
    while (ascii < count && units[ascii] < 0x80) ++ascii;
    if (ascii == count) {
        VALUE text = rb_utf8_str_new(nullptr, static_cast<long>(count));
        char* bytes = RSTRING_PTR(text);
        for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(units[i]);
        return text;
    }
    VALUE text = rb_utf8_str_new(nullptr, static_cast<long>(utf8_size_of_utf16(units, count)));
    utf16_to_utf8(units, count, RSTRING_PTR(text));
    return text;
}

BYTE* scratch_bytes(std::size_t bytes, VALUE* holder) {
    *holder = rb_str_buf_new(static_cast<long>(bytes));
    rb_obj_hide(*holder);
    return reinterpret_cast<BYTE*>(RSTRING_PTR(*holder));
}

WCHAR* scratch_units(std::size_t units, VALUE* holder) {
    return reinterpret_cast<WCHAR*>(scratch_bytes(units * sizeof(WCHAR), holder));
}

VALUE value_from_data(DWORD type, const BYTE* data, std::size_t size, Reader reader) {
    const VALUE none = reader == Reader::Read ? Qnil : Qundef;
    switch (type) {
        case REG_SZ:
        case REG_BINARY:
        case REG_LINK:
        case REG_MULTI_SZ:
            return text_value(data, size);
        case REG_EXPAND_SZ:
            return expanded_value(data, size);
        case REG_DWORD: {
            if (size < sizeof(std::uint32_t)) return none;
            std::uint32_t bits;
            std::memcpy(&bits, data, sizeof bits);
            return reader == Reader::Read ? UINT2NUM(bits) : INT2NUM(static_cast<std::int32_t>(bits));
        }
        case REG_QWORD: {
            if (size < sizeof(std::int64_t)) return none;
            std::int64_t bits;
            std::memcpy(&bits, data, sizeof bits);
            return LL2NUM(bits);
        }
        default:
            return none;
    }
}

void stored_from_value(VALUE value, Stored* out) {
    if (NIL_P(value)) {
        out->type = REG_NONE;
        out->size = 0;
    } else if (is_small_integer(value)) {
        out->type = REG_DWORD;
        out->number = arg_u32(value);  // the low 32 bits: -1 is stored as 0xFFFFFFFF
        out->size = sizeof(std::uint32_t);
    } else if (RB_INTEGER_TYPE_P(value)) {
        out->type = REG_QWORD;
        out->number = static_cast<std::uint64_t>(arg_i64(value));  // RangeError beyond 64 bits
        out->size = sizeof(std::uint64_t);
    } else {
        const WideText text = text_arg(value);
        out->type = REG_SZ;
        out->holder = text.holder;
        out->size = static_cast<DWORD>((text.length + 1) * sizeof(WCHAR));  // with the terminating 0
    }
}

}  // namespace kv::registry
