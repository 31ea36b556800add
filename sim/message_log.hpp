// The messages that reached the driver's windows' own procedures.
//
// Windows of classes the driver registers get log_class_proc as their class
// procedure; windows of built-in classes are subclassed with log_subclass_proc
// at once, which records and then chains to the class procedure. Either way
// the recording procedure is the window's original one: what a later
// subclass swallows never reaches the log. Logs outlive their windows.
//
// Each log keeps the newest `log_limit()` entries; older ones are dropped
// and counted, so a reader can tell a complete log from a cut one. The
// keyboard messages (WM_KEYFIRST to WM_KEYLAST) of every window are also kept
// in one log of their own, in arrival order, whichever window had the focus.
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

struct KeyLogEntry {
    HWND hwnd;
    LogEntry message;
};

LRESULT CALLBACK log_class_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK log_subclass_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Subclasses a window with log_subclass_proc, keeping its procedure to chain to.
bool log_subclass(HWND hwnd);

size_t log_size(HWND hwnd);
bool log_entry(HWND hwnd, size_t index, LogEntry* out);
// Entries dropped from the window's log since it was last cleared.
uint64_t log_dropped(HWND hwnd);
void log_clear(HWND hwnd);
// Forgets every log, those of destroyed windows too, and the key log.
void log_clear_all();

// How many entries a log keeps (the key log as well); at least 1.
size_t log_limit();
void set_log_limit(size_t limit);

size_t key_log_size();
bool key_log_entry(size_t index, KeyLogEntry* out);
uint64_t key_log_dropped();
void key_log_clear();

}  // namespace kv::sim
