// A bench-only Ruby extension: the least that KAVRO::Window.get_windows and
// KAVRO::Timer.start/stop can cost, done from C++.
//
//   KavroWin32Bench.enum_windows     -> Array of one Integer per top-level window
//   KavroWin32Bench.timer_pairs(n)   -> n, after n SetTimer/KillTimer pairs
//
// bench/win32_bench.rb compiles it against the Win32 substitute of the build.

#include <vector>

#include "core/export.hpp"
#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace {

BOOL CALLBACK collect(HWND w, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(w);
    return TRUE;
}

// EnumWindows into a plain list, then one Integer per window.
VALUE enum_windows(VALUE) {
    std::vector<HWND> windows;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    VALUE array = rb_ary_new_capa(static_cast<long>(windows.size()));
    for (HWND w : windows) rb_ary_push(array, ULL2NUM(reinterpret_cast<uintptr_t>(w)));
    return array;
}

void CALLBACK never_called(HWND, UINT, UINT_PTR, DWORD) {}

// All started, then all stopped, as the Ruby side does.
VALUE timer_pairs(VALUE, VALUE count) {
    const long n = NUM2LONG(count);
    std::vector<UINT_PTR> ids(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) ids[static_cast<size_t>(i)] = SetTimer(nullptr, 0, 60000, never_called);
    for (UINT_PTR id : ids) KillTimer(nullptr, id);
    return LONG2NUM(n);
}

}  // namespace

KV_EXPORT void Init_kavro_win32_bench() {
    VALUE m = rb_define_module("KavroWin32Bench");
    rb_define_module_function(m, "enum_windows", RUBY_METHOD_FUNC(enum_windows), 0);
    rb_define_module_function(m, "timer_pairs", RUBY_METHOD_FUNC(timer_pairs), 1);
}
