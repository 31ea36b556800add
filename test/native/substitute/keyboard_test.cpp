// The keyboard: synthetic input reaching the focus window with Win32's key
// message parameters, the thread and asynchronous key state, typed
// characters and dead keys, and the thread and low-level keyboard hooks.
// The input is SendInput on both Windows and the substitute.
#include "recorder.hpp"

namespace kvtest {
namespace {

// The ASSERT_EQ returns from this helper alone, so a refused SendInput marks the test as failed
// but the calling test runs on.
void send_key(WORD vk, DWORD flags = 0, WORD scan = 0) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = flags;
    ASSERT_EQ(1u, SendInput(1, &in, sizeof in));
}

// A key pressed and released, and what it gave dispatched.
void tap(WORD vk, WORD scan = 0) {
    // Press and release are both queued before anything is dispatched, and input that callers
    // queued earlier is dispatched with them, in order. AltHeldMakesSystemKeys relies on this for
    // its Alt press.
    send_key(vk, 0, scan);
    send_key(vk, KEYEVENTF_KEYUP, scan);
    dispatch_arriving();
}

// GetKeyState sets the top bit of its SHORT for a key that is down, which makes it negative; the
// toggle in bit 0 does not change the sign. It follows the messages this thread has taken, so sent
// input must be dispatched before asking.
bool down(int vk) { return GetKeyState(vk) < 0; }

// lp holds the low 32 bits of the message's LPARAM: repeat count in bits 0-15, scan code in 16-23,
// extended key in 24, Alt held in 29, key down before in 30, release in 31. So 0xC01E0001 is count
// 1, scan code 0x1E, was down, now released.
struct KeyMsg {
    UINT msg;
    WPARAM wp;
    DWORD lp;
    bool operator==(const KeyMsg& o) const { return msg == o.msg && wp == o.wp && lp == o.lp; }
};

std::ostream& operator<<(std::ostream& os, const KeyMsg& k) {
    // The stream goes back to decimal at the end, so that numbers printed after it in a failure
    // message are not left in hex.
    return os << "{0x" << std::hex << k.msg << ", 0x" << k.wp << ", 0x" << k.lp << std::dec << "}";
}

using KeyMsgs = std::vector<KeyMsg>;

class Keyboard : public SubstituteTest {
  protected:
    void SetUp() override {
        SubstituteTest::SetUp();
        // The window spans x 100 to 500 and y 100 to 400 on the screen; the mouse test aims at a
        // point inside it.
        top_ = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{100, 100, 500, 400});
        SetForegroundWindow(top_);
        SetFocus(top_);
        // Messages from creating, activating and focusing the window are dispatched and then
        // cleared, so that a test compares just the keys it sent.
        dispatch_arriving();
        clear();
    }

    void TearDown() override {
        // A test may have removed a hook itself; unhooking it again merely fails, and the result
        // is ignored here.
        for (HHOOK h : hooks_) UnhookWindowsHookEx(h);
        hooks_.clear();
        SubstituteTest::TearDown();
    }

    // A low-level hook is installed for thread id 0 with a module handle, a thread hook for the
    // current thread with no module. The handle is kept so that TearDown removes the hook even
    // when a test stops early.
    HHOOK hook(int kind, HOOKPROC proc) {
        HHOOK h = SetWindowsHookExW(kind, proc, kind == WH_KEYBOARD_LL ? GetModuleHandleW(nullptr) : nullptr,
                                    kind == WH_KEYBOARD ? GetCurrentThreadId() : 0);
        EXPECT_NE(nullptr, h);
        if (h) hooks_.push_back(h);
        return h;
    }

    // The key and character messages a window received.
    static KeyMsgs keys_of(HWND h) {
        // The range from WM_KEYFIRST to WM_KEYLAST takes in the character and dead character
        // messages and the system variants as well as presses and releases, in the order they were
        // logged.
        KeyMsgs out;
        for (const Logged& l : message_log())
            if (l.hwnd == h && l.msg >= WM_KEYFIRST && l.msg <= WM_KEYLAST)
                out.push_back({l.msg, l.wp, static_cast<DWORD>(l.lp)});
        return out;
    }

