#include "host/keyboard_hooks.hpp"

#include <cstring>

#include "core/gc_root.hpp"
#include "core/protect.hpp"
#include "core/utf16.hpp"
#include "host/catalogue.hpp"
#include "host/observers.hpp"
#include "host/shortcuts.hpp"
#include "keyboard/key_resolution.hpp"
#include "keyboard/key_tables.hpp"

namespace kv::sketchup {

namespace {

// ToUnicode's flag that leaves the keyboard state alone: a hook that only
// looks at a key must not take a dead key the user's next key is waiting for.
constexpr UINT kKeepKeyboardState = 0x4;

HHOOK g_thread_hook = nullptr;
HHOOK g_low_level_hook = nullptr;

// The keys only the low-level hook reports: -1 released, 0 pressed once,
// 1 held and repeating.
enum LowLevelKey { kF1, kLeftWindows, kRightWindows, kLowLevelKeys };
short g_low_level_state[kLowLevelKeys] = {-1, -1, -1};

bool released(LPARAM lp) { return (lp & 0x80000000) != 0; }

// The values keystrokes report, each made once and kept: the first argument
// by key code (slots 0 to 255: the key's name, a frozen String, or the code
// itself when the key has no name) and the ASCII characters keys type
// (slots 256 to 383, frozen Strings). Dispatch gives every observer that
// answers a copy of its own of each String (a copy shares the frozen bytes
// and their encoding), so a keystroke makes no String for an observer that
// does not answer. Nil in a slot not yet made; the Array is made on first
// use.
constexpr long kKeySlots = 256;
constexpr long kTypedSlots = kKeySlots;
constexpr long kSlots = kTypedSlots + 128;
GcRoot g_key_values;

// The slot's value, or Qundef when it is not made yet.
[[gnu::always_inline]] inline VALUE kept_value(long slot) {
    VALUE values = g_key_values.get();
    if (NIL_P(values)) return Qundef;
    VALUE value = RARRAY_AREF(values, slot);
    return NIL_P(value) ? Qundef : value;
}

// Keeps what make() answers in the slot (under protection: making it may
// raise) and answers it; Qundef should making it fail.
template <typename Make>
VALUE keep_value(long slot, Make make) {
    Protected made = protect([&] {
        VALUE values = g_key_values.get();
        if (NIL_P(values)) {
            values = rb_ary_new_capa(kSlots);
            rb_ary_resize(values, kSlots);
            g_key_values.set(values);
        }
        VALUE value = make();
        rb_ary_store(values, slot, value);
        return value;
    });
    return made.ok() ? made.value : Qundef;
}

VALUE frozen_utf8(const char* bytes, long length) { return rb_obj_freeze(rb_utf8_str_new(bytes, length)); }

// The first argument of a key event: the key's name, or its code when the
// name table has none.
VALUE name_argument(std::int32_t code) {
    if (code < 0 || code >= kKeySlots) return INT2NUM(code);  // no key of the tables
    VALUE kept = kept_value(code);
    if (kept != Qundef) return kept;
    return keep_value(code, [=] {
        const keys::NamedKey* k = keys::key_tables().name_of(code);
        return k ? frozen_utf8(k->utf8, static_cast<long>(k->utf8_length)) : INT2FIX(code);
    });
}

// The third: what the key types, nil for nothing. Characters beyond ASCII
// are made for the one keystroke (frozen too, for the copies).
VALUE typed_argument(const WCHAR* typed, int n) {
    if (n < 1) return Qnil;  // a dead key (-1) types nothing yet
    const auto first = static_cast<std::uint16_t>(typed[0]);
    if (n == 1 && first < 0x80) {
        VALUE kept = kept_value(kTypedSlots + first);
        if (kept != Qundef) return kept;
        const char c = static_cast<char>(first);
        return keep_value(kTypedSlots + first, [&] { return frozen_utf8(&c, 1); });
    }
    char utf8[16 * 4];
    const std::size_t bytes = utf16_to_utf8(typed, static_cast<std::size_t>(n), utf8);
    Protected made = protect([&] { return frozen_utf8(utf8, static_cast<long>(bytes)); });
    return made.ok() ? made.value : Qundef;
}

// Tells the observers of a keystroke; answers false when one vetoed it.
bool report_key(Event event, std::int32_t code, UINT scan) {
    BYTE state[256];
    if (!GetKeyboardState(state)) std::memset(state, 0, sizeof state);
    WCHAR typed[16];
    const int n = ToUnicode(static_cast<UINT>(code), scan, state, typed, 16, kKeepKeyboardState);
    VALUE argv[3] = {name_argument(code), INT2NUM(code), typed_argument(typed, n)};
    if (argv[0] == Qundef || argv[2] == Qundef) return true;  // no memory for them: the key passes
    const bool pass = notify_all(event, 3, argv, true);
    RB_GC_GUARD(argv[2]);
    return pass;
}

bool low_level_only(std::int32_t code) { return code == VK_F1 || code == VK_LWIN || code == VK_RWIN; }

LRESULT CALLBACK thread_keyboard_proc(int code, WPARAM wp, LPARAM lp) {
    const auto key = static_cast<std::int32_t>(wp);
    if (code != HC_ACTION || low_level_only(key)) return CallNextHookEx(g_thread_hook, code, wp, lp);
    if (interest.key_events) {
        // The keystroke's own scan code: bits 16 to 23 of the key message's lParam.
        const UINT scan = static_cast<UINT>((lp >> 16) & 0xFF);
        const Event event = released(lp) ? Event::key_up : (lp & 0x40000000) ? Event::key_extended : Event::key_down;
        if (!report_key(event, key, scan)) {
            CallNextHookEx(g_thread_hook, 0, wp, lp);
            return 1;
        }
    }
    // The host's shortcuts, while its menu bar is away.
    if (!released(lp) && has_shortcuts() && GetMenu(catalogue.main_window) != catalogue.menu_bar) {
        KeyCombination combination;
        combination.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        combination.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
        combination.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        combination.key = key;
        run_shortcut(combination);
    }
    return CallNextHookEx(g_thread_hook, 0, wp, lp);
}

LRESULT CALLBACK low_level_keyboard_proc(int code, WPARAM wp, LPARAM lp) {
    if (!interest.key_events || code != HC_ACTION) return CallNextHookEx(g_low_level_hook, code, wp, lp);
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    const auto key = static_cast<std::int32_t>(info->vkCode);
    if (!low_level_only(key)) return CallNextHookEx(g_low_level_hook, code, wp, lp);
    short& s = g_low_level_state[key == VK_F1 ? kF1 : key == VK_LWIN ? kLeftWindows : kRightWindows];
    const bool up = wp == WM_KEYUP || wp == WM_SYSKEYUP;
    s = up ? -1 : s != -1 ? 1 : 0;
    const Event event = s == -1 ? Event::key_up : s == 0 ? Event::key_down : Event::key_extended;
    const bool pass = report_key(event, key, info->scanCode);
    const LRESULT next = CallNextHookEx(g_low_level_hook, 0, wp, lp);
    return pass ? next : 1;
}

}  // namespace

void install_keyboard_hooks() {
    for (short& s : g_low_level_state) s = -1;
    if (!catalogue.main_window) return;
    g_low_level_hook = SetWindowsHookExW(WH_KEYBOARD_LL, low_level_keyboard_proc, catalogue.instance, 0);
    g_thread_hook = SetWindowsHookExW(WH_KEYBOARD, thread_keyboard_proc, nullptr, catalogue.ui_thread);
}

void remove_keyboard_hooks() {
    if (g_low_level_hook) UnhookWindowsHookEx(g_low_level_hook);
    g_low_level_hook = nullptr;
    if (g_thread_hook) UnhookWindowsHookEx(g_thread_hook);
    g_thread_hook = nullptr;
}

}  // namespace kv::sketchup
