// The layout refresh of the host main window, shared by the window-state,
// bar, tray and query functions: the host lays its frame out again around
// whatever was shown, hidden or resized, and the frame and everything in it
// are redrawn.
#pragma once

#include "platform/win32.hpp"

namespace kv::sketchup {

// Sends the host main window WM_SIZE (SIZE_RESTORED, no size) while it is
// disabled, so that it takes no input meanwhile, puts back its enabled
// state and redraws it with all its children. True when the host answered
// the WM_SIZE with 0; false without a host main window.
bool refresh_layout();
// The same for any window (KAVRO::Window.refresh); false for the null
// window, which would redraw the whole desktop.
bool refresh_layout(HWND window);

}  // namespace kv::sketchup
