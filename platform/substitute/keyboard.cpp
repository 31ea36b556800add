// The keyboard: synthetic input (SendInput), the asynchronous key state and
// each thread's key state, and key messages translated into characters.
//
// A keystroke made with SendInput first goes through the low-level keyboard
// hooks (hooks.cpp), which may swallow it; the asynchronous state then
// follows it, and it is queued as a key message to the thread of the
// foreground window, for its focus window (or, when no window has the focus,
// its active window, as a WM_SYS message). A thread's own key state changes
// only as it takes key messages from its queue (message.cpp), after its
// WH_KEYBOARD hooks have seen them.
//
// The messages carry Win32's lParam: the repeat count (1), the scan code,
// the extended flag, the context code (Alt held), the previous state and the
// transition. Alt held without Ctrl makes the WM_SYS forms, as does F10.
// VK_PACKET messages (KEYEVENTF_UNICODE) carry the character in the high
// word of lParam instead.
#include "keyboard_internal.hpp"

#include <cstring>

using namespace kv::sub;

namespace {

// The keyboard as the input stands, and the serial of the next keystroke
// queued. Guarded by the state's mutex.
struct SystemKeys {
    BYTE state[256] = {};
    bool pressed_since_read[256] = {};  // bit 0 of GetAsyncKeyState
    uint64_t next_keystroke = 1;
};
SystemKeys g_keys;

bool is_down(const BYTE* state, UINT vk) { return (state[vk & 0xFF] & 0x80) != 0; }

// The key that went down: Shift, Ctrl and Alt are told apart by their scan
// code (right Shift 0x36) or extended flag (right Ctrl and Alt).
UINT physical_key(UINT vk, UINT scan, bool extended) {
    switch (vk) {
        case VK_SHIFT: return (scan & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
        case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
        default: return vk & 0xFF;
    }
}

// One key of a key state goes down or up. Going down flips its toggle; Shift,
// Ctrl and Alt follow their left and right keys.
void set_key(BYTE* state, UINT key, bool down) {
    auto set = [&](UINT k, bool d) {
        if (d && !(state[k] & 0x80)) state[k] ^= 0x01;
        state[k] = static_cast<BYTE>(d ? (state[k] | 0x80) : (state[k] & ~0x80));
    };
    set(key, down);
    const UINT both = message_key(key);
    if (both == key) return;
    const UINT left = both == VK_SHIFT ? VK_LSHIFT : both == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
    set(both, is_down(state, left) || is_down(state, left + 1));
}

// The message a keystroke makes (lock held).
struct Keystroke {
    UINT msg;
    LPARAM lp;
    bool alt;
};

Keystroke make_keystroke(UINT vk, UINT key, UINT scan, bool extended, bool up) {
    const BYTE* s = g_keys.state;
    const bool alt = key == VK_LMENU || key == VK_RMENU ? !up : is_down(s, VK_MENU);
    const bool ctrl = key == VK_LCONTROL || key == VK_RCONTROL ? !up : is_down(s, VK_CONTROL);
    const bool sys = (alt && !ctrl) || vk == VK_F10;
    Keystroke k{};
    k.alt = alt;
    k.msg = sys ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    if (vk == VK_PACKET) {
        k.lp = static_cast<LPARAM>(1u | (static_cast<DWORD>(scan & 0xFFFF) << 16));
        return k;
    }
    DWORD lp = 1u | ((scan & 0xFFu) << 16);
    if (extended) lp |= 1u << 24;
    if (alt && (sys || !up)) lp |= 1u << 29;
    if (up || is_down(s, key)) lp |= 1u << 30;
    if (up) lp |= 1u << 31;
    k.lp = static_cast<LPARAM>(lp);
    return k;
}

// Where keyboard input goes (lock held): the focus window of the foreground
// window's thread, or its active window when nothing has the focus (then
// the message becomes a WM_SYS one). Null when no window takes it.
HWND keyboard_target(UINT* msg, ThreadRec** thread) {
    Window* fg = find_window(st().foreground);
    ThreadRec* t = fg ? find_thread(fg->tid) : nullptr;
    if (!t) return nullptr;
    *thread = t;
    if (find_window(t->input.focus)) return t->input.focus;
    if (!find_window(t->input.active)) return nullptr;
    if (*msg == WM_KEYDOWN) *msg = WM_SYSKEYDOWN;
    if (*msg == WM_KEYUP) *msg = WM_SYSKEYUP;
    return t->input.active;
}

bool keyboard_record(const KEYBDINPUT& ki) {
    const bool up = (ki.dwFlags & KEYEVENTF_KEYUP) != 0;
    bool extended = (ki.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0;
    const UINT scan = ki.wScan;
    UINT vk;
    if (ki.dwFlags & KEYEVENTF_UNICODE) {
        vk = VK_PACKET;
    } else if (ki.dwFlags & KEYEVENTF_SCANCODE) {
        if ((scan & 0xFF00) == 0xE000) extended = true;
        vk = MapVirtualKeyW((extended ? 0xE000u : 0u) | (scan & 0xFF), MAPVK_VSC_TO_VK_EX);
    } else {
        vk = ki.wVk & 0xFF;
    }
    const UINT key = physical_key(vk, scan, extended);

    // The low-level hooks see the keystroke before the state changes.
    KBDLLHOOKSTRUCT ll{};
    UINT msg;
    {
        Lock lk(st().m);
        const Keystroke k = make_keystroke(vk, key, scan, extended, up);
        msg = k.msg;
        ll.vkCode = vk;
        ll.scanCode = scan;
        ll.flags = LLKHF_INJECTED | (extended ? LLKHF_EXTENDED : 0u) | (k.alt ? LLKHF_ALTDOWN : 0u) |
                   (up ? LLKHF_UP : 0u);
        ll.time = ki.time ? ki.time : static_cast<DWORD>(st().clock);
        ll.dwExtraInfo = ki.dwExtraInfo;
    }
    if (call_low_level_hooks(msg, &ll)) return true;  // swallowed: nothing changes

    // The hooks may have sent input of their own: the message is made from
    // the state as it is now.
    Lock lk(st().m);
    Keystroke k = make_keystroke(vk, key, scan, extended, up);
    QueuedMsg q;
    q.msg.message = k.msg;
    ThreadRec* to = nullptr;
    const HWND hwnd = keyboard_target(&q.msg.message, &to);
    if (hwnd) {
        q.msg.hwnd = hwnd;
        q.msg.wParam = message_key(vk);
        q.msg.lParam = k.lp;
        q.msg.time = ll.time;
        q.msg.pt = st().cursor;
        q.keystroke = g_keys.next_keystroke;
        to->input_queue.push_back(q);  // may fail for lack of memory: nothing has changed yet
        ++g_keys.next_keystroke;
    }
    if (!up && !is_down(g_keys.state, key)) g_keys.pressed_since_read[key] = true;
    set_key(g_keys.state, key, !up);
    return true;
}

// The pointer's position from a mouse record: absolute coordinates are
// normalised to 0..65535 across the screen, others move by dx and dy.
// Without MOUSEEVENTF_MOVE the pointer stays where it is.
bool mouse_record(const MOUSEINPUT& mi) {
    POINT at;
    {
        Lock lk(st().m);
        const State& s = st();
        at = s.cursor;
        if (mi.dwFlags & MOUSEEVENTF_MOVE) {
            if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
                at.x = static_cast<LONG>((static_cast<int64_t>(mi.dx) * s.screen_cx + 32768) / 65536);
                at.y = static_cast<LONG>((static_cast<int64_t>(mi.dy) * s.screen_cy + 32768) / 65536);
            } else {
                at.x += mi.dx;
                at.y += mi.dy;
            }
        }
    }
    return kvsub_mouse_input(mi.dwFlags, at.x, at.y, mi.mouseData) != 0;
}

// A hardware record: its message, for the window with the keyboard focus.
bool hardware_record(const HARDWAREINPUT& hi) {
    Lock lk(st().m);
    UINT msg = hi.uMsg;
    ThreadRec* to = nullptr;
    const HWND hwnd = keyboard_target(&msg, &to);
    if (!hwnd) return true;
    QueuedMsg q;
    q.msg = MSG{hwnd, hi.uMsg, MAKEWPARAM(hi.wParamL, hi.wParamH), 0, static_cast<DWORD>(st().clock), st().cursor, 0};
    to->input_queue.push_back(q);
    return true;
}

// A key message's key, told apart as physical_key does.
UINT key_of_message(const MSG& m) {
    return physical_key(static_cast<UINT>(m.wParam), static_cast<UINT>((m.lParam >> 16) & 0xFF),
                        (m.lParam & (1 << 24)) != 0);
}

SHORT key_state_value(BYTE b) {
    return static_cast<SHORT>((b & 0x80) ? (0xFF80 | (b & 0x01)) : (b & 0x01));
}

}  // namespace

namespace kv::sub {

UINT modifier_mouse_flags() {
    return (is_down(g_keys.state, VK_SHIFT) ? MK_SHIFT : 0u) | (is_down(g_keys.state, VK_CONTROL) ? MK_CONTROL : 0u);
}

bool is_key_message(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

void input_taken(ThreadRec& t, const MSG& m) {
    UINT key = 0;
    bool down = false;
    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            key = key_of_message(m);
            down = true;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            key = key_of_message(m);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            key = VK_LBUTTON;
            down = m.message != WM_LBUTTONUP;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
            key = VK_RBUTTON;
            down = m.message != WM_RBUTTONUP;
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_MBUTTONUP:
            key = VK_MBUTTON;
            down = m.message != WM_MBUTTONUP;
            break;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
        case WM_XBUTTONUP:
            key = HIWORD(m.wParam) == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2;
            down = m.message != WM_XBUTTONUP;
            break;
        default:
            return;
    }
    ThreadKeys& keys = thread_keys(t);
    set_key(keys.state, key, down);
    publish_keys(keys, {key, message_key(key)});
}

BOOL translate_key(const MSG& m) {
    if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) return TRUE;
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return FALSE;
    const bool sys = m.message == WM_SYSKEYDOWN;
    Lock lk(st().m);
    ThreadRec& t = current_thread();
    if (m.wParam == VK_PACKET) {
        post(t, m.hwnd, WM_CHAR, HIWORD(m.lParam), LOWORD(m.lParam));
        return TRUE;
    }
    WCHAR chars[8];
    ThreadKeys& keys = thread_keys(t);
    const int n = key_characters(static_cast<UINT>(m.wParam), static_cast<UINT>((m.lParam >> 16) & 0xFF),
                                 keys.state, chars, 8, false, &keys.dead);
    publish_keys(keys, {});
    if (n < 0)
        post(t, m.hwnd, sys ? WM_SYSDEADCHAR : WM_DEADCHAR, static_cast<WPARAM>(chars[0]), m.lParam);
    for (int i = 0; i < n; ++i) post(t, m.hwnd, sys ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(chars[i]), m.lParam);
    return TRUE;
}

}  // namespace kv::sub

