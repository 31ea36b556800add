// The modal loops a user drives: moving and sizing a window, and the menu
// bar. In the substitute the user's part is given by kvsub_drag_window and
// kvsub_menu_loop. On Windows the system's own loop runs and reads real
// input queued beforehand (the pointer's moves and release; the keys that
// open the menu and pick from it), so the tests compare what the window
// hears in both; sizing and the finer points run in the substitute only.
#include "recorder.hpp"

namespace kvtest {
namespace {

using Trace = std::vector<std::pair<HWND, UINT>>;

class ModalLoops : public SubstituteTest {
  protected:
    HWND framed() {
        HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{100, 100, 500, 400});
        SetForegroundWindow(h);
        dispatch_arriving();
        clear();
        return h;
    }
};

#ifdef _WIN32
void user_key(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
}
#endif

// The user drags the window by its caption from `from` so that its rectangle
// becomes `to` (screen coordinates).
void drag_by_caption(HWND h, POINT from, const RECT& to) {
#ifdef _WIN32
    RECT now{};
    GetWindowRect(h, &now);
    user_mouse(0, from.x, from.y);
    queue_mouse(0, from.x + to.left - now.left, from.y + to.top - now.top);
    queue_mouse(MOUSEEVENTF_LEFTUP, from.x + to.left - now.left, from.y + to.top - now.top);
    Sleep(50);  // the input is in the queue when the loop starts reading it
    SendMessageW(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(from.x, from.y));
#else
    user_mouse(0, from.x, from.y);
    message_log().clear();
    EXPECT_TRUE(kvsub_drag_window(h, &to, 1, 0));
#endif
}

TEST_F(ModalLoops, MovingAWindowPutsItWhereTheEditedRectangleSays) {
    HWND h = framed();
    handler() = [&](HWND w, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
        if (w != h || msg != WM_MOVING) return false;
        auto* rect = reinterpret_cast<RECT*>(lp);
        rect->left += 5;  // the window keeps to a grid of its own
        rect->right += 5;
        *r = TRUE;
        return true;
    };
    drag_by_caption(h, POINT{250, 110}, RECT{130, 140, 530, 440});
    dispatch_arriving();
    EXPECT_EQ(
        (Trace{{h, WM_SYSCOMMAND},
               {h, WM_GETMINMAXINFO},
               {h, WM_ENTERSIZEMOVE},
               {h, WM_MOVING},
               {h, WM_WINDOWPOSCHANGING},
               {h, WM_WINDOWPOSCHANGED},
               {h, WM_MOVE},
               {h, WM_CAPTURECHANGED},
               {h, WM_EXITSIZEMOVE}}),
        trace({WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_WINDOWPOSCHANGING,
               WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE}));
    EXPECT_EQ((RECT{135, 140, 535, 440}), window_rect(h));
    EXPECT_EQ(0, got(h, WM_CAPTURECHANGED).lp);
    EXPECT_EQ(nullptr, GetCapture());
}

#ifndef _WIN32
TEST_F(ModalLoops, SizingKeepsToTheTrackingSizeAndAppliesTheEditedRectangle) {
    HWND h = framed();
    std::vector<RECT> proposed;
    handler() = [&](HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
        if (w != h || msg != WM_SIZING) return false;
        auto* rect = reinterpret_cast<RECT*>(lp);
        proposed.push_back(*rect);
        EXPECT_EQ(static_cast<WPARAM>(WMSZ_TOPLEFT), wp);
        if (proposed.size() == 2) rect->top = rect->bottom - 200;  // keeps a height of its own
        *r = TRUE;
        return true;
    };
    // The top left corner goes out, then in beyond the smallest size a
    // captioned window may have.
    const RECT path[] = {{80, 60, 500, 400}, {490, 390, 500, 400}};
    ASSERT_TRUE(kvsub_drag_window(h, path, 2, WMSZ_TOPLEFT));
    ASSERT_EQ(2u, proposed.size());
    EXPECT_EQ(path[0], proposed[0]);
    const int min_cx = GetSystemMetrics(SM_CXMINTRACK), min_cy = GetSystemMetrics(SM_CYMINTRACK);
    EXPECT_EQ((RECT{500 - min_cx, 400 - min_cy, 500, 400}), proposed[1]);  // the dragged edges stop
    EXPECT_EQ((RECT{500 - min_cx, 200, 500, 400}), window_rect(h));
    // Each step is applied as SetWindowPos applies it: the client area is sized.
    std::vector<UINT> sizes;
    for (UINT m : msgs(h))
        if (m == WM_SIZING || m == WM_SIZE) sizes.push_back(m);
    EXPECT_EQ((std::vector<UINT>{WM_SIZING, WM_SIZE, WM_SIZING, WM_SIZE}), sizes);
    const RECT f = frame_of(WS_OVERLAPPEDWINDOW);
    const Logged* last = nullptr;
    for (const Logged& l : message_log())
        if (l.hwnd == h && l.msg == WM_SIZE) last = &l;
    ASSERT_TRUE(last);
    EXPECT_EQ(MAKELPARAM(min_cx - f.left - f.right, 200 - f.top - f.bottom), last->lp);
}

TEST_F(ModalLoops, ALoopRunsOnlyWhenTheWindowPassesTheCommandOn) {
    HWND h = framed();
    handler() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_SYSCOMMAND) return false;
        *r = 0;  // handled: no default processing
        return true;
    };
    const RECT to{0, 0, 400, 300};
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_FALSE(kvsub_drag_window(h, &to, 1, 0));
    EXPECT_EQ(0u, GetLastError());
    EXPECT_EQ(nullptr, find(h, WM_ENTERSIZEMOVE));
    EXPECT_EQ((RECT{100, 100, 500, 400}), window_rect(h));
    handler() = nullptr;
    // Misuse is refused before anything is sent.
    clear();
    EXPECT_FALSE(kvsub_drag_window(h, &to, 1, 9));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_FALSE(kvsub_drag_window(h, nullptr, 1, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_TRUE(message_log().empty());
    // A loop nobody prepared ends at once.
    SendMessageW(h, WM_SYSCOMMAND, SC_SIZE | WMSZ_LEFT, 0);
    EXPECT_EQ((std::vector<UINT>{WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_CAPTURECHANGED,
                                 WM_EXITSIZEMOVE}),
              msgs(h));
}
#endif

class MenuLoop : public ModalLoops {
  protected:
    void SetUp() override {
        ModalLoops::SetUp();
        bar_ = CreateMenu();
        file_ = CreatePopupMenu();
        AppendMenuW(file_, MF_STRING, kOpen, KV_TEXT("&Open"));
        AppendMenuW(file_, MF_STRING, kSave, KV_TEXT("&Save"));
        AppendMenuW(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file_), KV_TEXT("&File"));
        h_ = framed();
        SetMenu(h_, bar_);
        dispatch_arriving();
        clear();
    }

    // What the window hears of the loop, and its parameters.
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> loop_msgs() const {
        std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> out;
        for (const Logged& l : message_log())
            if (l.hwnd == h_ &&
                (l.msg == WM_ENTERMENULOOP || l.msg == WM_INITMENU || l.msg == WM_INITMENUPOPUP ||
                 l.msg == WM_CAPTURECHANGED || l.msg == WM_UNINITMENUPOPUP || l.msg == WM_EXITMENULOOP ||
                 l.msg == WM_COMMAND))
                out.push_back({l.msg, {l.wp, l.lp}});
        return out;
    }

    static constexpr UINT kOpen = 101;
    static constexpr UINT kSave = 102;
    HMENU bar_ = nullptr;
    HMENU file_ = nullptr;
    HWND h_ = nullptr;
};

