// KAVRO::Sketchup's queries about the host process and its windows.
#pragma once

#include "core/ruby.hpp"

namespace kv::sketchup {

void define_query_functions(VALUE mSketchup);

}  // namespace kv::sketchup