extern "C" SHORT GetKeyState(int virtualKey) {
    return entry(static_cast<SHORT>(0), [&]() -> SHORT {
        if (virtualKey < 0 || virtualKey > 255) return 0;
        Lock lk(st().m);
        return key_state_value(thread_keys(current_thread()).state[virtualKey]);
    });
}

extern "C" SHORT GetAsyncKeyState(int virtualKey) {
    return entry(static_cast<SHORT>(0), [&]() -> SHORT {
        if (virtualKey < 0 || virtualKey > 255) return 0;
        Lock lk(st().m);
        bool down;
        switch (virtualKey) {  // the mouse buttons as the mouse holds them
            case VK_LBUTTON: down = (st().mouse_buttons & MK_LBUTTON) != 0; break;
            case VK_RBUTTON: down = (st().mouse_buttons & MK_RBUTTON) != 0; break;
            case VK_MBUTTON: down = (st().mouse_buttons & MK_MBUTTON) != 0; break;
            case VK_XBUTTON1: down = (st().mouse_buttons & MK_XBUTTON1) != 0; break;
            case VK_XBUTTON2: down = (st().mouse_buttons & MK_XBUTTON2) != 0; break;
            default: down = is_down(g_keys.state, static_cast<UINT>(virtualKey)); break;
        }
        const bool pressed = g_keys.pressed_since_read[virtualKey];
        g_keys.pressed_since_read[virtualKey] = false;
        return static_cast<SHORT>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
    });
}

