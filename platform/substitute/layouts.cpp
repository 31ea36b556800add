// Keyboard layouts: which key types which character, the scan codes of the
// keys, and the dead keys of the US-international layout (an accent key
// that waits for the next key and combines with it: ' then e types é).
//
// Two layouts, named by their layout ids as LoadKeyboardLayoutW names them:
// "00000409" US (the default) and "00020409" US-international. They share
// their keys; US-international makes ' " ` ~ and ^ dead keys. Neither has
// characters for Ctrl+Alt (AltGr).
#include "keyboard_internal.hpp"

#include <array>
#include <cstddef>
#include <cstring>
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

// Keys side by side: consecutive scan codes from `scan`, one key per entry
// of `vks` (a 0 between them: no key has that code), and what each types
// alone and with Shift, one character per key, or nothing when null.
struct KeyRun {
    BYTE scan;
    bool extended;
    std::array<BYTE, 16> vks;
    const char16_t* normal;
    const char16_t* shifted;
};

// In the order MAPVK_VSC_TO_VK searches them: the first key with a scan code
// wins, so the generic modifiers come before their left and right keys, and
// the navigation keys before the numeric keypad that shares their codes.
constexpr KeyRun kRuns[] = {
    {0x01, false, {VK_ESCAPE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, VK_BACK,
                   VK_TAB},
     u"\x1B" u"1234567890-=\b\t", u"\x1B" u"!@#$%^&*()_+\b\t"},
    {0x10, false, {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, VK_RETURN},
     u"qwertyuiop[]\r", u"QWERTYUIOP{}\r"},
    {0x1D, false, {VK_CONTROL}, nullptr, nullptr},
    {0x1D, false, {VK_LCONTROL}, nullptr, nullptr},
    {0x1E, false, {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3},
     u"asdfghjkl;'`", u"ASDFGHJKL:\"~"},
    {0x2A, false, {VK_SHIFT}, nullptr, nullptr},
    {0x2A, false, {VK_LSHIFT}, nullptr, nullptr},
    {0x2B, false, {VK_OEM_5, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2},
     u"\\zxcvbnm,./", u"|ZXCVBNM<>?"},
    {0x36, false, {VK_RSHIFT}, nullptr, nullptr},
    {0x37, false, {VK_MULTIPLY}, u"*", u"*"},
    {0x38, false, {VK_MENU}, nullptr, nullptr},
    {0x38, false, {VK_LMENU}, nullptr, nullptr},
    {0x39, false, {VK_SPACE}, u" ", u" "},
    {0x3A, false, {VK_CAPITAL, VK_F1, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_NUMLOCK,
                   VK_SCROLL},
     nullptr, nullptr},
    {0x47, true, {VK_HOME, VK_UP, VK_PRIOR, 0, VK_LEFT, 0, VK_RIGHT, 0, VK_END, VK_DOWN, VK_NEXT, VK_INSERT, VK_DELETE},
     nullptr, nullptr},
    {0x47, false, {VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9, VK_SUBTRACT, VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6, VK_ADD,
                   VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD0, VK_DECIMAL},
     u"789-456+1230.", u"789-456+1230."},
    {0x54, false, {VK_SNAPSHOT}, nullptr, nullptr},
    {0x56, false, {VK_OEM_102}, u"\\", u"|"},
    {0x57, false, {VK_F11, VK_F12}, nullptr, nullptr},
    {0x64, false, {VK_F13, VK_F14, VK_F15, VK_F16, VK_F17, VK_F18, VK_F19, VK_F20, VK_F21, VK_F22, VK_F23}, nullptr,
     nullptr},
    {0x76, false, {VK_F24}, nullptr, nullptr},
    {0x1D, true, {VK_RCONTROL}, nullptr, nullptr},
    {0x38, true, {VK_RMENU}, nullptr, nullptr},
    {0x35, true, {VK_DIVIDE}, u"/", u"/"},
    {0x5B, true, {VK_LWIN, VK_RWIN, VK_APPS}, nullptr, nullptr},
};

// The number of places a run takes: up to its last key.
constexpr std::size_t run_length(const KeyRun& r) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < r.vks.size(); ++i)
        if (r.vks[i]) n = i + 1;
    return n;
}

constexpr std::size_t key_count() {
    std::size_t n = 0;
    for (const KeyRun& r : kRuns)
        for (std::size_t i = 0; i < run_length(r); ++i) n += r.vks[i] ? 1 : 0;
    return n;
}

// Every run's texts have one character per place.
constexpr bool texts_fit() {
    for (const KeyRun& r : kRuns) {
        const char16_t* texts[] = {r.normal, r.shifted};
        for (const char16_t* t : texts) {
            if (!t) continue;
            std::size_t n = 0;
            while (t[n]) ++n;
            if (n != run_length(r)) return false;
        }
    }
    return true;
}
static_assert(texts_fit(), "a key run's texts do not match its keys");

