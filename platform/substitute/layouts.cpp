// Keyboard layouts: which key types which character, the scan codes of the
// keys, and the dead keys of the US-international layout (an accent key
// that waits for the next key and combines with it: ' then e types é).
//
// Two layouts, named by their layout ids as LoadKeyboardLayoutW names them:
// "00000409" US (the default) and "00020409" US-international. They share
// their keys; US-international makes ' " ` ~ and ^ dead keys. Neither has
// characters for Ctrl+Alt (AltGr).
#include "keyboard_internal.hpp"

#include <initializer_list>
#include <string>

using namespace kv::sub;

namespace {

// One key of the standard 101/102-key keyboard (scan code set 1).
struct KeyDef {
    BYTE vk;
    BYTE scan;
    bool extended;
    char16_t normal;   // what it types alone; 0 for nothing
    char16_t shifted;  // with Shift (letters: with Shift or Caps Lock)
};

// In the order MAPVK_VSC_TO_VK searches them: the first key with a scan code
// wins, so the generic modifiers come before their left and right keys, and
// the navigation keys before the numeric keypad that shares their codes.
const KeyDef kKeys[] = {
    {VK_ESCAPE, 0x01, false, 0x1B, 0x1B},
    {'1', 0x02, false, u'1', u'!'},
    {'2', 0x03, false, u'2', u'@'},
    {'3', 0x04, false, u'3', u'#'},
    {'4', 0x05, false, u'4', u'$'},
    {'5', 0x06, false, u'5', u'%'},
    {'6', 0x07, false, u'6', u'^'},
    {'7', 0x08, false, u'7', u'&'},
    {'8', 0x09, false, u'8', u'*'},
    {'9', 0x0A, false, u'9', u'('},
    {'0', 0x0B, false, u'0', u')'},
    {VK_OEM_MINUS, 0x0C, false, u'-', u'_'},
    {VK_OEM_PLUS, 0x0D, false, u'=', u'+'},
    {VK_BACK, 0x0E, false, u'\b', u'\b'},
    {VK_TAB, 0x0F, false, u'\t', u'\t'},
    {'Q', 0x10, false, u'q', u'Q'},
    {'W', 0x11, false, u'w', u'W'},
    {'E', 0x12, false, u'e', u'E'},
    {'R', 0x13, false, u'r', u'R'},
    {'T', 0x14, false, u't', u'T'},
    {'Y', 0x15, false, u'y', u'Y'},
    {'U', 0x16, false, u'u', u'U'},
    {'I', 0x17, false, u'i', u'I'},
    {'O', 0x18, false, u'o', u'O'},
    {'P', 0x19, false, u'p', u'P'},
    {VK_OEM_4, 0x1A, false, u'[', u'{'},
    {VK_OEM_6, 0x1B, false, u']', u'}'},
    {VK_RETURN, 0x1C, false, u'\r', u'\r'},
    {VK_CONTROL, 0x1D, false, 0, 0},
    {VK_LCONTROL, 0x1D, false, 0, 0},
    {'A', 0x1E, false, u'a', u'A'},
    {'S', 0x1F, false, u's', u'S'},
    {'D', 0x20, false, u'd', u'D'},
    {'F', 0x21, false, u'f', u'F'},
    {'G', 0x22, false, u'g', u'G'},
    {'H', 0x23, false, u'h', u'H'},
    {'J', 0x24, false, u'j', u'J'},
    {'K', 0x25, false, u'k', u'K'},
    {'L', 0x26, false, u'l', u'L'},
    {VK_OEM_1, 0x27, false, u';', u':'},
    {VK_OEM_7, 0x28, false, u'\'', u'"'},
    {VK_OEM_3, 0x29, false, u'`', u'~'},
    {VK_SHIFT, 0x2A, false, 0, 0},
    {VK_LSHIFT, 0x2A, false, 0, 0},
    {VK_OEM_5, 0x2B, false, u'\\', u'|'},
    {'Z', 0x2C, false, u'z', u'Z'},
    {'X', 0x2D, false, u'x', u'X'},
    {'C', 0x2E, false, u'c', u'C'},
    {'V', 0x2F, false, u'v', u'V'},
    {'B', 0x30, false, u'b', u'B'},
    {'N', 0x31, false, u'n', u'N'},
    {'M', 0x32, false, u'm', u'M'},
    {VK_OEM_COMMA, 0x33, false, u',', u'<'},
    {VK_OEM_PERIOD, 0x34, false, u'.', u'>'},
    {VK_OEM_2, 0x35, false, u'/', u'?'},
    {VK_RSHIFT, 0x36, false, 0, 0},
    {VK_MULTIPLY, 0x37, false, u'*', u'*'},
    {VK_MENU, 0x38, false, 0, 0},
    {VK_LMENU, 0x38, false, 0, 0},
    {VK_SPACE, 0x39, false, u' ', u' '},
    {VK_CAPITAL, 0x3A, false, 0, 0},
    {VK_F1, 0x3B, false, 0, 0},
    {VK_F2, 0x3C, false, 0, 0},
    {VK_F3, 0x3D, false, 0, 0},
    {VK_F4, 0x3E, false, 0, 0},
    {VK_F5, 0x3F, false, 0, 0},
    {VK_F6, 0x40, false, 0, 0},
    {VK_F7, 0x41, false, 0, 0},
    {VK_F8, 0x42, false, 0, 0},
    {VK_F9, 0x43, false, 0, 0},
    {VK_F10, 0x44, false, 0, 0},
    {VK_NUMLOCK, 0x45, false, 0, 0},
    {VK_SCROLL, 0x46, false, 0, 0},
    {VK_HOME, 0x47, true, 0, 0},
    {VK_UP, 0x48, true, 0, 0},
    {VK_PRIOR, 0x49, true, 0, 0},
    {VK_LEFT, 0x4B, true, 0, 0},
    {VK_RIGHT, 0x4D, true, 0, 0},
    {VK_END, 0x4F, true, 0, 0},
    {VK_DOWN, 0x50, true, 0, 0},
    {VK_NEXT, 0x51, true, 0, 0},
    {VK_INSERT, 0x52, true, 0, 0},
    {VK_DELETE, 0x53, true, 0, 0},
    {VK_NUMPAD7, 0x47, false, u'7', u'7'},
    {VK_NUMPAD8, 0x48, false, u'8', u'8'},
    {VK_NUMPAD9, 0x49, false, u'9', u'9'},
    {VK_SUBTRACT, 0x4A, false, u'-', u'-'},
    {VK_NUMPAD4, 0x4B, false, u'4', u'4'},
    {VK_NUMPAD5, 0x4C, false, u'5', u'5'},
    {VK_NUMPAD6, 0x4D, false, u'6', u'6'},
    {VK_ADD, 0x4E, false, u'+', u'+'},
    {VK_NUMPAD1, 0x4F, false, u'1', u'1'},
    {VK_NUMPAD2, 0x50, false, u'2', u'2'},
    {VK_NUMPAD3, 0x51, false, u'3', u'3'},
    {VK_NUMPAD0, 0x52, false, u'0', u'0'},
    {VK_DECIMAL, 0x53, false, u'.', u'.'},
    {VK_SNAPSHOT, 0x54, false, 0, 0},
    {VK_OEM_102, 0x56, false, u'\\', u'|'},
    {VK_F11, 0x57, false, 0, 0},
    {VK_F12, 0x58, false, 0, 0},
    {VK_F13, 0x64, false, 0, 0},
    {VK_F14, 0x65, false, 0, 0},
    {VK_F15, 0x66, false, 0, 0},
    {VK_F16, 0x67, false, 0, 0},
    {VK_F17, 0x68, false, 0, 0},
    {VK_F18, 0x69, false, 0, 0},
    {VK_F19, 0x6A, false, 0, 0},
    {VK_F20, 0x6B, false, 0, 0},
    {VK_F21, 0x6C, false, 0, 0},
    {VK_F22, 0x6D, false, 0, 0},
    {VK_F23, 0x6E, false, 0, 0},
    {VK_F24, 0x76, false, 0, 0},
    {VK_RCONTROL, 0x1D, true, 0, 0},
    {VK_RMENU, 0x38, true, 0, 0},
    {VK_DIVIDE, 0x35, true, u'/', u'/'},
    {VK_LWIN, 0x5B, true, 0, 0},
    {VK_RWIN, 0x5C, true, 0, 0},
    {VK_APPS, 0x5D, true, 0, 0},
};

// A dead key of US-international: its accent (what ToUnicode writes for the
// dead key itself), the character it types before a space or a key it does
// not combine with, and the letters it combines with.
struct DeadKey {
    BYTE vk;
    bool shifted;
    char16_t accent;
    char16_t alone;
    const char16_t* bases;
    const char16_t* composed;
};

const DeadKey kDeadKeys[] = {
    {VK_OEM_7, false, u'\u00B4', u'\'', u"aeiouyAEIOUYcC", u"áéíóúýÁÉÍÓÚÝçÇ"},
    {VK_OEM_7, true, u'\u00A8', u'"', u"aeiouyAEIOU", u"äëïöüÿÄËÏÖÜ"},
    {VK_OEM_3, false, u'`', u'`', u"aeiouAEIOU", u"àèìòùÀÈÌÒÙ"},
    {VK_OEM_3, true, u'~', u'~', u"aonAON", u"ãõñÃÕÑ"},
    {'6', true, u'^', u'^', u"aeiouAEIOU", u"âêîôûÂÊÎÔÛ"},
};

enum class Layout { us, us_international };
Layout g_layout = Layout::us;  // guarded by the state's mutex

// The keys by virtual-key code, for the look-ups every keystroke makes.
struct KeysByCode {
    const KeyDef* keys[256] = {};
    KeysByCode() {
        for (const KeyDef& k : kKeys)
            if (!keys[k.vk]) keys[k.vk] = &k;
    }
};

const KeyDef* find_key(UINT vk) {
    static const KeysByCode by_code;
    return vk < 256 ? by_code.keys[vk] : nullptr;
}

const DeadKey* dead_key(UINT vk, bool shifted) {
    if (g_layout != Layout::us_international) return nullptr;
    for (const DeadKey& d : kDeadKeys)
        if (d.vk == vk && d.shifted == shifted) return &d;
    return nullptr;
}

const DeadKey* dead_by_accent(WCHAR accent) {
    for (const DeadKey& d : kDeadKeys)
        if (d.accent == static_cast<char16_t>(accent)) return &d;
    return nullptr;
}

// The letter a dead key makes of a base character; 0 when they do not combine.
char16_t combine(const DeadKey& d, char16_t base) {
    if (base == u' ') return d.alone;
    for (size_t i = 0; d.bases[i]; ++i)
        if (d.bases[i] == base) return d.composed[i];
    return 0;
}

bool down(const BYTE* state, int vk) { return (state[vk] & 0x80) != 0; }

// What Ctrl (without Alt) and a key type: the control characters.
char16_t control_character(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(vk - 'A' + 1);
    switch (vk) {
        case VK_OEM_4: return 0x1B;
        case VK_OEM_5: return 0x1C;
        case VK_OEM_6: return 0x1D;
        case VK_RETURN: return 0x0A;
        case VK_BACK: return 0x7F;
        case VK_SPACE: return u' ';
        case VK_ESCAPE: return 0x1B;
        default: return 0;
    }
}

int put(WCHAR* out, int size, std::initializer_list<char16_t> units) {
    int n = 0;
    for (char16_t u : units) {
        if (n >= size) break;
        out[n++] = static_cast<WCHAR>(u);
    }
    return n;
}

}  // namespace

