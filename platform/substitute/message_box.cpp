// Message boxes: a "#32770" window with its text and buttons, and a calling
// thread that waits for a button's command.
#include "message_box.hpp"

#include <algorithm>
#include <condition_variable>

#include "state.hpp"

using namespace kv::sub;

namespace {

// MessageBoxW builds an ordinary window with its buttons, enters a shared Box for it in a table
// keyed by handle, and then blocks on that Box's condition variable. The answer arrives through
// box_proc, which looks the Box up by window handle, checks the command against the button set and
// wakes the waiting thread. The order matters at both ends: the Box is in the table before the
// window gets box_proc, and it stays there until the window has been destroyed. No lock is held
// while windows are created, shown or destroyed.
struct Button {
    int id;
    const char16_t* text;
};

// The buttons of each button set, left to right.
const std::vector<Button>& buttons_of(UINT set) {
    // The index is the MB_ value itself, so MB_YESNO (4) picks the fifth entry; the order must
    // follow those constants. MessageBoxW rejects values past the last entry before they get here.
    static const std::vector<Button> kSets[] = {
        {{IDOK, u"OK"}},
        {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}},
        {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}},
        {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}},
        {{IDYES, u"&Yes"}, {IDNO, u"&No"}},
        {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}},
        {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}},
    };
    return kSets[set];
}

constexpr int kTextId = 0xFFFF;
constexpr int kButtonWidth = 88, kButtonHeight = 26, kGap = 10;

// An open box: its buttons and, once given, its answer. Shared between the
// waiting thread and whichever thread sends the box a command.
struct Box {
    std::mutex m;
    std::condition_variable answered;
    // Written before the Box enters the table and not changed later, so box_proc reads it without
    // the lock.
    UINT set = 0;
    int answer = 0;
    // Kept apart from answer because 0 is a real outcome: the box was destroyed unanswered.
    bool done = false;
};

// Guards the table alone; the answer in each Box has its own mutex.
std::mutex g_boxes_mutex;
std::map<HWND, std::shared_ptr<Box>>& boxes() {
    // Never deleted, so no destructor takes the table away at exit while a thread still uses it.
    static auto* table = new std::map<HWND, std::shared_ptr<Box>>();
    return *table;
}

// The returned copy keeps the Box alive for the window procedure even if MessageBoxW erases the
// entry meanwhile.
std::shared_ptr<Box> box_of(HWND h) {
    std::lock_guard<std::mutex> lk(g_boxes_mutex);
    auto it = boxes().find(h);
    return it == boxes().end() ? nullptr : it->second;
}

void finish(Box& box, int answer) {
    std::lock_guard<std::mutex> lk(box.m);
    // The first answer stands. After Yes (6), destroying the window brings WM_DESTROY and a second
    // call with 0, which must not overwrite it.
    if (box.done) return;
    box.answer = answer;
    box.done = true;
    box.answered.notify_all();
}

bool has_button(UINT set, int id) {
    for (const Button& b : buttons_of(set))
        if (b.id == id) return true;
    return false;
}

LRESULT CALLBACK box_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return entry(0, [&]() -> LRESULT {
        auto box = box_of(h);
        if (box) {
            switch (msg) {
                case WM_COMMAND:
                    // LOWORD is the control id. Commands that match no button of this set are
                    // ignored.
                    if (has_button(box->set, LOWORD(wp))) finish(*box, LOWORD(wp));
                    return 0;
                case WM_CLOSE:
                    if (has_button(box->set, IDCANCEL))
                        finish(*box, IDCANCEL);
                    else if (box->set == MB_OK)
                        finish(*box, IDOK);
                    // Not passed on to DefWindowProcW, which would destroy the window: MessageBoxW
                    // does that itself, and a box without a way to cancel has to stay open.
                    return 0;
                case WM_DESTROY:
                    finish(*box, 0);  // destroyed unanswered: nothing was chosen
                    break;
                default:
                    break;
            }
        }
        return DefWindowProcW(h, msg, wp, lp);
    });
}

