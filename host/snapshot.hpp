// KAVRO::Sketchup.get_viewport_snapshot, the viewport as a JPEG file: only
// in the full extension (kavrolib32_win64); the reduced one registers
// nothing.
#pragma once

#include "core/ruby.hpp"

namespace kv::sketchup {

void define_snapshot_functions(VALUE mSketchup);

}  // namespace kv::sketchup