extern "C" BOOL GetKeyboardState(BYTE* keyState) {
    return entry(FALSE, [&]() -> BOOL {
        if (!keyState) {
            set_error(ERROR_NOACCESS);
            return FALSE;
        }
        // The calling thread's published keyboard, read without the lock.
        if (const ThreadRec* t = known_current_thread()) {
            const PublishedKeys& p = t->input.keys.published;
            if (read_published(p, [&] {
                    for (size_t i = 0; i < 32; ++i) {
                        const uint64_t word = p.state[i].load(std::memory_order_relaxed);
                        std::memcpy(keyState + 8 * i, &word, sizeof word);
                    }
                }))
                return TRUE;
        }
        Lock lk(st().m);
        std::memcpy(keyState, thread_keys(current_thread()).state, 256);
        return TRUE;
    });
}

extern "C" UINT SendInput(UINT count, LPINPUT inputs, int size) {
    return entry(0u, [&]() -> UINT {
        if (size != static_cast<int>(sizeof(INPUT)) || (count && !inputs)) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        UINT inserted = 0;
        for (UINT i = 0; i < count; ++i) {
            const INPUT& in = inputs[i];
            bool ok;
            switch (in.type) {
                case INPUT_MOUSE: ok = mouse_record(in.mi); break;
                case INPUT_KEYBOARD: ok = keyboard_record(in.ki); break;
                case INPUT_HARDWARE: ok = hardware_record(in.hi); break;
                default:
                    set_error(ERROR_INVALID_PARAMETER);
                    ok = false;
                    break;
            }
            if (!ok) break;
            ++inserted;
        }
        return inserted;
    });
}
