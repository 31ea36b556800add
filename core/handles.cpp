/*
 * Translates handles to and from Ruby Integers through their unsigned address bits, with nil and
 * the null handle standing for each other.
 */
#include "core/handles.hpp"

namespace kv {

HWND window_arg(VALUE value, bool check) {
    if (NIL_P(value)) return nullptr;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(NUM2ULL(value)));
    // The Integer 0 also becomes the null handle, so it skips the IsWindow test just as nil does,
    // even with check set.
    if (check && hwnd != nullptr && !IsWindow(hwnd))
        rb_raise(rb_eTypeError, "Given handle does not reference a valid window!");
    return hwnd;
}

HMENU menu_arg(VALUE value, bool check) {
    if (NIL_P(value)) return nullptr;
    HMENU menu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(NUM2ULL(value)));
    if (check && menu != nullptr && !IsMenu(menu))
        rb_raise(rb_eTypeError, "Given handle does not reference a valid menu!");
    return menu;
}

std::uint64_t unsigned_arg(VALUE value) {
    if (NIL_P(value)) return 0;
    return NUM2ULL(value);
}

VALUE handle_result(const void* handle) {
    if (handle == nullptr) return Qnil;
    return ULL2NUM(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
}

}  // namespace kv
