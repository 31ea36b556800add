// The state the integration keeps between messages, and the window
// procedures that report what happens in the host's windows.
//
// The host main window is subclassed at start-up and stays so until it is
// destroyed; the viewport, the scene tab control, the status bar, the scenes
// bar and the four toolbar containers are subclassed only while some
// observer wants their events.
#pragma once

#include "host/catalogue.hpp"

namespace kv::sketchup {

enum WindowState : unsigned { kRestored = 0, kMinimized = 1, kMaximized = 2, kFullScreen = 3 };

// A window subclassed on demand, and the procedure it had before: messages
// are passed on to it, and it goes back when the subclassing ends. The two
// are kept together, so that a procedure only ever goes back into the
// window it came from (the host may replace its viewport while it is
// subclassed).
struct Subclassed {
    HWND window = nullptr;  // null: not subclassed
    WNDPROC saved = nullptr;
    // The procedure to pass h's messages on to: null for any other window.
    WNDPROC next_for(HWND h) const { return h == window ? saved : nullptr; }
};

struct SavedProcedures {
    WNDPROC main = nullptr;
    Subclassed viewport;
    Subclassed scene_tabs;
    Subclassed status_bar;
    Subclassed scenes_bar;
    Subclassed containers[4];
};

struct IntegrationState {
    SavedProcedures saved;
    unsigned window_state = kRestored;  // as the main window procedure last reported it
    bool menu_attached = true;
    bool pointer_outside = true;
    POINT last_pointer = {0, 0};
    bool tab_click_permit = true;
    bool container_visible[4] = {};
    bool container_filled[4] = {};
    unsigned last_host_command = 0;
    bool torn_down = false;  // the main window is gone
};

extern IntegrationState state;

// Runs at load after discovery: the initial state, the viewport lookup and
// the main window subclassed.
void start_integration();

// Subclassing on demand, for the interest evaluation.
enum class Subclass { viewport, scene_tabs, status_bar, scenes_bar, containers };
void subclass(Subclass which);
void undo_on_demand_subclassing();

}  // namespace kv::sketchup
