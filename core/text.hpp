// Text between Ruby and Win32: Ruby Strings in and out (tagged UTF-8 when
// created here), UTF-16 code units towards Win32.
#pragma once

#include <cstddef>

#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace kv {

// UTF-16 text made from a Ruby value for a Win32 call. The code units live in
// a hidden Ruby String, so they are released by the garbage collector even
// when a Ruby exception leaves the calling function; keep the WideText on the
// stack for as long as the Win32 call uses ptr.
struct WideText {
    VALUE holder = Qnil;
    const WCHAR* ptr = nullptr;
    std::size_t length = 0;  // code units before the terminating 0
};

// Ruby's implicit string conversion (to_str) first; then one code unit per
// character (two for characters above U+FFFF), and a terminating 0. A String
// in the byte encoding gives one unit per byte; a String not valid in its own
// encoding raises ArgumentError.
WideText text_arg(VALUE value);

// A new String tagged UTF-8 from NUL-terminated UTF-16 text. A surrogate
// without its partner becomes U+FFFD; this never raises for bad text.
VALUE string_from_utf16(const WCHAR* text);

// A new String tagged UTF-8 from counted UTF-16 text, through
// WideCharToMultiByte; nil when that yields no bytes (a count of 0 included).
VALUE string_from_counted_utf16(const WCHAR* text, int count);

// A new String tagged UTF-8 holding the bytes as they are.
VALUE string_from_bytes(const char* bytes);
VALUE string_from_bytes(const char* bytes, std::size_t length);

}  // namespace kv
