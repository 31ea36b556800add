// KAVRO::Window: any window of the desktop through its handle. Each topic
// file defines its functions of the module; window_init.cpp runs them.
//
// Every argument that names a window is checked: nil is the null window,
// anything else must be a window, else TypeError "Given handle does not
// reference a valid window!".
#pragma once

#include "core/handles.hpp"
#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace kv::window {

inline HWND window_arg(VALUE value) { return kv::window_arg(value, true); }

// [left, top, right, bottom] and [x, y].
VALUE rect_value(const RECT& r);
VALUE point_value(LONG x, LONG y);

void define_state_functions(VALUE mWindow);        // states, activation, focus, showing
void define_identity_functions(VALUE mWindow);     // relatives, class, caption, process, menu
void define_geometry_functions(VALUE mWindow);     // rectangles, placement, position, size, window data
void define_message_functions(VALUE mWindow);      // sending, posting, peeking
void define_appearance_functions(VALUE mWindow);   // layered attributes, background, icon
void define_enumeration_functions(VALUE mWindow);  // window lists and searches
void define_input_method_functions(VALUE mWindow); // the focused window's input-method context

}  // namespace kv::window