// Lays the box out: the text above, the buttons in a row below, the box
// centred on its owner (or on the screen).
HWND build_box(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    const std::vector<Button>& buttons = buttons_of(type & MB_TYPEMASK);
    const int count = static_cast<int>(buttons.size());
    // Three buttons take 3 * 88 + 2 * 10 = 284, so the box is 304 wide with its margins. One
    // button would need only 108, and the minimum of 280 applies.
    const int row = count * kButtonWidth + (count - 1) * kGap;
    const int width = std::max(row + 2 * kGap, 280), height = 150;
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner) GetWindowRect(owner, &around);
    // Half the spare width goes on each side. It is negative for an owner narrower than the box:
    // from 100 to 300 with a width of 280, x is 100 - 40 = 60.
    const int x = around.left + (around.right - around.left - width) / 2;
    const int y = around.top + (around.bottom - around.top - height) / 2;
    const DWORD ex_style = WS_EX_DLGMODALFRAME | ((type & MB_SYSTEMMODAL) ? WS_EX_TOPMOST : 0);
    HWND h = CreateWindowExW(ex_style, u"#32770", caption ? caption : u"Error",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, width, height, owner, nullptr, nullptr,
                             nullptr);
    if (!h) return nullptr;
    RECT client;
    GetClientRect(h, &client);
    CreateWindowExW(0, u"Static", text ? text : u"", WS_CHILD | WS_VISIBLE, kGap, kGap,
                    client.right - 2 * kGap, client.bottom - 3 * kGap - kButtonHeight, h,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTextId)), nullptr, nullptr);
    // The row is aligned to the right, so the last button ends one gap before the client edge.
    int bx = client.right - kGap - row;
    for (const Button& b : buttons) {
        CreateWindowExW(0, u"Button", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, bx,
                        client.bottom - kGap - kButtonHeight, kButtonWidth, kButtonHeight, h,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
        bx += kButtonWidth + kGap;
    }
    return h;
}

}  // namespace

extern "C" int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return entry(0, [&]() -> int {
        const UINT set = type & MB_TYPEMASK;
        if (set > MB_CANCELTRYCONTINUE) {
            set_error(ERROR_INVALID_MSGBOX_STYLE);
            return 0;
        }
        {
            Lock lk(st().m);
            if (owner && !find_window(owner, ERROR_INVALID_WINDOW_HANDLE)) return 0;
            // A child window given as owner is replaced by its top-level window, on which the box
            // is then centred.
            if (owner) owner = top_level_of(owner);
        }
        auto box = std::make_shared<Box>();
        box->set = set;
        HWND h = build_box(owner, text, caption, type);
        if (!h) return 0;
        {
            std::lock_guard<std::mutex> lk(g_boxes_mutex);
            boxes()[h] = box;
        }
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box_proc));
        ShowWindow(h, SW_SHOWNA);
        int answer;
        {
            std::unique_lock<std::mutex> lk(box->m);
            // The condition is tested before the first sleep and after each wake, so an answer
            // given before this line is not lost. There is no time limit.
            box->answered.wait(lk, [&] { return box->done; });
            answer = box->answer;
        }
        // Called with neither box mutex held, because WM_DESTROY runs box_proc, which locks both
        // in turn and would deadlock.
        DestroyWindow(h);
        std::lock_guard<std::mutex> lk(g_boxes_mutex);
        boxes().erase(h);
        return answer;
    });
}

extern "C" HWND GetDlgItem(HWND dialog, int id) {
    return entry(nullptr, [&]() -> HWND {
        Lock lk(st().m);
        Window* w = find_window(dialog, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return nullptr;
        for (HWND c : w->children) {
            Window* child = find_window(c);
            // Only direct children are searched, and the first match wins. The id is widened
            // without its sign, so -1 is compared as 0xFFFFFFFF.
            if (child && child->id == static_cast<UINT_PTR>(static_cast<UINT>(id))) return c;
        }
        set_error(ERROR_CONTROL_ID_NOT_FOUND);
        return nullptr;
    });
}

extern "C" int GetDlgCtrlID(HWND hwnd) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w || !w->is_child()) return 0;
        return static_cast<int>(w->id);
    });
}
