// Registry data and Ruby values, both ways.
//
// Registry to Ruby by type: texts (REG_SZ, REG_BINARY, REG_LINK,
// REG_MULTI_SZ) as Strings of their UTF-16 code units, REG_EXPAND_SZ with
// the environment variables expanded, REG_DWORD and REG_QWORD as Integers.
// Ruby to registry: a small Integer as REG_DWORD, any other Integer as
// REG_QWORD, nil as REG_NONE and anything else as REG_SZ text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace kv::registry {

// Who asks for a value: `read` gives REG_DWORD unsigned and nil for what it
// cannot give; `get_values` gives REG_DWORD signed and leaves the others out.
enum class Reader { Read, Listing };

// The Ruby value of the data of a value (aligned for UTF-16), or Qundef
// for one that `get_values` leaves out. Data shorter than its type needs
// (a REG_DWORD of less than 4 bytes, a REG_QWORD of less than 8) gives nil
// to `read` and is left out of a listing.
VALUE value_from_data(DWORD type, const BYTE* data, std::size_t size, Reader reader);

// The data `write` stores for a Ruby value: text in `holder` (a hidden Ruby
// String, kept alive by the Stored on the stack), numbers in `number`.
struct Stored {
    DWORD type = REG_NONE;
    DWORD size = 0;
    VALUE holder = Qnil;
    std::uint64_t number = 0;  // little-endian, as Windows keeps it

    const BYTE* bytes() const {
        return NIL_P(holder) ? reinterpret_cast<const BYTE*>(&number)
                             : reinterpret_cast<const BYTE*>(RSTRING_PTR(holder));
    }
};

// Converts value for `write`. Raises RangeError for an Integer beyond 64
// bits and the text argument's TypeError for what is neither nil, an
// Integer nor text (true, false, Floats, Symbols).
void stored_from_value(VALUE value, Stored* out);

// A String (UTF-8) of count UTF-16 code units, nil for none: what
// string_from_counted_utf16 gives (a surrogate without its partner becomes
// U+FFFD), converted directly, as a listing makes two of them per value.
VALUE counted_text(const WCHAR* units, std::size_t count);

// Scratch space of `units` UTF-16 code units (or of `bytes` bytes) in a
// hidden Ruby String, which the garbage collector reclaims on every way out,
// a Ruby exception included. Aligned for any value type.
WCHAR* scratch_units(std::size_t units, VALUE* holder);
BYTE* scratch_bytes(std::size_t bytes, VALUE* holder);

}  // namespace kv::registry
