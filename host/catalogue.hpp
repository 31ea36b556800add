// The window catalogue: the host main window of this process and the bars
// inside it, found once at load, and the lookups over them that the rest of
// KAVRO::Sketchup shares.
//
// The host has three window layouts, chosen by the version read at load:
// the older frame (major version 12 and below: toolbars dock in MFC control
// bars), the docking pane (13 and above, below 23.0: toolbars and trays dock
// in "Afx:DockPane" windows) and Qt (23.0 and above: no dock panes).
#pragma once

#include <cstdint>

#include "platform/win32.hpp"

namespace kv::sketchup {

constexpr int kContainerSlots = 8;  // 1-4 toolbar containers, 5-8 tray dock panes

struct Catalogue {
    DWORD process_id = 0;  // Process.pid at load
    HWND main_window = nullptr;
    DWORD ui_thread = 0;  // the thread that created the main window
    HINSTANCE instance = nullptr;
    HMENU menu_bar = nullptr;  // the host's own menu bar, kept while detached
    HWND status_bar = nullptr;
    HWND scenes_bar = nullptr;
    HWND scene_tabs = nullptr;  // the SysTabControl32 of the scenes bar
    // Slot k (1-8) is containers[k - 1]; count is every candidate met, which
    // can exceed eight.
    HWND containers[kContainerSlots] = {};
    unsigned container_count = 0;
    HWND viewport = nullptr;  // valid only after find_viewport()
};

extern Catalogue catalogue;

// Fills the catalogue (all but the viewport). Runs once, at load; reads
// Process.pid through Ruby, which may raise out of the load.
void discover_host();

// Makes the viewport entry valid again when it is unset or no longer a
// window, and answers it (null without a host main window).
HWND find_viewport();

// The viewport's client area in screen coordinates; false when there is no
// viewport.
bool viewport_client_rect(RECT* out);

// True when a direct child of the container (itself a child of the host
// main window) has WS_VISIBLE.
bool has_visible_child(HWND container);

// True when the main window's style lacks a bit of WS_CAPTION; false
// without a main window.
bool is_full_screen();

// The position (0-7) of a window in the container table, or 0 when it is
// not there (as the container procedure takes it).
int container_index(HWND window);

}  // namespace kv::sketchup
