// KAVRO::Sketchup: the bars around the drawing area — the status bar, the
// scenes bar and its tabs, and the four toolbar containers.
#pragma once

#include "core/ruby.hpp"

namespace kv::sketchup {

void define_bar_functions(VALUE mSketchup);

}  // namespace kv::sketchup
