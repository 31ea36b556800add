// Keyboard input of the host, reported to observers as the preview events
// "swp_on_key_down", "swp_on_key_up" and "swp_on_key_extended" (a key held
// and repeating), each with the key's name (its code when it has none), its
// code and the characters it types (nil for none). An observer that vetoes
// swallows the keystroke: the host never sees it.
//
// Two hooks: a thread keyboard hook on the host UI thread for ordinary keys,
// which also serves the menu shortcut table while the menu bar is detached,
// and a low-level keyboard hook for the three keys the thread hook leaves
// out: F1 and the left and right Windows keys, which it sees on the whole
// desktop, whichever program has the focus.
#pragma once

namespace kv::sketchup {

// Start-up: the low-level key states released, then both hooks installed
// (the low-level one first). Without a host main window nothing is installed.
void install_keyboard_hooks();

// Teardown: the low-level hook removed, then the thread hook.
void remove_keyboard_hooks();

}  // namespace kv::sketchup