    HWND top_ = nullptr;
    std::vector<HHOOK> hooks_;
};

TEST_F(Keyboard, KeysReachTheFocusWindowWithRepeatsTransitionsAndScanCodes) {
    // The toggle bit may be left either way by earlier input, so the test compares it with its
    // starting value instead of expecting a fixed one.
    const bool toggled_before = (GetKeyState('A') & 1) != 0;
    bool down_while_handled = false;
    handler() = [&](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
        if (msg == WM_KEYDOWN && wp == 'A') down_while_handled = down('A');
        return false;
    };
    send_key('A', 0, 0x1E);
    send_key('A', 0, 0x1E);  // held: a repeat
    dispatch_arriving();
    EXPECT_TRUE(down_while_handled) << "the thread's key state follows the message it took";
    EXPECT_TRUE(down('A'));
    send_key('A', KEYEVENTF_KEYUP, 0x1E);
    dispatch_arriving();
    // The second press has bit 30 set (0x401E0001) because the key was already down, and its
    // WM_CHAR carries the same value. The release has bits 30 and 31 set, giving 0xC01E0001.
    EXPECT_EQ((KeyMsgs{{WM_KEYDOWN, 'A', 0x001E0001},
                       {WM_CHAR, 'a', 0x001E0001},
                       {WM_KEYDOWN, 'A', 0x401E0001},
                       {WM_CHAR, 'a', 0x401E0001},
                       {WM_KEYUP, 'A', 0xC01E0001}}),
              keys_of(top_));
    EXPECT_FALSE(down('A'));
    // A press flips the toggle; the repeat did not.
    EXPECT_NE(toggled_before, (GetKeyState('A') & 1) != 0);
}

TEST_F(Keyboard, ShiftControlAndAltFollowTheirLeftAndRightKeys) {
    send_key(VK_LSHIFT, 0, 0x2A);
    dispatch_arriving();
    EXPECT_TRUE(down(VK_SHIFT) && down(VK_LSHIFT) && !down(VK_RSHIFT));
    // The right Shift goes down before the left comes up, so VK_SHIFT has to stay down through the
    // left one's release.
    send_key(VK_RSHIFT, 0, 0x36);
    send_key(VK_LSHIFT, KEYEVENTF_KEYUP, 0x2A);
    dispatch_arriving();
    // Wine's thread state lets both Shift keys go with the first one released.
    if (!running_on_wine()) {
        EXPECT_TRUE(down(VK_SHIFT) && !down(VK_LSHIFT) && down(VK_RSHIFT)) << "the right Shift still holds it";
        // GetKeyboardState fills one byte per virtual key: 0x80 for down, 0x01 for toggled.
        BYTE state[256];
        ASSERT_TRUE(GetKeyboardState(state));
        EXPECT_EQ(0x80, state[VK_SHIFT] & 0x80);
        EXPECT_EQ(0, state[VK_LSHIFT] & 0x80);
    }
    send_key(VK_RSHIFT, KEYEVENTF_KEYUP, 0x36);
    dispatch_arriving();
    EXPECT_FALSE(down(VK_SHIFT));
    // Messages carry the key both sides share.
    for (const KeyMsg& k : keys_of(top_)) EXPECT_EQ(static_cast<WPARAM>(VK_SHIFT), k.wp);

    clear();
    // The shared VK_CONTROL is sent, and the extended flag alone makes it the right key.
    send_key(VK_CONTROL, KEYEVENTF_EXTENDEDKEY, 0x1D);  // the right Ctrl
    dispatch_arriving();
    EXPECT_TRUE(down(VK_CONTROL) && down(VK_RCONTROL) && !down(VK_LCONTROL));
    send_key(VK_CONTROL, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0x1D);
    dispatch_arriving();
    EXPECT_FALSE(down(VK_CONTROL));
    // Bit 24 marks the extended key: 0x01 above scan code 0x1D for the press, and 0xC1 (bits 31,
    // 30 and 24) for the release.
    EXPECT_EQ((KeyMsgs{{WM_KEYDOWN, VK_CONTROL, 0x011D0001}, {WM_KEYUP, VK_CONTROL, 0xC11D0001}}), keys_of(top_));
}

