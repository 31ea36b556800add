// KavroSim: the keyboard, as a user types on it. Keys go through SendInput
// on the substitute and on real Win32 alike, so hooks, key state and key
// messages are the system's own on both.
//
//   send_key(vk, up = false)        -> records inserted (the scan code and
//                                      extended flag of a standard keyboard)
//   send_text(text)                 -> records inserted: each character by
//                                      the keys that type it in the layout in
//                                      use (Shift or Ctrl held as needed), or
//                                      as a Unicode keystroke when none does
//   set_keyboard_layout(name)       -> true when the layout is in use
//                                      (:us or :us_international)
//   dead_keys?                      -> whether the layout in use has dead keys
//   host_shortcut(window, vk, command, modifiers)
//       the window handles this key itself (a host accelerator): on its key
//       going down with exactly these modifiers held (1 Ctrl, 2 Alt,
//       4 Shift), it sends WM_COMMAND(command) to its top-level window
//       before anything else sees the key; command 0 removes it
//
// sim/lib/kavro_sim/input.rb gives the Ruby forms that wait for the input
// to arrive (key_down, key_up, press_key, type_text, keyboard_layout=).
#include "host_shortcuts.hpp"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "core/define.hpp"
#include "driver.hpp"
#include "keyboard_control.hpp"

namespace kv::sim {
namespace {

// The keys that carry the extended flag on a standard keyboard.
bool extended_key(UINT vk) {
    switch (vk) {
        case VK_RCONTROL:
        case VK_RMENU:
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_DIVIDE:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
        case VK_SNAPSHOT:
            return true;
        default:
            return false;
    }
}

INPUT key_record(UINT vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(vk);
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0u) | (extended_key(vk) ? KEYEVENTF_EXTENDEDKEY : 0u);
    return in;
}

VALUE send_key(int argc, VALUE* argv, VALUE) {
    VALUE vk, up;
    rb_scan_args(argc, argv, "11", &vk, &up);
    const UINT code = u32_arg(vk);
    if (code == 0 || code > 254) rb_raise(rb_eArgError, "a virtual key is from 1 to 254");
    INPUT in = key_record(code, RTEST(up));
    return UINT2NUM(SendInput(1, &in, sizeof in));
}

VALUE send_text(VALUE, VALUE text) {
    WideText t = wide_arg(text);
    std::vector<INPUT> records;
    for (std::size_t i = 0; i < t.length; ++i) {
        const SHORT scan = VkKeyScanW(t.ptr[i]);
        if (scan == -1) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = static_cast<WORD>(t.ptr[i]);
            in.ki.dwFlags = KEYEVENTF_UNICODE;
            records.push_back(in);
            in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            records.push_back(in);
            continue;
        }
        const UINT vk = scan & 0xFF;
        const UINT shift = (scan >> 8) & 0xFF;
        const UINT modifiers[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
        for (int m = 0; m < 3; ++m)
            if (shift & (1u << m)) records.push_back(key_record(modifiers[m], false));
        records.push_back(key_record(vk, false));
        records.push_back(key_record(vk, true));
        for (int m = 2; m >= 0; --m)
            if (shift & (1u << m)) records.push_back(key_record(modifiers[m], true));
    }
    RB_GC_GUARD(t.holder);
    const UINT sent = records.empty() ? 0 : SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
    return UINT2NUM(sent);
}

VALUE set_keyboard_layout(VALUE, VALUE name) {
    const ID id = rb_sym2id(rb_to_symbol(name));
    const WCHAR* layout;
    if (id == rb_intern("us"))
        layout = KV_TEXT("00000409");
    else if (id == rb_intern("us_international"))
        layout = KV_TEXT("00020409");
    else
        rb_raise(rb_eArgError, "keyboard layouts are :us and :us_international");
    return use_keyboard_layout(layout) ? Qtrue : Qfalse;
}

VALUE dead_keys_p(VALUE) {
    BYTE state[256] = {};
    WCHAR out[4];
    // Bit 2 of the flags: the probe leaves no dead key waiting.
    return ToUnicode(VK_OEM_7, MapVirtualKeyW(VK_OEM_7, MAPVK_VK_TO_VSC), state, out, 4, 4) < 0 ? Qtrue : Qfalse;
}

// ---- Keys the host handles itself

std::mutex g_mutex;
std::map<std::pair<HWND, std::pair<UINT, UINT>>, UINT> g_host_shortcuts;

UINT held_modifiers() {
    return ((GetKeyState(VK_CONTROL) & 0x8000) ? 1u : 0u) | ((GetKeyState(VK_MENU) & 0x8000) ? 2u : 0u) |
           ((GetKeyState(VK_SHIFT) & 0x8000) ? 4u : 0u);
}

VALUE host_shortcut(VALUE, VALUE window, VALUE vk, VALUE command, VALUE modifiers) {
    HWND h = window_arg(window);
    const UINT key = u32_arg(vk), cmd = u32_arg(command), mods = u32_arg(modifiers);
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto k = std::make_pair(h, std::make_pair(key, mods & 7u));
    if (cmd == 0)
        g_host_shortcuts.erase(k);
    else
        g_host_shortcuts[k] = cmd;
    return Qnil;
}

const Function kFunctions[] = {
    fn<-1>("send_key", send_key),
    fn<1>("send_text", send_text),
    fn<1>("set_keyboard_layout", set_keyboard_layout),
    fn<0>("dead_keys?", dead_keys_p),
    fn<4>("host_shortcut", host_shortcut),
};

}  // namespace

bool host_handles_key(HWND hwnd, UINT msg, WPARAM wparam) {
    if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN) return false;
    UINT command = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_host_shortcuts.empty()) return false;
        const auto it =
            g_host_shortcuts.find(std::make_pair(hwnd, std::make_pair(static_cast<UINT>(wparam), held_modifiers())));
        if (it == g_host_shortcuts.end()) return false;
        command = it->second;
    }
    SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_COMMAND, command, 0);
    return true;
}

void define_keyboard(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
