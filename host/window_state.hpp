// KAVRO::Sketchup: the state of the host main window (full screen,
// maximized, minimized, restored), its menu bar and the viewport's border.
#pragma once

#include "core/ruby.hpp"

namespace kv::sketchup {

// At start-up: the frame style, extended style and placement that leaving
// full screen gives back start as the host's defaults.
void reset_window_state();

void define_window_state_functions(VALUE mSketchup);

}  // namespace kv::sketchup
