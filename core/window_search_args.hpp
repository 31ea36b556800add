// The arguments of the find_* functions of KAVRO::Sketchup and KAVRO::Window,
// read in one place:
//
//   top-level searches: text, full_match = true, case_sensitive = true
//   child searches:     parent, text, include_descendants = false,
//                       full_match = true, case_sensitive = true
//
// The count is checked first, then each argument is converted in that order
// (raising as the conversions do), before the caller builds anything. A
// KAVRO::Sketchup search sets the host-process limit itself.
#pragma once

#include "core/ruby.hpp"
#include "core/window_search.hpp"

namespace kv {

struct WindowSearchArgs {
    WindowSearch search;
    VALUE text = Qnil;  // holds search.text: RB_GC_GUARD it after the search
    bool children = false;
    HWND parent = nullptr;  // child searches: the window searched below
    bool descendants = false;
};

WindowSearchArgs window_search_args(int argc, VALUE* argv, bool children, bool by_class_name);

// The first matching window, top-level or below the parent, or null.
HWND run_window_search(const WindowSearchArgs& args);

}  // namespace kv
