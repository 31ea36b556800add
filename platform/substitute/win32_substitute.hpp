// The Win32 substitute: an in-process model of the part of Win32 that
// kavrolib uses, for building and testing away from Windows. Include it
// through platform/win32.hpp.
#pragma once

#include "types.hpp"
#include "constants.hpp"
#include "process.hpp"
#include "window.hpp"
#include "message.hpp"
#include "timer.hpp"
#include "menu.hpp"
#include "mouse.hpp"
#include "text.hpp"

// Keyboard input, key state, characters and keyboard hooks.
#include "keyboard.hpp"
#include "hooks.hpp"

// winmm: MIDI output.
#include "midi.hpp"

// advapi32: the registry.
#include "registry.hpp"

// Window services: the cursor's clip rectangle and display counter, the
// caret, layered windows and icons, input-method contexts (imm32).
#include "cursor.hpp"
#include "caret.hpp"
#include "appearance.hpp"
#include "imm.hpp"

// The system: its version, its network adapters (iphlpapi), and libraries
// loaded at run time.
#include "system.hpp"

// kernel32: the module names and the memory of a process.
#include "modules.hpp"
#include "process_memory.hpp"
// kernel32: threads and critical sections.
#include "threads.hpp"
// user32: message boxes.
#include "message_box.hpp"

// user32 monitors, and gdi32: device contexts, brushes and pixels.
#include "monitor.hpp"
#include "gdi.hpp"