namespace kv::sub {

bool is_extended_key(UINT vk) {
    if (vk == VK_SNAPSHOT || vk == VK_CANCEL) return true;
    const KeyDef* k = find_key(vk);
    return k && k->extended;
}

int key_characters(UINT vk, UINT scan, const BYTE* state, WCHAR* out, int size, bool keep_state, WCHAR* dead) {
    if ((scan & 0x8000) || !out || size <= 0) return 0;  // a key going up types nothing
    const KeyDef* k = find_key(vk & 0xFF);
    if (!k) return 0;
    const bool shift = down(state, VK_SHIFT) || down(state, VK_LSHIFT) || down(state, VK_RSHIFT);
    const bool ctrl = down(state, VK_CONTROL) || down(state, VK_LCONTROL) || down(state, VK_RCONTROL);
    const bool alt = down(state, VK_MENU) || down(state, VK_LMENU) || down(state, VK_RMENU);
    if (ctrl && alt) return 0;
    char16_t ch;
    const DeadKey* own_dead = nullptr;
    const bool number_pad = (k->vk >= VK_NUMPAD0 && k->vk <= VK_NUMPAD9) || k->vk == VK_DECIMAL;
    if (number_pad && !(state[VK_NUMLOCK] & 1)) return 0;  // the number pad types digits with Num Lock on
    if (ctrl) {
        ch = control_character(k->vk);
    } else if (k->vk >= 'A' && k->vk <= 'Z') {
        const bool caps = (state[VK_CAPITAL] & 1) != 0;
        ch = shift != caps ? k->shifted : k->normal;
    } else {
        ch = shift ? k->shifted : k->normal;
        own_dead = dead_key(k->vk, shift);
    }
    if (!ch) return 0;  // a key that types nothing leaves a waiting dead key waiting
    const DeadKey* waiting = *dead ? dead_by_accent(*dead) : nullptr;
    if (own_dead) {
        if (waiting) {
            // Two dead keys: neither accent has a letter to go on.
            if (!keep_state) *dead = 0;
            return put(out, size, {waiting->alone, own_dead->alone});
        }
        if (!keep_state) *dead = static_cast<WCHAR>(own_dead->accent);
        put(out, size, {own_dead->accent});
        return -1;
    }
    if (waiting) {
        if (!keep_state) *dead = 0;
        if (char16_t c = combine(*waiting, ch)) return put(out, size, {c});
        return put(out, size, {waiting->alone, ch});
    }
    return put(out, size, {ch});
}

}  // namespace kv::sub

