// Window, menu and other handles between Ruby and Win32: Integers holding
// the handle's unsigned 64-bit value, nil for the null handle.
#pragma once

#include <cstdint>

#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace kv {

// nil gives the null handle; any other value is read as an unsigned 64-bit
// integer. With check set, a non-null value that is not a window (menu)
// raises TypeError. The null handle always passes.
HWND window_arg(VALUE value, bool check);
HMENU menu_arg(VALUE value, bool check);

// nil gives 0; anything else is read as an unsigned 64-bit integer.
std::uint64_t unsigned_arg(VALUE value);

// nil for the null handle, else an Integer with the handle's unsigned 64-bit value.
VALUE handle_result(const void* handle);

}  // namespace kv
