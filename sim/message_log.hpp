// The messages that reached the driver's windows' own procedures.
//
// Windows of classes the driver registers get log_class_proc as their class
// procedure; windows of built-in classes are subclassed with log_subclass_proc
// at once, which records and then chains to the class procedure. Either way
// the recording procedure is the window's original one: what a later
// subclass swallows never reaches the log. Logs outlive their windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32.hpp"

namespace kv::sim {

struct LogEntry {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
};

LRESULT CALLBACK log_class_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK log_subclass_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Subclasses a window with log_subclass_proc, keeping its procedure to chain to.
bool log_subclass(HWND hwnd);

size_t log_size(HWND hwnd);
bool log_entry(HWND hwnd, size_t index, LogEntry* out);
void log_clear(HWND hwnd);

}  // namespace kv::sim