extern "C" int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferSize,
                         UINT flags) {
    return entry(0, [&]() -> int {
        if (!keyState || !buffer) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        Lock lk(st().m);
        ThreadKeys& keys = thread_keys(current_thread());
        return key_characters(virtualKey, scanCode, keyState, buffer, bufferSize, (flags & 4) != 0, &keys.dead);
    });
}

extern "C" UINT MapVirtualKeyW(UINT code, UINT mapType) {
    return entry(0u, [&]() -> UINT {
        Lock lk(st().m);
        switch (mapType) {
            case MAPVK_VK_TO_VSC: {
                const KeyDef* k = find_key(code);
                return k ? k->scan : 0;
            }
            case MAPVK_VSC_TO_VK:
            case MAPVK_VSC_TO_VK_EX: {
                // The extended form tells the left and right modifiers apart
                // and reads the 0xE0 prefix of extended keys.
                const bool ex = mapType == MAPVK_VSC_TO_VK_EX;
                const bool extended = ex && (code & 0xFF00) == 0xE000;
                for (const KeyDef& k : kKeys) {
                    if (k.scan != (code & 0xFF) || (ex && k.extended != extended)) continue;
                    if (ex && (k.vk == VK_SHIFT || k.vk == VK_CONTROL || k.vk == VK_MENU)) continue;
                    if (ex) return k.vk;
                    switch (k.vk) {
                        case VK_LSHIFT:
                        case VK_RSHIFT: return VK_SHIFT;
                        case VK_LCONTROL:
                        case VK_RCONTROL: return VK_CONTROL;
                        case VK_LMENU:
                        case VK_RMENU: return VK_MENU;
                        default: return k.vk;
                    }
                }
                return 0;
            }
            case MAPVK_VK_TO_CHAR: {
                const KeyDef* k = find_key(code);
                if (!k || !k->normal) return 0;
                const UINT ch = (k->vk >= 'A' && k->vk <= 'Z') ? k->vk : k->normal;
                return dead_key(k->vk, false) ? (ch | 0x80000000u) : ch;
            }
            default:
                set_error(ERROR_INVALID_PARAMETER);
                return 0;
        }
    });
}

