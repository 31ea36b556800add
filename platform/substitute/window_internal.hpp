// Steps shared by the substitute's window files (class.cpp, window_lifetime.cpp,
// default_proc.cpp, window_data.cpp, tree.cpp, position.cpp, placement.cpp,
// coordinates.cpp, activation.cpp). Internal, like state.hpp; the locking rule
// of state.hpp applies to each.
#pragma once

#include "state.hpp"

#include <string>
#include <vector>

namespace kv::sub {

// Takes a window out of its parent's list of children (lock held).
void unlink(Window& w);

// Copies text into a caller's buffer of `size` units as WM_GETTEXT does:
// at most size - 1 units and a NUL; answers the units copied.
LRESULT copy_text(const std::u16string& text, WPARAM size, LPARAM buffer);

// A window created with WS_MAXIMIZE, WS_MINIMIZE or WS_VISIBLE takes that
// state at the end of CreateWindowExW (lock NOT held).
void show_created(HWND h, DWORD requested_style);

// Where a minimized top-level window is parked: both coordinates.
constexpr int kMinimizedPosition = -32000;

// Whether a window is a top-level window of the desktop (not message-only).
inline bool is_desktop_child(const Window& w) { return w.parent == st().desktop; }

// Moves a window in its parent's Z order (lock held).
void reorder(Window& w, HWND after);

// The active window of a thread (lock held).
HWND thread_active(DWORD tid);

// The window to activate when `h` stops being active: its owner, else the
// next visible, enabled, not minimized top-level window of the same thread
// (lock NOT held).
HWND next_to_activate(HWND h);

// Whether `inner` is `outer` or one of its descendants (lock held).
bool within(HWND inner, HWND outer);

}  // namespace kv::sub
