// The one window search of the extension: the first window, in the system's
// enumeration order, whose caption or class name matches a text. Used by
// KAVRO::Sketchup (restricted to the host process) and KAVRO::Window.
//
// Full match compares the whole texts (StrCmpW, or StrCmpIW without case).
// A partial match looks for the window's text inside the given text
// (StrStrW / StrStrIW with the given text as the string searched), so
// "Untitled - SketchUp Pro 2021 (read only)" finds the window captioned
// "Untitled - SketchUp Pro 2021", while "SketchUp" alone does not.
//
// A window whose text is empty never matches a partial search. Read
// literally, the empty text occurs in every text, so the first window
// without a caption (the host has many: its views, bars and tooltips) would
// answer every partial search, which is never the window asked for.
#pragma once

#include "platform/win32.hpp"

namespace kv {

struct WindowSearch {
    const WCHAR* text = nullptr;  // NUL-terminated
    bool by_class_name = false;   // else by caption
    bool full_match = true;
    bool case_sensitive = true;
    DWORD only_process = 0;  // 0: windows of any process
};

// Whether the window's text matches.
bool window_matches(const WindowSearch& search, HWND window);

// The first matching top-level window, or null.
HWND find_top_level_window(const WindowSearch& search);

// The first matching child of parent (any descendant with
// include_descendants), or null.
HWND find_child_window(const WindowSearch& search, HWND parent, bool include_descendants);

}  // namespace kv