extern "C" SHORT VkKeyScanW(WCHAR ch) {
    return entry(static_cast<SHORT>(-1), [&]() -> SHORT {
        const auto c = static_cast<char16_t>(ch);
        if (c == u'\n') return static_cast<SHORT>(0x200 | VK_RETURN);
        if (c >= 1 && c <= 26 && c != u'\b' && c != u'\t' && c != u'\r')
            return static_cast<SHORT>(0x200 | ('A' + c - 1));
        for (const KeyDef& k : kKeys) {
            if (!k.normal || (k.vk >= VK_NUMPAD0 && k.vk <= VK_DIVIDE)) continue;
            if (k.normal == c) return static_cast<SHORT>(k.vk);
            if (k.shifted == c) return static_cast<SHORT>(0x100 | k.vk);
        }
        return static_cast<SHORT>(-1);
    });
}

extern "C" BOOL kvsub_set_keyboard_layout(LPCWSTR layoutId) {
    return entry(FALSE, [&]() -> BOOL {
        if (!layoutId) return FALSE;
        const std::u16string id(layoutId);
        Layout chosen;
        if (id == u"00000409")
            chosen = Layout::us;
        else if (id == u"00020409")
            chosen = Layout::us_international;
        else
            return FALSE;
        Lock lk(st().m);
        g_layout = chosen;
        // A dead key waiting in the old layout has no meaning in the new one.
        for (auto& t : st().threads) thread_keys(*t.second).dead = 0;
        return TRUE;
    });
}