TEST_F(Keyboard, AltHeldMakesSystemKeys) {
    send_key(VK_MENU, 0, 0x38);
    tap('D', 0x20);
    send_key(VK_MENU, KEYEVENTF_KEYUP, 0x38);
    dispatch_arriving();
    // Bit 29 is set while Alt is held, so D's press is 0x20200001 and its release 0xE0200001 (bits
    // 31, 30 and 29). Alt's own release, after D was typed under it, comes as a plain WM_KEYUP
    // with bit 29 clear.
    EXPECT_EQ((KeyMsgs{{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
                       {WM_SYSKEYDOWN, 'D', 0x20200001},
                       {WM_SYSCHAR, 'd', 0x20200001},
                       {WM_SYSKEYUP, 'D', 0xE0200001},
                       {WM_KEYUP, VK_MENU, 0xC0380001}}),
              keys_of(top_));
}

TEST_F(Keyboard, TypedCharactersFollowShiftCapsLockAndCtrl) {
    // The modifier is just queued here; the tap that follows dispatches it ahead of its own key,
    // so the character is translated with Shift held.
    send_key(VK_SHIFT, 0, 0x2A);
    tap('1', 0x02);
    send_key(VK_SHIFT, KEYEVENTF_KEYUP, 0x2A);
    send_key(VK_CONTROL, 0, 0x1D);
    tap('S', 0x1F);
    send_key(VK_CONTROL, KEYEVENTF_KEYUP, 0x1D);
    dispatch_arriving();

    // Caps Lock may already be on. If it was off, the tap turns it on and F types 'F'; if it was
    // on, the tap turns it off and F types 'f'.
    const bool caps_before = (GetKeyState(VK_CAPITAL) & 1) != 0;
    tap(VK_CAPITAL, 0x3A);
    BYTE state[256];
    ASSERT_TRUE(GetKeyboardState(state));
    EXPECT_NE(caps_before, (state[VK_CAPITAL] & 1) != 0);
    EXPECT_EQ(0, state[VK_CAPITAL] & 0x80) << "toggled, but released";
    tap('F', 0x21);
    tap(VK_CAPITAL, 0x3A);  // back as it was

    std::vector<WPARAM> chars;
    for (const KeyMsg& k : keys_of(top_))
        if (k.msg == WM_CHAR) chars.push_back(k.wp);
    // Shift+1 gives '!', and Ctrl+S gives the control character 0x13, which is 'S' (0x53) with its
    // low five bits kept.
    EXPECT_EQ((std::vector<WPARAM>{'!', 0x13, caps_before ? WPARAM{'f'} : WPARAM{'F'}}), chars);

    // A character no key types arrives as VK_PACKET.
    clear();
    // With KEYEVENTF_UNICODE the virtual key is 0 and the scan code field carries the UTF-16 unit,
    // here é.
    send_key(0, KEYEVENTF_UNICODE, 0x00E9);
    send_key(0, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP, 0x00E9);
    dispatch_arriving();
    const KeyMsgs got = keys_of(top_);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), got[0].msg);
    EXPECT_EQ(static_cast<WPARAM>(VK_PACKET), got[0].wp);
    // The character's lp is compared with itself, so just the message and the character count
    // here; messages after the second are not looked at.
    EXPECT_EQ((KeyMsg{WM_CHAR, 0x00E9, got[1].lp}), got[1]);
}

