// The simulated host's own reaction to the messages its windows receive
// (driver_host_events.cpp): the recording procedures hand each message on.
#pragma once

#include "win32.hpp"

namespace kv::sim {

// Runs the Ruby block set for the window, if any, protected; never raises.
void host_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept;

}  // namespace kv::sim
