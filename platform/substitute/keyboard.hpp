// The keyboard: key state, synthetic input and the characters keys type.
//
// Input made with SendInput goes through the low-level keyboard hooks and
// then, as key messages, into the queue of the thread that has the keyboard
// focus (the thread of the foreground window). A thread's own key state
// follows the key messages it takes from its queue; the asynchronous state
// follows the input as it is made. The keys type characters by the keyboard
// layout in use: US by default, or US-international with dead keys, chosen
// with kvsub_set_keyboard_layout (sim_control.hpp).
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

// The calling thread's key state: bit 15 (the value is negative) while the
// key is down, bit 0 while it is toggled (each press flips it).
SHORT GetKeyState(int virtualKey);
// The key as the input stands now: 0x8000 while it is down, and bit 0 when it
// went down since the last call for it.
SHORT GetAsyncKeyState(int virtualKey);
// The calling thread's key state, one byte a key: 0x80 down, 0x01 toggled.
BOOL GetKeyboardState(BYTE* keyState);

// Keyboard, mouse and hardware records (cbSize must be sizeof(INPUT), 40);
// answers the records inserted, 0 with ERROR_INVALID_PARAMETER for a bad
// size or record type. Mouse records act as kvsub_mouse_input does, from the
// position their flags give. A hardware record is delivered as its message
// (wParam from its two words, lParam 0) to the window with the keyboard focus.
UINT SendInput(UINT count, LPINPUT inputs, int size);

// The characters of a key in a key state, by the current layout. Answers the
// number of characters written, 0 for none, -1 for a dead key (its spacing
// form is written). Bit 2 of flags leaves the layout's dead-key state alone;
// otherwise a dead key waits for the next key, which it combines with.
int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferSize, UINT flags);
// MAPVK_VK_TO_VSC, MAPVK_VSC_TO_VK, MAPVK_VK_TO_CHAR and MAPVK_VSC_TO_VK_EX
// by the current layout; 0 where there is no mapping.
UINT MapVirtualKeyW(UINT code, UINT mapType);
// The key that types a character: the virtual key in the low byte, the
// shift state in the high byte (1 Shift, 2 Ctrl); -1 when no key types it.
SHORT VkKeyScanW(WCHAR ch);

}  // extern "C"