TEST_F(Keyboard, CharactersAndScanCodesOfTheUsLayout) {
    BYTE state[256] = {};
    WCHAR out[16];
    // n is the expected return of ToUnicode, the number of characters written; ch is compared only
    // when that return is 1.
    struct Case {
        UINT vk;
        BYTE key;  // a key held (0x80) or toggled (0x01), or 0
        BYTE key_state;
        int n;
        WCHAR ch;
    };
    // The keypad 5 gives '5' with NumLock toggled and nothing without it. F1 and Shift type no
    // character, so their n is 0.
    const Case cases[] = {
        {'H', 0, 0, 1, 'h'},
        {'H', VK_SHIFT, 0x80, 1, 'H'},
        {'H', VK_CAPITAL, 0x01, 1, 'H'},
        {'S', VK_CONTROL, 0x80, 1, 0x13},
        {VK_RETURN, 0, 0, 1, '\r'},
        {VK_OEM_7, VK_SHIFT, 0x80, 1, '"'},
        {VK_NUMPAD5, VK_NUMLOCK, 0x01, 1, '5'},
        {VK_NUMPAD5, 0, 0, 0, 0},
        {VK_F1, 0, 0, 0, 0},
        {VK_SHIFT, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        // The state is zeroed for each case, or a Shift or NumLock set by one case would carry
        // over into the next.
        std::fill(std::begin(state), std::end(state), BYTE{0});
        if (c.key) state[c.key] = c.key_state;
        // Flag value 4 is bit 2, which asks ToUnicode to leave the keyboard state alone. No key in
        // the table is dead, so both ways must give the same result.
        for (UINT flags : {0u, 4u}) {
            const int n = ToUnicode(c.vk, MapVirtualKeyW(c.vk, MAPVK_VK_TO_VSC), state, out, 16, flags);
            EXPECT_EQ(c.n, n);
            if (n == 1) {
                EXPECT_EQ(c.ch, out[0]);
            }
        }
    }
    struct Scan {
        UINT vk;
        UINT scan;
    };
    // MAPVK_VK_TO_VSC gives the plain code without an extended prefix: VK_UP is 0x48 and VK_DIVIDE
    // 0x35. VK_SHIFT gives the left key's code, 0x2A.
    const Scan scans[] = {{'A', 0x1E},     {VK_SHIFT, 0x2A},   {VK_LSHIFT, 0x2A}, {VK_RSHIFT, 0x36},
                          {VK_UP, 0x48},   {VK_F1, 0x3B},      {VK_LWIN, 0x5B},   {VK_NUMPAD0, 0x52},
                          {VK_DIVIDE, 0x35}, {VK_OEM_7, 0x28}};
    for (const Scan& s : scans) EXPECT_EQ(s.scan, MapVirtualKeyW(s.vk, MAPVK_VK_TO_VSC)) << s.vk;
    EXPECT_EQ(static_cast<UINT>('A'), MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK));
    // VkKeyScanW puts the virtual key in the low byte and the modifiers in the high byte, 1 being
    // Shift: 0x141 is Shift with 'A' (0x41), 0x131 Shift with '1' (0x31). It returns -1 when no
    // key of the layout types the character.
    EXPECT_EQ(0x41, VkKeyScanW('a'));
    EXPECT_EQ(0x141, VkKeyScanW('A'));
    EXPECT_EQ(0x131, VkKeyScanW('!'));
    EXPECT_EQ(-1, VkKeyScanW(0x00E9));
}

// Makes US-international the layout in use; false where it has no dead keys.
bool use_international_layout() {
#ifdef _WIN32
    if (!LoadKeyboardLayoutW(L"00020409", KLF_ACTIVATE)) return false;
    BYTE state[256] = {};
    WCHAR out[4];
    // A negative result means a dead key. Flag 4 keeps this probe from leaving one waiting. The
    // layout is already active when this returns false, so the caller has to switch back.
    return ToUnicode(VK_OEM_7, 0x28, state, out, 4, 4) < 0;
#else
    return kvsub_set_keyboard_layout(KV_TEXT("00020409")) != FALSE;
#endif
}

void use_us_layout() {
#ifdef _WIN32
    LoadKeyboardLayoutW(L"00000409", KLF_ACTIVATE);
#else
    kvsub_set_keyboard_layout(KV_TEXT("00000409"));
#endif
}

