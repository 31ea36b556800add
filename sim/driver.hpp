// The KavroSim driver's shared pieces: the conversion of its Ruby arguments
// and the topics it serves, each registered by its own file.
//
// Ruby exceptions are longjmps, so every driver function works in two
// phases: Ruby arguments are checked and converted to plain values first
// (which may raise), then the Win32 work runs in code whose C++ objects are
// gone by the time a Ruby value is made or an error raised. Text handed to
// Win32 lives in Ruby-owned buffers (core/text.hpp).
#pragma once

#include <cstdint>

#include "backend.hpp"
#include "core/ruby.hpp"
#include "core/text.hpp"

namespace kv::sim {

// ---- Arguments (may raise)

// A handle: an Integer or nil (the null handle).
std::uint64_t handle_arg(VALUE v);
inline HWND window_arg(VALUE v) { return reinterpret_cast<HWND>(handle_arg(v)); }
inline HMENU menu_arg(VALUE v) { return reinterpret_cast<HMENU>(handle_arg(v)); }
VALUE handle_value(const void* h);

// Any Integer that fits 64 bits, signed or unsigned, as its 64-bit pattern.
std::uint64_t bits64_arg(VALUE v);
// An Integer from -2**31 to 2**32 - 1, as its 32-bit pattern.
std::uint32_t u32_arg(VALUE v);
int int_arg(VALUE v);
// The same, with nil giving the default.
std::uint32_t u32_arg(VALUE v, std::uint32_t otherwise);
int int_arg(VALUE v, int otherwise);

// UTF-16 text for Win32 from a String (kept alive by the WideText's holder).
WideText wide_arg(VALUE v);

// A String (UTF-8) from counted UTF-16 units; "" for none.
VALUE string_value(const WCHAR* units, int count);

// [left, top, right, bottom]
VALUE rect_value(const RECT& r);

// Raises NotImplementedError unless the backend can simulate other processes.
void need_simulated_processes();

// Runs fn as the thread that owns the window (no Ruby inside fn): a window
// of a simulated process is changed by its own thread, as Win32 requires.
template <class Fn>
auto as_owner(HWND h, Fn fn) -> decltype(fn()) {
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(h, &pid);
    bool acting = tid && tid != GetCurrentThreadId() && backend().begin_as(pid, tid);
    auto result = fn();
    if (acting) backend().end_as();
    return result;
}

// ---- Topics: each defines its functions of KavroSim

void define_windows(VALUE module);    // windows: create, destroy, show, queries, tree
void define_messages(VALUE module);   // messages, the loop, timers, the message log
void define_processes(VALUE module);  // processes, threads, capabilities
void define_menus(VALUE module);      // menus and menu bars
void define_constants(VALUE module);  // Win32 constants by name
void define_input(VALUE module);      // what a user does: dragging, activating, scene tabs
void define_midi(VALUE module);       // MIDI output devices and what they received (substitute only)
void define_registry(VALUE module);   // registry keys and values, REG_ types
void define_keyboard(VALUE module);   // keys pressed and text typed, layouts, keys the host handles itself
void define_system(VALUE module);     // cursor, capture, caret, focus; the version, adapters, timer ids
void define_user_messages(VALUE module);  // user message records by hand, windows that record them
void define_message_boxes(VALUE module);  // open message boxes and answering them
void define_images(VALUE module);          // GDI+, painting known pixels, JPEG files read back
void define_screen(VALUE module);     // monitors and the pixels windows show
void define_host(VALUE module);       // what the simulated host does with its windows
void define_host_events(VALUE module);  // the host's own reaction to messages that reach its windows

}  // namespace kv::sim