constexpr std::array<KeyDef, key_count()> expand_runs() {
    std::array<KeyDef, key_count()> keys{};
    std::size_t n = 0;
    for (const KeyRun& r : kRuns) {
        for (std::size_t i = 0; i < run_length(r); ++i) {
            if (!r.vks[i]) continue;
            keys[n++] = KeyDef{r.vks[i], static_cast<BYTE>(r.scan + i), r.extended, r.normal ? r.normal[i] : u'\0',
                               r.shifted ? r.shifted[i] : u'\0'};
        }
    }
    return keys;
}

constexpr std::array<KeyDef, key_count()> kKeys = expand_runs();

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

// The keys by virtual-key code, for the look-ups every keystroke makes: the
// place of each code's first key in kKeys, -1 for none. Made at compile
// time, so a look-up is one read.
constexpr std::array<int16_t, 256> index_keys() {
    std::array<int16_t, 256> index{};
    for (int16_t& i : index) i = -1;
    for (std::size_t k = 0; k < kKeys.size(); ++k)
        if (index[kKeys[k].vk] < 0) index[kKeys[k].vk] = static_cast<int16_t>(k);
    return index;
}
constexpr std::array<int16_t, 256> kKeyIndex = index_keys();

const KeyDef* find_key(UINT vk) {
    if (vk >= 256) return nullptr;
    const int16_t i = kKeyIndex[vk];
    return i < 0 ? nullptr : &kKeys[static_cast<std::size_t>(i)];
}

const DeadKey* dead_key(Layout layout, UINT vk, bool shifted) {
    if (layout != Layout::us_international) return nullptr;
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

int characters_in(Layout layout, UINT vk, UINT scan, const BYTE* state, WCHAR* out, int size, bool keep_state,
                  WCHAR* dead) {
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
        own_dead = dead_key(layout, k->vk, shift);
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

// The two steps of a publication: the count made odd, then the values
// written (the words of the key state that changed, given as bits, 8 keys a
// word) and the count made even again (lock held).
void begin_publishing(PublishedKeys& p) {
    p.changes.store(p.changes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
}

void end_publishing(ThreadKeys& keys, uint32_t words) {
    PublishedKeys& p = keys.published;
    for (size_t i = 0; i < 32; ++i) {
        if (!(words & (1u << i))) continue;
        uint64_t word;
        std::memcpy(&word, keys.state + 8 * i, sizeof word);
        p.state[i].store(word, std::memory_order_relaxed);
    }
    p.dead.store(static_cast<uint16_t>(keys.dead), std::memory_order_relaxed);
    p.layout.store(static_cast<uint8_t>(g_layout), std::memory_order_relaxed);
    p.changes.store(p.changes.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

}  // namespace

namespace kv::sub {

bool is_extended_key(UINT vk) {
    if (vk == VK_SNAPSHOT || vk == VK_CANCEL) return true;
    const KeyDef* k = find_key(vk);
    return k && k->extended;
}

int key_characters(UINT vk, UINT scan, const BYTE* state, WCHAR* out, int size, bool keep_state, WCHAR* dead) {
    return characters_in(g_layout, vk, scan, state, out, size, keep_state, dead);
}

void publish_keys(ThreadKeys& keys, std::initializer_list<UINT> changed) {
    uint32_t words = 0;
    for (UINT key : changed) words |= 1u << ((key & 0xFF) >> 3);
    begin_publishing(keys.published);
    end_publishing(keys, words);
}

}  // namespace kv::sub

extern "C" int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferSize,
                         UINT flags) {
    return entry(0, [&]() -> int {
        if (!keyState || !buffer) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const bool keep_state = (flags & 4) != 0;
        // Left alone, the layout's dead-key state is only read: the calling
        // thread's published keyboard gives it without the lock.
        if (const ThreadRec* t = keep_state ? known_current_thread() : nullptr) {
            const PublishedKeys& p = t->input.keys.published;
            WCHAR dead = 0;
            Layout layout = Layout::us;
            if (read_published(p, [&] {
                    dead = static_cast<WCHAR>(p.dead.load(std::memory_order_relaxed));
                    layout = static_cast<Layout>(p.layout.load(std::memory_order_relaxed));
                }))
                return characters_in(layout, virtualKey, scanCode, keyState, buffer, bufferSize, true, &dead);
        }
        Lock lk(st().m);
        ThreadKeys& keys = thread_keys(current_thread());
        const int n = key_characters(virtualKey, scanCode, keyState, buffer, bufferSize, keep_state, &keys.dead);
        if (!keep_state) publish_keys(keys, {});
        return n;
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
                    return ex ? k.vk : message_key(k.vk);
                }
                return 0;
            }
            case MAPVK_VK_TO_CHAR: {
                const KeyDef* k = find_key(code);
                if (!k || !k->normal) return 0;
                const UINT ch = (k->vk >= 'A' && k->vk <= 'Z') ? k->vk : k->normal;
                return dead_key(g_layout, k->vk, false) ? (ch | 0x80000000u) : ch;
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
        // Every thread's published keyboard changes with the layout, at once.
        for (auto& t : st().threads) begin_publishing(thread_keys(*t.second).published);
        g_layout = chosen;
        // A dead key waiting in the old layout has no meaning in the new one.
        for (auto& t : st().threads) {
            ThreadKeys& keys = thread_keys(*t.second);
            keys.dead = 0;
            end_publishing(keys, 0);
        }
        return TRUE;
    });
}