// What a key types with nothing else held, by ToUnicode with the flags;
// "(dead)" for a dead key.
std::u16string chars(UINT vk, UINT flags) {
    const BYTE state[256] = {};
    WCHAR out[16];
    // A positive n counts the characters written, which can be 2 when a waiting accent does not
    // combine; a negative n reports a dead key, and 0 gives an empty string. The call with flags 0
    // can leave or use up a waiting dead key, so the order of calls matters.
    const int n = ToUnicode(vk, MapVirtualKeyW(vk, MAPVK_VK_TO_VSC), state, out, 16, flags);
    return n > 0 ? std::u16string(out, out + n) : std::u16string(n < 0 ? u"(dead)" : u"");
}

TEST_F(Keyboard, ADeadKeyWaitsForTheNextKeyUnlessToldToLeaveTheStateAlone) {
    if (!use_international_layout()) {
        use_us_layout();
        GTEST_SKIP() << "Wine's US-international layout has no dead keys";
    }
    // With bit 2 the dead key is reported but not kept: looking changes nothing.
    EXPECT_EQ(u"(dead)", chars(VK_OEM_7, 4));
    // The second look would not give a lone dead key again if the first had been kept, and the
    // plain e after it confirms that nothing waits.
    EXPECT_EQ(u"(dead)", chars(VK_OEM_7, 4));
    EXPECT_EQ(u"e", chars('E', 4));
    // Without it the dead key waits, and looking at the next key with bit 2
    // leaves it waiting for the real translation.
    EXPECT_EQ(u"(dead)", chars(VK_OEM_7, 0));
    EXPECT_EQ(u"\u00E9", chars('E', 4));
    EXPECT_EQ(u"\u00E9", chars('E', 0));
    // The real translation before this used the accent up, so the same key now types a plain e.
    EXPECT_EQ(u"e", chars('E', 0));
    EXPECT_EQ(u"(dead)", chars(VK_OEM_7, 0));
    EXPECT_EQ(u"'t", chars('T', 0)) << "an accent that does not combine stands alone";

    // Typed: the accent key gives WM_DEADCHAR, the letter its accented form.
    tap(VK_OEM_7, 0x28);
    tap('E', 0x12);
    // The layout goes back before the ASSERT below, which could otherwise leave the test with the
    // international layout still in use for later ones.
    use_us_layout();
    std::vector<std::pair<UINT, WPARAM>> typed;
    for (const KeyMsg& k : keys_of(top_))
        if (k.msg == WM_CHAR || k.msg == WM_DEADCHAR) typed.push_back({k.msg, k.wp});
    ASSERT_EQ(2u, typed.size());
    EXPECT_EQ(static_cast<UINT>(WM_DEADCHAR), typed[0].first);
    EXPECT_EQ((std::pair<UINT, WPARAM>{WM_CHAR, 0x00E9}), typed[1]);
}

#ifndef _WIN32
// The substitute's own rule: a dead key waiting in one layout is dropped
// when another comes into use, and a look at the keyboard (bit 2) sees the
// new layout and no dead key at once.
TEST_F(Keyboard, ALayoutChangeDropsTheWaitingDeadKey) {
    ASSERT_TRUE(use_international_layout());
    EXPECT_EQ(u"(dead)", chars(VK_OEM_7, 0));
    // Looking with bit 2 shows that the accent is waiting without using it up, so the layout
    // change has something to drop.
    EXPECT_EQ(u"\u00E9", chars('E', 4));
    use_us_layout();
    EXPECT_EQ(u"e", chars('E', 4));
    EXPECT_EQ(u"'", chars(VK_OEM_7, 4));
    ASSERT_TRUE(use_international_layout());
    EXPECT_EQ(u"e", chars('E', 4)) << "the dead key stays dropped";
    EXPECT_EQ(u"(dead)", chars(VK_OEM_7, 4));
    use_us_layout();
}
#endif

// ---- Hooks

struct HookCall {
    // The hook procedures are plain functions with no context argument, so they record into
    // globals, which KeyboardHooks::SetUp resets before each test.
    int code;
    WPARAM wp;
    LPARAM lp;
    bool key_down;  // GetKeyState (thread hook) or GetAsyncKeyState (low-level) of the key, in the call
};
std::vector<HookCall> g_calls;
std::vector<HookCall> g_second_calls;
// 0 swallows nothing, as it matches none of the keys the hook tests press.
UINT g_swallow_vk = 0;
bool g_pass_on = true;

