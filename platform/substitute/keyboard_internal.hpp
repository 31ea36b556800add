// Steps shared by the substitute's keyboard files (keyboard.cpp, layouts.cpp,
// hooks.cpp) and the message queue (message.cpp). Internal, like state.hpp;
// its locking rule applies to each.
#pragma once

#include <initializer_list>

#include "state.hpp"

namespace kv::sub {

// ---------------------------------------------------------------- key state (keyboard.cpp)

// A thread's keyboard (lock held).
inline ThreadKeys& thread_keys(ThreadRec& t) { return t.input.keys; }

// The code key messages carry: the left and right modifiers as one.
inline UINT message_key(UINT vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU: return VK_MENU;
        default: return vk;
    }
}

// Whether a queued message is a keystroke or a mouse button that changes the
// key state when it is taken.
bool is_key_message(UINT msg);

// A thread took an input message from its queue: its key state follows
// (lock held).
void input_taken(ThreadRec& t, const MSG& m);

// MK_SHIFT and MK_CONTROL as the keyboard holds them now, for mouse
// messages (lock held).
UINT modifier_mouse_flags();

// TranslateMessage: WM_CHAR, WM_DEADCHAR (and the WM_SYS forms) posted for a
// key going down, by the thread's key state and layout (lock NOT held).
BOOL translate_key(const MSG& m);

// ---------------------------------------------------------------- layouts (layouts.cpp)

// The characters a key types in a key state; see ToUnicode. `dead` is the
// layout state that a dead key waits in, changed unless keep_state is set
// (lock held).
int key_characters(UINT vk, UINT scan, const BYTE* key_state, WCHAR* out, int size, bool keep_state,
                   WCHAR* dead);

// Publishes a thread's keyboard for the thread's own lock-free reads: the
// states of the keys that changed, the dead key and the layout in use.
// Called after every change of them (lock held), so the published key state
// is always the thread's own.
void publish_keys(ThreadKeys& keys, std::initializer_list<UINT> changed_keys);

// Reads what a thread published, without the lock: read_values (relaxed
// loads of the published values) runs between two looks at the count of
// changes. False when nothing consistent was read (nothing published yet,
// or a change under way or made meanwhile): the caller then takes the lock
// and reads the thread's keyboard itself.
template <class F>
bool read_published(const PublishedKeys& keys, F&& read_values) {
    const uint32_t before = keys.changes.load(std::memory_order_acquire);
    if (before == 0 || (before & 1) != 0) return false;
    read_values();
    std::atomic_thread_fence(std::memory_order_acquire);
    return keys.changes.load(std::memory_order_relaxed) == before;
}

// Whether a key carries the extended flag on a standard keyboard (the
// navigation block, the right Ctrl and Alt, the Windows keys, numpad Enter
// and divide).
bool is_extended_key(UINT vk);

// ---------------------------------------------------------------- hooks (hooks.cpp)

// Whether the thread, or every thread, has a WH_KEYBOARD hook (lock held).
bool has_keyboard_hooks(DWORD tid);

// Runs the WH_KEYBOARD chain of the calling thread for a key message about
// to be taken (HC_ACTION) or peeked at (HC_NOREMOVE). Nonzero: a hook
// swallowed the key (lock NOT held).
LRESULT call_keyboard_hooks(int code, WPARAM vk, LPARAM lp);

// Runs the WH_KEYBOARD_LL chain for a keystroke, each hook as the thread
// that installed it. Nonzero: a hook swallowed the key (lock NOT held).
LRESULT call_low_level_hooks(WPARAM msg, KBDLLHOOKSTRUCT* info);

}  // namespace kv::sub
