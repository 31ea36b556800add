// Position, size, visibility, window state, menus on windows, activation.
#include "recorder.hpp"

namespace kvtest {
namespace {

using Msgs = std::vector<UINT>;

class Position : public SubstituteTest {
  protected:
    // The flags of the last WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED of a window.
    static UINT pos_flags(HWND h, UINT which) {
        UINT flags = 0;
        for (const Logged& l : message_log())
            if (l.hwnd == h && l.msg == which) flags = l.pos.flags;
        return flags;
    }
};

TEST_F(Position, ShowAndHideAChild) {
    struct Case {
        const char* what;
        bool visible_before;
        int cmd;
        BOOL result;
        Msgs expected;
        bool visible_after;
    };
    const Case cases[] = {
        {"show hidden",
         false,
         SW_SHOW,
         FALSE,
         {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         true},
        {"hide visible",
         true,
         SW_HIDE,
         TRUE,
         {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         false},
        {"show visible", true, SW_SHOW, TRUE, {}, true},
        {"hide hidden", false, SW_HIDE, FALSE, {}, false},
        {"shownormal hidden",
         false,
         SW_SHOWNORMAL,
         FALSE,
         {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         true},
        {"showna hidden",
         false,
         SW_SHOWNA,
         FALSE,
         {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         true},
    };
    HWND parent = make(WS_POPUP | WS_VISIBLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = make(WS_CHILD | (c.visible_before ? WS_VISIBLE : 0), parent);
        clear();
        EXPECT_EQ(c.result, ShowWindow(h, c.cmd));
        EXPECT_EQ(c.expected, msgs(h));
        EXPECT_EQ(c.visible_after, IsWindowVisible(h) != FALSE);
        if (!c.expected.empty()) {
            const Logged* sw = find(h, WM_SHOWWINDOW);
            EXPECT_EQ(static_cast<WPARAM>(c.visible_after), sw->wp);
            UINT flags = pos_flags(h, WM_WINDOWPOSCHANGING);
            EXPECT_EQ(static_cast<UINT>(c.visible_after ? SWP_SHOWWINDOW : SWP_HIDEWINDOW),
                      flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
            EXPECT_EQ(static_cast<UINT>(SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE),
                      flags & (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        }
    }
    // A visible child under a hidden parent is not visible.
    HWND hidden_parent = make(WS_POPUP);
    HWND inner = make(WS_CHILD | WS_VISIBLE, hidden_parent);
    EXPECT_FALSE(IsWindowVisible(inner));
    ShowWindow(hidden_parent, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(inner));
}

TEST_F(Position, MaximizeMinimizeAndRestoreATopLevelWindow) {
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{100, 100, 900, 700});
    ASSERT_EQ(h, GetActiveWindow());
    const RECT normal = window_rect(h);

    clear();
    EXPECT_TRUE(ShowWindow(h, SW_SHOWMAXIMIZED));
    EXPECT_EQ(
        (Msgs{WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
        msgs(h));
    EXPECT_TRUE(IsZoomed(h));
    // The frame hangs over the edges of the 1920x1040 work area.
    EXPECT_EQ((RECT{-8, -8, 1928, 1048}), window_rect(h));
    EXPECT_EQ(static_cast<WPARAM>(SIZE_MAXIMIZED), find(h, WM_SIZE)->wp);
    EXPECT_EQ(MAKELPARAM(1920, 1040 - 23), find(h, WM_SIZE)->lp);
    EXPECT_EQ(MAKELPARAM(0, 23), find(h, WM_MOVE)->lp);

    // Maximizing again changes nothing.
    clear();
    EXPECT_TRUE(ShowWindow(h, SW_SHOWMAXIMIZED));
    EXPECT_EQ(Msgs{}, msgs(h));

    clear();
    ShowWindow(h, SW_SHOWMINNOACTIVE);
    EXPECT_EQ((Msgs{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), msgs(h));
    EXPECT_TRUE(IsIconic(h));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(-32000, window_rect(h).left);
    EXPECT_EQ(static_cast<WPARAM>(SIZE_MINIMIZED), find(h, WM_SIZE)->wp);
    EXPECT_EQ(0, find(h, WM_SIZE)->lp);

    // Minimized from maximized: SW_RESTORE goes back to maximized.
    clear();
    ShowWindow(h, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(static_cast<WPARAM>(SIZE_MAXIMIZED), find(h, WM_SIZE)->wp);

    clear();
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(normal, window_rect(h));
    EXPECT_EQ(static_cast<WPARAM>(SIZE_RESTORED), find(h, WM_SIZE)->wp);
    EXPECT_EQ(MAKELPARAM(800 - 16, 600 - 39), find(h, WM_SIZE)->lp);

    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWNORMAL), wp.showCmd);
    EXPECT_EQ(normal, wp.rcNormalPosition);
}

TEST_F(Position, HidingTheActiveWindowActivatesAnother) {
    HWND first = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(second, GetActiveWindow());
    ASSERT_EQ(second, GetFocus());
    clear();
    ShowWindow(second, SW_HIDE);
    EXPECT_EQ(first, GetActiveWindow());
    EXPECT_EQ(first, GetForegroundWindow());
    EXPECT_EQ(first, GetFocus());
    EXPECT_EQ((Msgs{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                    WM_WINDOWPOSCHANGED}),
              msgs(second));
    EXPECT_EQ((Msgs{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}), msgs(first));
    EXPECT_EQ(static_cast<WPARAM>(WA_ACTIVE), find(first, WM_ACTIVATE)->wp);
    EXPECT_EQ(reinterpret_cast<LPARAM>(second), find(first, WM_ACTIVATE)->lp);
    EXPECT_EQ(static_cast<WPARAM>(WA_INACTIVE), find(second, WM_ACTIVATE)->wp);
}

TEST_F(Position, SetActiveWindowDeactivatesTheOldWindowFirst) {
    HWND a = make(WS_POPUP | WS_VISIBLE);
    HWND b = make(WS_POPUP | WS_VISIBLE);
    SetActiveWindow(a);
    clear();
    EXPECT_EQ(a, SetActiveWindow(b));
    using Trace = std::vector<std::pair<HWND, UINT>>;
    EXPECT_EQ((Trace{{a, WM_NCACTIVATE},
                     {a, WM_ACTIVATE},
                     {a, WM_KILLFOCUS},
                     {b, WM_NCACTIVATE},
                     {b, WM_ACTIVATE},
                     {b, WM_SETFOCUS}}),
              trace());
    EXPECT_EQ(b, GetFocus());
    EXPECT_EQ(b, GetWindow(a, GW_HWNDPREV));  // activation brings the window to the top
}

TEST_F(Position, SetWindowPosSequences) {
    struct Case {
        const char* what;
        int x, y, cx, cy;
        UINT flags;
        Msgs expected;
        RECT rect;  // in the parent's client area
        bool visible_before = false;
    };
    const Case cases[] = {
        {"move",
         30,
         40,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE},
         RECT{30, 40, 130, 90}},
        {"size",
         0,
         0,
         60,
         70,
         SWP_NOMOVE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE},
         RECT{10, 20, 70, 90}},
        {"both",
         1,
         2,
         3,
         4,
         SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE},
         RECT{1, 2, 4, 6}},
        {"nothing",
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         RECT{10, 20, 110, 70}},
        {"frame changed",
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED},
         RECT{10, 20, 110, 70}},
        {"no changing",
         5,
         5,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING,
         {WM_WINDOWPOSCHANGED, WM_MOVE},
         RECT{5, 5, 105, 55}},
        {"show",
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         RECT{10, 20, 110, 70}},
        {"hide",
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         RECT{10, 20, 110, 70},
         true},
    };
    HWND parent = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{500, 400, 900, 800});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = make(WS_CHILD | (c.visible_before ? WS_VISIBLE : 0), parent, RECT{10, 20, 110, 70});
        clear();
        EXPECT_TRUE(SetWindowPos(h, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
        EXPECT_EQ(c.expected, msgs(h));
        RECT expected_screen{c.rect.left + 500, c.rect.top + 400, c.rect.right + 500, c.rect.bottom + 400};
        EXPECT_EQ(expected_screen, window_rect(h));
        const Logged* changed = find(h, WM_WINDOWPOSCHANGED);
        EXPECT_EQ(c.rect.left, changed->pos.x);
        EXPECT_EQ(c.rect.right - c.rect.left, changed->pos.cx);
        EXPECT_EQ(c.flags & SWP_SHOWWINDOW ? TRUE : FALSE, IsWindowVisible(h));
        DestroyWindow(h);
    }
}

TEST_F(Position, WindowPosChangingHandlerCanEditThePosition) {
    HWND parent = make(WS_POPUP);
    HWND h = make(WS_CHILD, parent, RECT{0, 0, 10, 10});
    handler() = [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
        if (msg == WM_WINDOWPOSCHANGING) {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lp);
            wp->x = 50;
            wp->cy = 99;
        }
        return false;
    };
    clear();
    MoveWindow(h, 5, 6, 20, 30, TRUE);
    EXPECT_EQ((RECT{10 + 50, 20 + 6, 10 + 70, 20 + 105}), window_rect(h));  // the parent sits at (10, 20)
    const Logged* size = find(h, WM_SIZE);
    ASSERT_TRUE(size);
    EXPECT_EQ(MAKELPARAM(20, 99), size->lp);
}

TEST_F(Position, ResizingACaptionWindowIsClampedToTheTrackingSize) {
    HWND h = make(WS_OVERLAPPEDWINDOW);
    clear();
    SetWindowPos(h, nullptr, 0, 0, 20, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ((Msgs{WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}),
              msgs(h));
    RECT r = window_rect(h);
    EXPECT_EQ(GetSystemMetrics(SM_CXMINTRACK), r.right - r.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYMINTRACK), r.bottom - r.top);
}

TEST_F(Position, ZOrderOfChildrenAndTopLevelWindows) {
    HWND parent = make(WS_POPUP);
    HWND c1 = make(WS_CHILD, parent);
    HWND c2 = make(WS_CHILD, parent);
    HWND c3 = make(WS_CHILD, parent);
    // New children go to the bottom: siblings come out in creation order.
    EXPECT_EQ(c1, GetWindow(parent, GW_CHILD));
    EXPECT_EQ(c2, GetWindow(c1, GW_HWNDNEXT));
    EXPECT_EQ(c3, GetWindow(c1, GW_HWNDLAST));
    EXPECT_EQ(nullptr, GetWindow(c1, GW_HWNDPREV));
    SetWindowPos(c3, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(c1, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(c2, c1, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // below c1
    EXPECT_EQ(c3, GetWindow(parent, GW_CHILD));
    EXPECT_EQ(c1, GetWindow(c3, GW_HWNDNEXT));
    EXPECT_EQ(c2, GetWindow(c1, GW_HWNDNEXT));

    // New top-level windows go on top, below topmost ones.
    HWND topmost = make(WS_POPUP, nullptr, RECT{0, 0, 1, 1}, WS_EX_TOPMOST);
    HWND plain = make(WS_POPUP);
    EXPECT_EQ(topmost, GetWindow(plain, GW_HWNDPREV));
    SetWindowPos(plain, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(plain, GetTopWindow(nullptr));
    EXPECT_TRUE(GetWindowLongW(plain, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(plain, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(plain, GetWindow(topmost, GW_HWNDNEXT));
}

TEST_F(Position, SetMenuChangesTheFrameAndKeepsTheOldMenu) {
    HWND h = make(WS_OVERLAPPEDWINDOW, nullptr, RECT{0, 0, 400, 300});
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(file, MF_STRING, 100, KV_TEXT("&Open")));
    ASSERT_TRUE(AppendMenuW(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(file, MF_STRING | MF_GRAYED, 101, KV_TEXT("&Close")));
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), KV_TEXT("&File")));
    EXPECT_EQ(1, GetMenuItemCount(bar));
    EXPECT_EQ(file, GetSubMenu(bar, 0));
    EXPECT_EQ(0xFFFFFFFFu, GetMenuItemID(bar, 0));
    EXPECT_EQ(100u, GetMenuItemID(file, 0));
    EXPECT_EQ(0u, GetMenuItemID(file, 1));
    EXPECT_EQ(0xFFFFFFFFu, GetMenuItemID(file, 7));
    EXPECT_EQ(nullptr, GetSubMenu(file, 0));

    const RECT before = client_rect(h);
    clear();
    ASSERT_TRUE(SetMenu(h, bar));
    EXPECT_EQ(bar, GetMenu(h));
    EXPECT_EQ((Msgs{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), msgs(h));
    EXPECT_EQ(before.bottom - 20, client_rect(h).bottom);
    EXPECT_EQ(MAKELPARAM(before.right, before.bottom - 20), find(h, WM_SIZE)->lp);
    EXPECT_TRUE(pos_flags(h, WM_WINDOWPOSCHANGING) & SWP_FRAMECHANGED);

    ASSERT_TRUE(SetMenu(h, nullptr));
    EXPECT_EQ(before, client_rect(h));
    EXPECT_TRUE(IsMenu(bar));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));  // submenus go with their menu
}

TEST_F(Position, AdjustWindowRectExUsesTheFixedMetrics) {
    struct Case {
        DWORD style, ex;
        BOOL menu;
        RECT grown;  // from {0, 0, 100, 100}
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, FALSE, {-8, -31, 108, 108}},
        {WS_OVERLAPPEDWINDOW, 0, TRUE, {-8, -51, 108, 108}},
        {WS_POPUP | WS_CAPTION, 0, FALSE, {-3, -26, 103, 103}},
        {WS_POPUP | WS_DLGFRAME, 0, FALSE, {-3, -3, 103, 103}},
        {WS_CHILD | WS_BORDER, 0, FALSE, {-1, -1, 101, 101}},
        {WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 102, 102}},
        {WS_CHILD, WS_EX_STATICEDGE, FALSE, {-1, -1, 101, 101}},
        {WS_CHILD, 0, FALSE, {0, 0, 100, 100}},
    };
    HWND parent = make(WS_POPUP);
    for (const Case& c : cases) {
        RECT r{0, 0, 100, 100};
        ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, c.menu, c.ex));
        EXPECT_EQ(c.grown, r) << std::hex << c.style << " " << c.ex;
        // A window of the style has exactly that frame around its client area.
        if (!c.menu) {
            HWND h = make((c.style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD, parent,
                          RECT{0, 0, c.grown.right - c.grown.left, c.grown.bottom - c.grown.top}, c.ex);
            EXPECT_EQ((RECT{0, 0, 100, 100}), client_rect(h)) << std::hex << c.style;
        }
    }
    EXPECT_EQ(1920, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(1080, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(0, GetSystemMetrics(9999));
}

TEST_F(Position, CoordinatesOfNestedWindows) {
    HWND top = make(WS_OVERLAPPEDWINDOW, nullptr, RECT{100, 50, 600, 450});
    HWND child = make(WS_CHILD | WS_BORDER, top, RECT{10, 20, 110, 120});
    POINT p{0, 0};
    ASSERT_TRUE(ClientToScreen(child, &p));
    EXPECT_EQ(100 + 8 + 10 + 1, p.x);
    EXPECT_EQ(50 + 31 + 20 + 1, p.y);
    ASSERT_TRUE(ScreenToClient(top, &p));
    EXPECT_EQ(11, p.x);
    EXPECT_EQ(21, p.y);
    POINT pts[2] = {{0, 0}, {5, 5}};
    SetLastError(0);
    EXPECT_EQ(MAKELONG(11, 21), MapWindowPoints(child, top, pts, 2));
    EXPECT_EQ(16, pts[1].x);
    EXPECT_EQ(-(100 + 8 + 11), static_cast<short>(LOWORD(MapWindowPoints(nullptr, child, pts, 0))));
    EXPECT_EQ((RECT{100 + 8 + 10, 50 + 31 + 20, 100 + 8 + 110, 50 + 31 + 120}), window_rect(child));
}

TEST_F(Position, WindowPlacementRoundTripAndLengthCheck) {
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{100, 100, 500, 400});
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    ShowWindow(h, SW_MAXIMIZE);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMAXIMIZED), wp.showCmd);
    EXPECT_EQ((RECT{100, 100, 500, 400}), wp.rcNormalPosition);
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{200, 200, 600, 500};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ((RECT{200, 200, 600, 500}), window_rect(h));
    // Entirely off the work area: brought back onto it.
    wp.rcNormalPosition = RECT{5000, 5000, 5100, 5200};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_EQ((RECT{0, 0, 136, 200}), window_rect(h));
    wp.length = 40;
    EXPECT_FALSE(SetWindowPlacement(h, &wp));
}

TEST_F(Position, EnableWindowAnswersThePreviousDisabledState) {
    HWND h = make(WS_POPUP);
    clear();
    EXPECT_FALSE(EnableWindow(h, FALSE));
    EXPECT_EQ((Msgs{WM_CANCELMODE, WM_ENABLE}), msgs(h));
    EXPECT_EQ(static_cast<WPARAM>(FALSE), find(h, WM_ENABLE)->wp);
    EXPECT_FALSE(IsWindowEnabled(h));
    clear();
    EXPECT_TRUE(EnableWindow(h, FALSE));  // already disabled: no WM_ENABLE
    EXPECT_EQ((Msgs{WM_CANCELMODE}), msgs(h));
    clear();
    EXPECT_TRUE(EnableWindow(h, TRUE));
    EXPECT_EQ((Msgs{WM_ENABLE}), msgs(h));
    EXPECT_TRUE(IsWindowEnabled(h));
}

}  // namespace
}  // namespace kvtest