LRESULT CALLBACK thread_hook(int code, WPARAM wp, LPARAM lp) {
    g_calls.push_back({code, wp, lp, GetKeyState(static_cast<int>(wp)) < 0});
    // Returning nonzero swallows the key. A peek (HC_NOREMOVE) and a release (bit 31 set) are
    // passed on, so a swallowed press still has its release delivered.
    if (code == HC_ACTION && wp == g_swallow_vk && !(lp & (1u << 31))) return 1;
    // The first argument of CallNextHookEx is ignored by Win32, so no hook handle has to be kept
    // for it.
    return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK newer_thread_hook(int code, WPARAM wp, LPARAM lp) {
    g_second_calls.push_back({code, wp, lp, false});
    // Returning 0 without calling on keeps older hooks from running but does not swallow the key.
    // The key_down recorded above is a filler, not a reading.
    return g_pass_on ? CallNextHookEx(nullptr, code, wp, lp) : 0;
}

struct LowLevelCall {
    WPARAM msg;
    DWORD vk;
    DWORD scan;
    DWORD flags;
    bool async_down;
    DWORD thread;
};
std::vector<LowLevelCall> g_low;

LRESULT CALLBACK low_level_hook(int code, WPARAM wp, LPARAM lp) {
    // For a low-level hook lp points to a structure lent for the call, so its fields are copied
    // instead of the pointer being kept.
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    // The flags are masked to the three bits of interest, so that others, such as the one for Alt
    // held, cannot upset the exact comparisons.
    g_low.push_back({wp, k->vkCode, k->scanCode, k->flags & (LLKHF_UP | LLKHF_INJECTED | LLKHF_EXTENDED),
                     GetAsyncKeyState(static_cast<int>(k->vkCode)) < 0, GetCurrentThreadId()});
    // Unlike thread_hook, this does not look at the direction, so both press and release of the
    // key are swallowed.
    if (k->vkCode == g_swallow_vk) return 1;
    return CallNextHookEx(nullptr, code, wp, lp);
}

class KeyboardHooks : public Keyboard {
  protected:
    void SetUp() override {
        Keyboard::SetUp();
        g_calls.clear();
        g_second_calls.clear();
        g_low.clear();
        g_swallow_vk = 0;
        g_pass_on = true;
    }
};

TEST_F(KeyboardHooks, TheThreadHookSeesKeysAsTheyAreTakenAndCanSwallowThem) {
    hook(WH_KEYBOARD, thread_hook);
    send_key('B', 0, 0x30);
    dispatch_arriving();
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ(HC_ACTION, g_calls[0].code);
    EXPECT_EQ(static_cast<WPARAM>('B'), g_calls[0].wp);
    EXPECT_EQ(0x00300001u, static_cast<DWORD>(g_calls[0].lp));
    EXPECT_FALSE(g_calls[0].key_down) << "the thread's state changes after its hooks";

    // A peek that leaves the key in the queue shows it as HC_NOREMOVE.
    g_calls.clear();
    send_key('B', KEYEVENTF_KEYUP, 0x30);
    MSG m;
    bool peeked = false;
    // Input may take a moment to arrive, so the peek is tried up to 20 times. It stops at the
    // first success, because each successful peek would call the hook again and break the count of
    // 2 below.
    for (int i = 0; i < 20 && !peeked; ++i) {
        peeked = PeekMessageW(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) != FALSE;
        if (!peeked) let_time_pass(5);
    }
    ASSERT_TRUE(peeked);
    dispatch_arriving();
    ASSERT_EQ(2u, g_calls.size());
    EXPECT_EQ(HC_NOREMOVE, g_calls[0].code);
    EXPECT_EQ(HC_ACTION, g_calls[1].code);

    // A swallowed press never reaches the window nor the key state; its release does.
    clear();
    g_swallow_vk = 'C';
    tap('C', 0x2E);
    // No WM_CHAR appears, since the press that would be translated never came. The release still
    // has bit 30 set, as any release does.
    EXPECT_EQ((KeyMsgs{{WM_KEYUP, 'C', 0xC02E0001}}), keys_of(top_));
}

TEST_F(KeyboardHooks, TheNewestHookRunsFirstAndDecidesWhetherTheChainGoesOn) {
    hook(WH_KEYBOARD, thread_hook);
    HHOOK newer = hook(WH_KEYBOARD, newer_thread_hook);
    tap('G', 0x22);
    // One tap makes two hook calls, the press and the release.
    EXPECT_EQ(2u, g_second_calls.size());
    EXPECT_EQ(2u, g_calls.size()) << "passed on with CallNextHookEx";
    g_pass_on = false;
    g_calls.clear();
    tap('G', 0x22);
    EXPECT_TRUE(g_calls.empty()) << "the newer hook ended the chain";
    EXPECT_TRUE(UnhookWindowsHookEx(newer));
    // The handle is gone after the first removal, so the second one fails.
    EXPECT_FALSE(UnhookWindowsHookEx(newer));
    // g_pass_on is still false, so the older hook being called again shows that the newer one is
    // really out of the chain.
    tap('G', 0x22);
    EXPECT_EQ(2u, g_calls.size());
}

TEST_F(KeyboardHooks, TheLowLevelHookSeesEachKeystrokeBeforeTheStateChanges) {
    hook(WH_KEYBOARD_LL, low_level_hook);
    tap('D', 0x20);
    ASSERT_EQ(2u, g_low.size());
    EXPECT_EQ(static_cast<WPARAM>(WM_KEYDOWN), g_low[0].msg);
    EXPECT_EQ(static_cast<DWORD>('D'), g_low[0].vk);
    EXPECT_EQ(0x20u, g_low[0].scan);
    EXPECT_EQ(static_cast<DWORD>(LLKHF_INJECTED), g_low[0].flags);
    // The hook runs before the asynchronous state is updated: the key still reads as up during its
    // press and as down during its release.
    EXPECT_FALSE(g_low[0].async_down);
    EXPECT_EQ(static_cast<WPARAM>(WM_KEYUP), g_low[1].msg);
    EXPECT_EQ(static_cast<DWORD>(LLKHF_INJECTED | LLKHF_UP), g_low[1].flags);
    EXPECT_TRUE(g_low[1].async_down);
    EXPECT_EQ(GetCurrentThreadId(), g_low[0].thread);

    // A swallowed keystroke goes nowhere.
    clear();
    g_swallow_vk = VK_F1;
    tap(VK_F1, 0x3B);
    EXPECT_TRUE(keys_of(top_).empty());
    // The press was swallowed before it could change the asynchronous state, so the key reads as
    // up.
    EXPECT_EQ(0, GetAsyncKeyState(VK_F1) & 0x8000);
}

TEST_F(KeyboardHooks, HooksAreInstalledOnlyWhereTheyCanRun) {
    // The last error is cleared first, so that a code left by an earlier call cannot pass for this
    // one.
    SetLastError(0);
    // A low-level hook is global and cannot be tied to one thread. The next call is the opposite
    // case: a hook for all threads needs a module to load the procedure from.
    EXPECT_EQ(nullptr, SetWindowsHookExW(WH_KEYBOARD_LL, low_level_hook, nullptr, GetCurrentThreadId()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(nullptr, SetWindowsHookExW(WH_KEYBOARD, thread_hook, nullptr, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_HOOK_NEEDS_HMOD), GetLastError());
}

// ---- Input records

TEST_F(Keyboard, SendInputTakesMouseRecordsAndRefusesABadSize) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = 'A';
    // SendInput checks the size against its own INPUT and inserts nothing when they differ, so
    // this 'A' is not sent.
    EXPECT_EQ(0u, SendInput(1, &in, sizeof in - 8));

    // The mouse, with Shift held: the button message carries MK_SHIFT, and
    // the thread's state has the button once the message is taken.
    send_key(VK_SHIFT, 0, 0x2A);
    dispatch_arriving();
    clear();
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    in = INPUT{};
    in.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the screen, and half the size is added to
    // round. With a width of 1920, x = 300 becomes (19660500 + 960) / 1919 = 10245, which maps
    // back to pixel 300. The click at (300, 250) thus lands inside top_.
    in.mi.dx = (300 * 65535 + cx / 2) / (cx - 1);
    in.mi.dy = (250 * 65535 + cy / 2) / (cy - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    ASSERT_EQ(1u, SendInput(1, &in, sizeof in));
    dispatch_arriving();
    EXPECT_TRUE(down(VK_LBUTTON));
    const Logged& press = got(top_, WM_LBUTTONDOWN);
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT), press.wp);
    // dx and dy keep their old values but have no effect, because the move flag is no longer set.
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(1u, SendInput(1, &in, sizeof in));
    // Shift and the button are let go so that neither stays held for later tests.
    send_key(VK_SHIFT, KEYEVENTF_KEYUP, 0x2A);
    dispatch_arriving();
    EXPECT_FALSE(down(VK_LBUTTON));
}

TEST_F(Keyboard, AHardwareRecordIsDeliveredToTheFocusWindow) {
    INPUT in{};
    in.type = INPUT_HARDWARE;
    in.hi.uMsg = WM_USER + 5;
    // The two 16-bit halves are joined into one wParam, low half first: 1 and 2 give 0x00020001.
    in.hi.wParamL = 1;
    in.hi.wParamH = 2;
    const UINT sent = SendInput(1, &in, sizeof in);
    if (running_on_wine() && sent == 0) GTEST_SKIP() << "Wine does not take hardware input records";
    EXPECT_EQ(1u, sent);
    dispatch_arriving();
    EXPECT_EQ(MAKEWPARAM(1, 2), got(top_, WM_USER + 5).wp);
}

TEST_F(Keyboard, WithoutAFocusWindowTheActiveWindowGetsSystemKeys) {
    // top_ loses the focus but stays the active window, which is where the keys go then.
    SetFocus(nullptr);
    tap('K', 0x25);
    // These are system messages although Alt is up, so bit 29 stays clear: 0x00250001 instead of
    // 0x20250001.
    EXPECT_EQ((KeyMsgs{{WM_SYSKEYDOWN, 'K', 0x00250001}, {WM_SYSCHAR, 'k', 0x00250001}, {WM_SYSKEYUP, 'K', 0xC0250001}}),
              keys_of(top_));
}

#ifndef _WIN32
// Another program has the keyboard focus: its thread gets the keys; this
// thread's own hook sees none of them, its low-level hook all, as this thread.
TEST_F(KeyboardHooks, WhenAnotherProgramHasTheFocusOnlyTheLowLevelHookSeesTheKeys) {
    hook(WH_KEYBOARD, thread_hook);
    hook(WH_KEYBOARD_LL, low_level_hook);
    const DWORD pid = kvsub_create_process(KV_TEXT("C:\\Apps\\Other.exe"));
    ASSERT_TRUE(kvsub_push_identity(pid, 0));
    // The window is created while the other identity is pushed, so it belongs to that program. It
    // uses the recorder class, which lets keys_of read its messages too.
    HWND other = CreateWindowExW(0, kRecorder, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100, 300, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    SetFocus(other);
    // The identity is popped before the tap, so the keys are sent from this thread while the focus
    // stays with the other program.
    kvsub_pop_identity();
    clear();
    tap('Q', 0x10);
    EXPECT_TRUE(g_calls.empty());
    ASSERT_EQ(2u, g_low.size());
    EXPECT_EQ(GetCurrentThreadId(), g_low[0].thread);
    EXPECT_TRUE(keys_of(top_).empty());
    EXPECT_EQ((KeyMsgs{{WM_KEYDOWN, 'Q', 0x00100001}, {WM_CHAR, 'q', 0x00100001}, {WM_KEYUP, 'Q', 0xC0100001}}),
              keys_of(other));
    // A window can be destroyed only by the thread that owns it, so the other identity is taken on
    // again for the cleanup.
    ASSERT_TRUE(kvsub_push_identity(pid, 0));
    DestroyWindow(other);
    kvsub_pop_identity();
}
#endif

}  // namespace
}  // namespace kvtest