using Msgs = std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>>;

TEST_F(MenuLoop, PickingACommandRunsTheLoopAndPostsTheCommandAfterIt) {
#ifdef _WIN32
    // The keyboard opens the bar's first popup, moves to its second item and picks it.
    for (WORD vk : {VK_DOWN, VK_DOWN, VK_RETURN}) user_key(vk);
    Sleep(50);
    SendMessageW(h_, WM_SYSCOMMAND, SC_KEYMENU, 0);
#else
    ASSERT_TRUE(kvsub_menu_loop(h_, kSave));
#endif
    const Msgs loop{{WM_ENTERMENULOOP, {FALSE, 0}},
                    {WM_INITMENU, {reinterpret_cast<WPARAM>(bar_), 0}},
                    {WM_INITMENUPOPUP, {reinterpret_cast<WPARAM>(file_), MAKELPARAM(0, FALSE)}},
                    {WM_CAPTURECHANGED, {0, 0}},
                    {WM_UNINITMENUPOPUP, {reinterpret_cast<WPARAM>(file_), 0}},
                    {WM_EXITMENULOOP, {FALSE, 0}}};
    EXPECT_EQ(loop, loop_msgs());
    // The menu closes before the loop ends.
    const Logged* closing = nullptr;
    for (const Logged& l : message_log())
        if (l.hwnd == h_ && l.msg == WM_MENUSELECT) closing = &l;
    ASSERT_TRUE(closing);
    EXPECT_EQ(MAKEWPARAM(0, 0xFFFF), closing->wp);
    EXPECT_EQ(0, closing->lp);
    // The command was posted: it comes with the loop that follows.
    dispatch_arriving();
    Msgs with_command = loop;
    with_command.push_back({WM_COMMAND, {MAKEWPARAM(kSave, 0), 0}});
    EXPECT_EQ(with_command, loop_msgs());
}

