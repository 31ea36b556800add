// The status bar registry repair: the last step of the integration's
// teardown, when the host main window is destroyed.
#pragma once

namespace kv::sketchup {

// Records the host frame's status bar (bar 59393) as visible in the host's
// saved bar state, so the host shows it at its next start even when it was
// hidden through KAVRO::Sketchup when the host closed.
void repair_status_bar_registry();

}  // namespace kv::sketchup