TEST_F(MenuLoop, LeavingTheMenuPicksNothing) {
#ifdef _WIN32
    user_key(VK_ESCAPE);
    Sleep(50);
    SendMessageW(h_, WM_SYSCOMMAND, SC_KEYMENU, 0);
#else
    ASSERT_TRUE(kvsub_menu_loop(h_, 0));
#endif
    dispatch_arriving();
    EXPECT_EQ((Msgs{{WM_ENTERMENULOOP, {FALSE, 0}},
                    {WM_INITMENU, {reinterpret_cast<WPARAM>(bar_), 0}},
                    {WM_CAPTURECHANGED, {0, 0}},
                    {WM_EXITMENULOOP, {FALSE, 0}}}),
              loop_msgs());
}

TEST_F(MenuLoop, EndMenuWhileAPopupOpensClosesTheMenuWithNothingPicked) {
    handler() = [&](HWND w, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (w != h_ || msg != WM_INITMENUPOPUP) return false;
        EXPECT_TRUE(EndMenu());
        *r = 0;
        return true;
    };
#ifdef _WIN32
    for (WORD vk : {VK_DOWN, VK_DOWN, VK_RETURN}) user_key(vk);
    Sleep(50);
    SendMessageW(h_, WM_SYSCOMMAND, SC_KEYMENU, 0);
#else
    ASSERT_TRUE(kvsub_menu_loop(h_, kSave));
#endif
    handler() = nullptr;
    dispatch_arriving();
    const Msgs got = loop_msgs();
    EXPECT_EQ(static_cast<UINT>(WM_EXITMENULOOP), got.empty() ? 0u : got.back().first);
    for (const auto& m : got) EXPECT_NE(static_cast<UINT>(WM_COMMAND), m.first);
    EXPECT_TRUE(EndMenu()) << "with no menu open too";
}

#ifndef _WIN32
TEST_F(MenuLoop, NestedPopupsOpenInOrderAndAGrayedItemIsNotCommanded) {
    HMENU nested = CreatePopupMenu();
    AppendMenuW(nested, MF_STRING | MF_GRAYED, 201, KV_TEXT("Gray"));
    AppendMenuW(file_, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), KV_TEXT("More"));
    ASSERT_TRUE(kvsub_menu_loop(h_, 201));
    dispatch_waiting();
    // Both popups on the way open, and close innermost first.
    EXPECT_EQ((Msgs{{WM_ENTERMENULOOP, {FALSE, 0}},
                    {WM_INITMENU, {reinterpret_cast<WPARAM>(bar_), 0}},
                    {WM_INITMENUPOPUP, {reinterpret_cast<WPARAM>(file_), MAKELPARAM(0, FALSE)}},
                    {WM_INITMENUPOPUP, {reinterpret_cast<WPARAM>(nested), MAKELPARAM(2, FALSE)}},
                    {WM_CAPTURECHANGED, {0, 0}},
                    {WM_UNINITMENUPOPUP, {reinterpret_cast<WPARAM>(nested), 0}},
                    {WM_UNINITMENUPOPUP, {reinterpret_cast<WPARAM>(file_), 0}},
                    {WM_EXITMENULOOP, {FALSE, 0}}}),
              loop_msgs());
    const Logged* picked = nullptr;
    for (const Logged& l : message_log())
        if (l.msg == WM_MENUSELECT && LOWORD(l.wp) == 201) picked = &l;
    ASSERT_TRUE(picked);
    EXPECT_EQ(static_cast<WORD>(MF_HILITE | MF_MOUSESELECT | MF_GRAYED), HIWORD(picked->wp));
    EXPECT_EQ(reinterpret_cast<LPARAM>(nested), picked->lp);

    // Misuse is refused before anything is sent.
    clear();
    SetLastError(0);
    EXPECT_FALSE(kvsub_menu_loop(h_, 999));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND), GetLastError());
    HWND bare = framed();
    EXPECT_FALSE(kvsub_menu_loop(bare, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
    EXPECT_TRUE(message_log().empty());
}
#endif

}  // namespace
}  // namespace kvtest
