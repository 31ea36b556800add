// Position, size, visibility, window state, menus on windows, activation.
#include "recorder.hpp"

namespace kvtest {
namespace {

using Msgs = std::vector<UINT>;

// Fixture for the window tests below. A sequence test makes its windows first and then calls
// clear(), so that the messages of creation stay out of the log; after one action it compares
// msgs() of a window, or trace() of them all, with the exact expected order. An extra message
// fails such a test as surely as a missing one.
class Position : public SubstituteTest {
  protected:
    // The flags of the last WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED of a window.
    static UINT pos_flags(HWND h, UINT which) {
        // Zero also means that no such message was logged, so a check for a set bit fails when the
        // message is missing, but a check for a clear bit would pass.
        UINT flags = 0;
        // The scan runs to the end of the log without a break: a later message overwrites the
        // flags of an earlier one.
        for (const Logged& l : message_log())
            if (l.hwnd == h && l.msg == which) flags = l.pos.flags;
        return flags;
    }
};

// Runs each command on a fresh child and compares the answer, the messages and the visibility. The
// last part separates the WS_VISIBLE style bit from real visibility, which also depends on the
// parent.
TEST_F(Position, ShowAndHideAChild) {
    // One ShowWindow call. The result is the visibility before the call, not whether the call
    // succeeded, so it equals visible_before in each row. An empty expected list means the call
    // must be silent.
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
    // The parent has to be visible: IsWindowVisible looks at the ancestors too, and under a hidden
    // parent a shown child would still read as not visible.
    HWND parent = make(WS_POPUP | WS_VISIBLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = make(WS_CHILD | (c.visible_before ? WS_VISIBLE : 0), parent);
        clear();
        EXPECT_EQ(c.result, ShowWindow(h, c.cmd));
        EXPECT_EQ(c.expected, msgs(h));
        EXPECT_EQ(c.visible_after, IsWindowVisible(h) != FALSE);
        // The rows that change nothing log no WM_SHOWWINDOW, so there is no entry to read
        // parameters from.
        if (!c.expected.empty()) {
            const Logged& sw = got(h, WM_SHOWWINDOW);
            EXPECT_EQ(static_cast<WPARAM>(c.visible_after), sw.wp);
            UINT flags = pos_flags(h, WM_WINDOWPOSCHANGING);
            // Masking with both bits checks two things at once: the wanted one is set and the
            // opposite one is not.
            EXPECT_EQ(static_cast<UINT>(c.visible_after ? SWP_SHOWWINDOW : SWP_HIDEWINDOW),
                      flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
            // Showing or hiding must leave size, place, z-order and activation alone, so all four
            // "no" flags have to be there together.
            EXPECT_EQ(static_cast<UINT>(SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE),
                      flags & (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        }
    }
    // Under a hidden parent, showing a child only tells it and sets WS_VISIBLE;
    // it becomes visible with its parent.
    HWND hidden_parent = make(WS_POPUP);
    HWND inner = make(WS_CHILD, hidden_parent);
    clear();
    EXPECT_FALSE(ShowWindow(inner, SW_SHOW));
    // No WM_WINDOWPOSCHANGING or WM_WINDOWPOSCHANGED here, unlike the same command under a visible
    // parent.
    EXPECT_EQ(Msgs{WM_SHOWWINDOW}, msgs(inner));
    EXPECT_TRUE(GetWindowLongW(inner, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(inner));
    // The child gets no call of its own: its WS_VISIBLE bit was already set, so showing the parent
    // is enough.
    ShowWindow(hidden_parent, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(inner));
}

// Takes one window through normal, maximized, minimized, maximized and normal again. The steps
// build on each other: the restore from minimized goes to maximized only because the window was
// maximized before, and the last step must return to the rectangle saved at the start.
TEST_F(Position, MaximizeMinimizeAndRestoreATopLevelWindow) {
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{100, 100, 900, 700});
    // The later lists hold WM_KILLFOCUS and WM_SETFOCUS, which come only if the window starts out
    // active and with the focus.
    ASSERT_EQ(h, GetActiveWindow());
    ASSERT_EQ(h, GetFocus());
    const RECT normal = window_rect(h);
    // The frame's thickness on each side as positive numbers; the top also holds the caption.
    const RECT f = frame_of(WS_OVERLAPPEDWINDOW);
    const RECT work = work_area();

    clear();
    // TRUE because the window was visible already, not because it was maximized.
    EXPECT_TRUE(ShowWindow(h, SW_SHOWMAXIMIZED));
    // The default procedure asks for the tracking sizes again while the window is sized.
    EXPECT_EQ((Msgs{WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE,
                    WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              msgs(h));
    EXPECT_TRUE(IsZoomed(h));
    // The sizing frame hangs over the edges of the work area.
    const RECT maximized{work.left - f.left, work.top - f.left, work.right + f.left, work.bottom + f.left};
    // The overhang at the top is f.left, not f.top, because the caption stays on the screen. With
    // a sizing frame of 8 and a work area of (0, 0)-(1920, 1040), the window is (-8, -8)-(1928,
    // 1048).
    EXPECT_EQ(maximized, window_rect(h));
    EXPECT_EQ(static_cast<WPARAM>(SIZE_MAXIMIZED), got(h, WM_SIZE).wp);
    // WM_SIZE carries the client size, so the frame comes off. With a frame of 8 and a top of 31,
    // a window of 1936 x 1056 gives 1920 x 1017.
    EXPECT_EQ(MAKELPARAM(maximized.right - maximized.left - f.left - f.right,
                         maximized.bottom - maximized.top - f.top - f.bottom),
              got(h, WM_SIZE).lp);
    // WM_MOVE carries the client origin in screen coordinates, not the window's corner: with a
    // corner at (-8, -8), a frame of 8 and a top of 31 it is (0, 23).
    EXPECT_EQ(MAKELPARAM(maximized.left + f.left, maximized.top + f.top), got(h, WM_MOVE).lp);

    // Maximizing again changes nothing.
    clear();
    EXPECT_TRUE(ShowWindow(h, SW_SHOWMAXIMIZED));
    EXPECT_EQ(Msgs{}, msgs(h));

    // Minimizing takes the focus away first; with no other window to take over,
    // the window stays active.
    clear();
    ShowWindow(h, SW_SHOWMINNOACTIVE);
    // WM_KILLFOCUS leads the list, and there is no WM_ACTIVATE, which agrees with the window still
    // being the active one below.
    EXPECT_EQ((Msgs{WM_KILLFOCUS, WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
                    WM_MOVE, WM_SIZE}),
              msgs(h));
    EXPECT_TRUE(IsIconic(h));
    EXPECT_FALSE(IsZoomed(h));
    // Minimized windows are parked at (-32000, -32000), far off the screen, with the size the
    // system metrics give.
    EXPECT_EQ((RECT{-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
                    -32000 + GetSystemMetrics(SM_CYMINIMIZED)}),
              window_rect(h));
    EXPECT_EQ(static_cast<WPARAM>(SIZE_MINIMIZED), got(h, WM_SIZE).wp);
    // A minimized window has no client area, so both halves of the size are 0.
    EXPECT_EQ(0, got(h, WM_SIZE).lp);
    EXPECT_EQ(h, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());

    // Minimized from maximized: SW_RESTORE asks WM_QUERYOPEN and goes back to
    // maximized; the window takes the focus and hears WM_ACTIVATE again.
    clear();
    ShowWindow(h, SW_RESTORE);
    // WM_ACTIVATE comes after WM_SETFOCUS here, although the window was active all along. When
    // activation passes from one window to another, as in the SetActiveWindow test, the order is
    // the reverse.
    EXPECT_EQ((Msgs{WM_QUERYOPEN, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE,
                    WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_SETFOCUS, WM_ACTIVATE}),
              msgs(h));
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(static_cast<WPARAM>(SIZE_MAXIMIZED), got(h, WM_SIZE).wp);
    EXPECT_EQ(static_cast<WPARAM>(WA_ACTIVE), got(h, WM_ACTIVATE).wp);
    EXPECT_EQ(h, GetFocus());

    // A second SW_RESTORE now starts from maximized and leads to the normal size. The window is
    // not iconic, so WM_QUERYOPEN is not asked, and no WM_GETMINMAXINFO comes before
    // WM_WINDOWPOSCHANGING.
    clear();
    ShowWindow(h, SW_RESTORE);
    EXPECT_EQ(
        (Msgs{WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
        msgs(h));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(normal, window_rect(h));
    EXPECT_EQ(static_cast<WPARAM>(SIZE_RESTORED), got(h, WM_SIZE).wp);
    // The window was made as (100, 100)-(900, 700), so it is 800 x 600 with its frame; the client
    // area is what the frame leaves.
    EXPECT_EQ(MAKELPARAM(800 - f.left - f.right, 600 - f.top - f.bottom), got(h, WM_SIZE).lp);

    WINDOWPLACEMENT wp{};
    // The length has to be filled in before the call, as it tells the system which structure it is
    // given.
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWNORMAL), wp.showCmd);
    // The placement counts from the corner of the work area, not of the screen. The two differ
    // when a taskbar sits at the left or the top: with a work area starting at x = 60, a window at
    // x = 100 reads 40.
    EXPECT_EQ((RECT{normal.left - work.left, normal.top - work.top, normal.right - work.left,
                    normal.bottom - work.top}),
              wp.rcNormalPosition);
}

// The mark that brings a minimized window back maximized: it follows the
// style the window had when it was minimized, the placement shows it, and
// SW_SHOWNORMAL opens the window maximized as SW_RESTORE does, whatever
// flags the placement given then holds.
TEST_F(Position, AWindowMinimizedWithWS_MAXIMIZEComesBackMaximized) {
    const RECT start{100, 100, 700, 500};
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, start);
    const RECT f = frame_of(WS_OVERLAPPEDWINDOW);
    const RECT work = work_area();
    const RECT maximized{work.left - f.left, work.top - f.left, work.right + f.left, work.bottom + f.left};
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;

    // From normal: no mark.
    ShowWindow(h, SW_MINIMIZE);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMINIMIZED), wp.showCmd);
    // Only the one bit is compared, so other flags in the placement do not matter.
    EXPECT_EQ(0u, wp.flags & WPF_RESTORETOMAXIMIZED);
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(start, window_rect(h));

    // A style that holds WS_MAXIMIZE marks the window, even at its normal size.
    SetWindowLongPtrW(h, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE);
    // Writing the style moves nothing: the window now counts as maximized by its bit but still
    // stands at its normal rectangle.
    EXPECT_EQ(start, window_rect(h));
    ShowWindow(h, SW_MINIMIZE);
    // Minimizing takes WS_MAXIMIZE out of the style; what remains of it is the flag in the
    // placement, checked next.
    EXPECT_EQ(0, GetWindowLongPtrW(h, GWL_STYLE) & WS_MAXIMIZE);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(static_cast<UINT>(WPF_RESTORETOMAXIMIZED), wp.flags & WPF_RESTORETOMAXIMIZED);
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_TRUE(IsZoomed(h));
    // The window comes back to the full maximized rectangle, although it stood at its normal size
    // when it was minimized.
    EXPECT_EQ(maximized, window_rect(h));

    // Minimized from maximized, a placement without the flag, shown normal,
    // still opens it maximized.
    ShowWindow(h, SW_MINIMIZE);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(static_cast<UINT>(WPF_RESTORETOMAXIMIZED), wp.flags & WPF_RESTORETOMAXIMIZED);
    // Clearing the flags and asking for SW_SHOWNORMAL would suggest a normal window; the window's
    // own mark decides instead, and the placement does not clear it.
    wp.flags = 0;
    wp.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_FALSE(IsIconic(h));
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(maximized, window_rect(h));
}

// Only ShowWindow takes a window out of the iconic state: a style change
// cannot clear WS_MINIMIZE (but can add WS_MAXIMIZE beside it), SetWindowPos
// leaves the window parked where minimized windows are, and ShowWindow with
// SW_SHOWMAXIMIZED takes a window whose style holds WS_MAXIMIZE as maximized
// already. SW_RESTORE opens it, and then the window holds one of the two
// bits at most.
TEST_F(Position, AnIconicWindowStaysIconicUntilShowWindowOpensIt) {
    const RECT start{100, 100, 700, 500};
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, start);
    ShowWindow(h, SW_MINIMIZE);
    // Kept so that the later steps can show that the window has not moved from here.
    const RECT parked = window_rect(h);
    EXPECT_EQ((RECT{-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
                    -32000 + GetSystemMetrics(SM_CYMINIMIZED)}),
              parked);

    // The new style leaves WS_MINIMIZE out and WS_MAXIMIZE in. The first is kept by the window all
    // the same and the second is added, so both IsIconic and IsZoomed answer yes until the
    // restore.
    SetWindowLongPtrW(h, GWL_STYLE, WS_CLIPSIBLINGS | WS_MAXIMIZE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_TRUE(IsZoomed(h));
    // The call reports success although the place and size it asks for are not applied to the
    // parked window.
    EXPECT_TRUE(SetWindowPos(h, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW));
    EXPECT_EQ(parked, window_rect(h));
    ShowWindow(h, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_EQ(parked, window_rect(h));

    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    // The WS_MAXIMIZE bit was written while the window was iconic already, and that does not mark
    // it to come back maximized. In the test before, the bit was there at the moment of
    // minimizing, and it did.
    EXPECT_FALSE(IsZoomed(h));
    // The 800 x 600 given to SetWindowPos has not become the normal size either: the window
    // returns to where it was made.
    EXPECT_EQ(start, window_rect(h));
}

// Where a maximized window stands is its maximized position, unless it
// covers the whole work area; otherwise the placement reads -1, -1 for it.
TEST_F(Position, ThePlacementGivesTheMaximizedPositionOfAMaximizedWindow) {
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{100, 100, 700, 500});
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ((POINT{-1, -1}), wp.ptMaxPosition);
    ShowWindow(h, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    // Maximized in the usual way, the window covers the work area, so the placement still gives no
    // position.
    EXPECT_EQ((POINT{-1, -1}), wp.ptMaxPosition);
    // showCmd still holds SW_SHOWMAXIMIZED from the last read, so writing the placement back keeps
    // the window maximized and only moves it.
    wp.ptMaxPosition = POINT{30, 40};
    wp.ptMinPosition = POINT{1, 2};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_TRUE(IsZoomed(h));
    const RECT work = work_area();
    // The maximized position counts from the work area's corner, so {30, 40} lands at work.left +
    // 30 and work.top + 40.
    EXPECT_EQ(work.left + 30, window_rect(h).left);
    EXPECT_EQ(work.top + 40, window_rect(h).top);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ((POINT{30, 40}), wp.ptMaxPosition);
}

// Checks that the window is hidden first, that activation passes to the other window next and that
// the focus moves last, and that the parameters name the partner in the change.
TEST_F(Position, HidingTheActiveWindowActivatesAnotherAfterwards) {
    HWND first = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The window made last must be the active one, or hiding it would not pass the activation on.
    ASSERT_EQ(second, GetActiveWindow());
    ASSERT_EQ(second, GetFocus());
    clear();
    ShowWindow(second, SW_HIDE);
    EXPECT_EQ(first, GetActiveWindow());
    EXPECT_EQ(first, GetForegroundWindow());
    EXPECT_EQ(first, GetFocus());
    using Trace = std::vector<std::pair<HWND, UINT>>;
    EXPECT_EQ((Trace{{second, WM_SHOWWINDOW},
                     {second, WM_WINDOWPOSCHANGING},
                     {second, WM_WINDOWPOSCHANGED},
                     {second, WM_NCACTIVATE},
                     {second, WM_ACTIVATE},
                     {first, WM_NCACTIVATE},
                     {first, WM_ACTIVATE},
                     {second, WM_KILLFOCUS},
                     {first, WM_SETFOCUS}}),
              trace());
    EXPECT_EQ(static_cast<WPARAM>(WA_ACTIVE), got(first, WM_ACTIVATE).wp);
    // The messages of a handover point at the other side: lp of WM_ACTIVATE is the window losing
    // the activation, wp of WM_KILLFOCUS the one gaining the focus and wp of WM_SETFOCUS the one
    // losing it.
    EXPECT_EQ(reinterpret_cast<LPARAM>(second), got(first, WM_ACTIVATE).lp);
    EXPECT_EQ(static_cast<WPARAM>(WA_INACTIVE), got(second, WM_ACTIVATE).wp);
    EXPECT_EQ(reinterpret_cast<WPARAM>(first), got(second, WM_KILLFOCUS).wp);
    EXPECT_EQ(reinterpret_cast<WPARAM>(second), got(first, WM_SETFOCUS).wp);
}

TEST_F(Position, SetActiveWindowDeactivatesTheOldWindowFirstAndMovesTheFocusLast) {
    HWND a = make(WS_POPUP | WS_VISIBLE);
    HWND b = make(WS_POPUP | WS_VISIBLE);
    // Makes a the active window whatever creation left behind, so that the next call has a known
    // window to take over from.
    SetActiveWindow(a);
    clear();
    // The answer is the window that was active before, not the new one.
    EXPECT_EQ(a, SetActiveWindow(b));
    using Trace = std::vector<std::pair<HWND, UINT>>;
    EXPECT_EQ((Trace{{a, WM_NCACTIVATE},
                     {a, WM_ACTIVATE},
                     {b, WM_NCACTIVATE},
                     {b, WM_ACTIVATE},
                     {a, WM_KILLFOCUS},
                     {b, WM_SETFOCUS}}),
              trace());
    EXPECT_EQ(b, GetFocus());
    EXPECT_EQ(b, GetWindow(a, GW_HWNDPREV));  // activation brings the window to the top
}

// Setting no active window takes the thread out of the foreground, and setting one brings it back.
// Both times WM_ACTIVATEAPP must reach all three windows, the hidden one too.
TEST_F(Position, EveryWindowOfTheThreadHearsWhenItLeavesOrEntersTheForeground) {
    HWND a = make(WS_POPUP | WS_VISIBLE);
    HWND b = make(WS_POPUP | WS_VISIBLE);
    HWND hidden = make(WS_POPUP);
    ASSERT_EQ(b, GetActiveWindow());
    const std::vector<HWND> all{a, b, hidden};
    // Collects which of the three windows were told, with TRUE for entering and FALSE for leaving.
    // Windows outside the list are skipped. The result is sorted by handle because the order of
    // telling is not part of the check; a window told twice would appear twice and fail the
    // comparison.
    auto app_messages = [&](WPARAM active) {
        std::vector<HWND> told;
        for (const Logged& l : message_log())
            if (l.msg == WM_ACTIVATEAPP && l.wp == active &&
                std::find(all.begin(), all.end(), l.hwnd) != all.end())
                told.push_back(l.hwnd);
        std::sort(told.begin(), told.end());
        return told;
    };
    std::vector<HWND> sorted = all;
    std::sort(sorted.begin(), sorted.end());

    clear();
    EXPECT_EQ(b, SetActiveWindow(nullptr));
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_EQ(sorted, app_messages(FALSE));
    // On leaving, WM_ACTIVATEAPP comes after the window's own deactivation; on entering, below, it
    // comes before its activation. The focus message is last both times.
    EXPECT_EQ((Msgs{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}), msgs(b));

    clear();
    SetActiveWindow(a);
    EXPECT_EQ(sorted, app_messages(TRUE));
    EXPECT_EQ((Msgs{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}), msgs(a));
}

// Each row is one SetWindowPos on a fresh child at (10, 20)-(110, 70). WM_NCCALCSIZE is expected
// when the size changes or the frame is said to have changed, and WM_MOVE and WM_SIZE only for
// what really changed.
TEST_F(Position, SetWindowPosSequences) {
    // Where the flags hold SWP_NOMOVE or SWP_NOSIZE, the matching coordinates are ignored and left
    // at 0; rect then keeps the starting values.
    struct Case {
        const char* what;
        int x, y, cx, cy;
        UINT flags;
        Msgs expected;
        RECT rect;  // in the parent's client area
        bool visible_before = false;
    };
    // A child that SetWindowPos may activate hears WM_CHILDACTIVATE; what changes
    // nothing sends no WM_WINDOWPOSCHANGED.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    // Moving to (30, 40) keeps the size of 100 x 50 and gives (30, 40)-(130, 90); sizing to 60 x
    // 70 keeps the corner and gives (10, 20)-(70, 90). "already on top" leaves SWP_NOZORDER out,
    // so the null passed for the window to follow means the top, where an only child already
    // stands.
    const Case cases[] = {
        {"move",
         30,
         40,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_MOVE},
         RECT{30, 40, 130, 90}},
        {"size",
         0,
         0,
         60,
         70,
         SWP_NOMOVE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_SIZE},
         RECT{10, 20, 70, 90}},
        {"both",
         1,
         2,
         3,
         4,
         SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE},
         RECT{1, 2, 4, 6}},
        {"move, not activated",
         30,
         40,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE},
         RECT{30, 40, 130, 90}},
        {"nothing", 0, 0, 0, 0, keep, {WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE}, RECT{10, 20, 110, 70}},
        {"the same place",
         10,
         20,
         100,
         50,
         SWP_NOZORDER | SWP_NOACTIVATE,
         {WM_WINDOWPOSCHANGING},
         RECT{10, 20, 110, 70}},
        {"already on top",
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE,
         {WM_WINDOWPOSCHANGING},
         RECT{10, 20, 110, 70}},
        {"frame changed",
         0,
         0,
         0,
         0,
         keep | SWP_FRAMECHANGED,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED},
         RECT{10, 20, 110, 70}},
        {"no changing",
         5,
         5,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING,
         {WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_MOVE},
         RECT{5, 5, 105, 55}},
        {"show",
         0,
         0,
         0,
         0,
         keep | SWP_SHOWWINDOW,
         {WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED},
         RECT{10, 20, 110, 70}},
        {"hide",
         0,
         0,
         0,
         0,
         keep | SWP_HIDEWINDOW | SWP_NOACTIVATE,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         RECT{10, 20, 110, 70},
         true},
        {"hide hidden",
         0,
         0,
         0,
         0,
         keep | SWP_HIDEWINDOW | SWP_NOACTIVATE,
         {WM_WINDOWPOSCHANGING},
         RECT{10, 20, 110, 70}},
    };
    // The parent has no frame, so its client origin is its corner at (500, 400), the offset added
    // to the rows' rectangles below.
    HWND parent = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{500, 400, 900, 800});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = make(WS_CHILD | (c.visible_before ? WS_VISIBLE : 0), parent, RECT{10, 20, 110, 70});
        clear();
        EXPECT_TRUE(SetWindowPos(h, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
        EXPECT_EQ(c.expected, msgs(h));
        RECT expected_screen{c.rect.left + 500, c.rect.top + 400, c.rect.right + 500, c.rect.bottom + 400};
        EXPECT_EQ(expected_screen, window_rect(h));
        // Rows that change nothing have no WM_WINDOWPOSCHANGED to look into.
        if (find(h, WM_WINDOWPOSCHANGED)) {
            const Logged& changed = got(h, WM_WINDOWPOSCHANGED);
            // The message carries the real position even where the call gave none: "size" passes x
            // = 0 with SWP_NOMOVE, and 10 is expected here.
            EXPECT_EQ(c.rect.left, changed.pos.x);
            EXPECT_EQ(c.rect.right - c.rect.left, changed.pos.cx);
        }
        EXPECT_EQ(c.flags & SWP_SHOWWINDOW ? TRUE : FALSE, IsWindowVisible(h));
        // The next row needs an only child again: new children go to the bottom, so behind a
        // leftover sibling "already on top" would be a real change of z-order.
        DestroyWindow(h);
    }
}

// Shows that changes written into the WINDOWPOS during WM_WINDOWPOSCHANGING are what the window
// finally gets.
TEST_F(Position, WindowPosChangingHandlerCanEditThePosition) {
    HWND parent = make(WS_POPUP);
    HWND h = make(WS_CHILD, parent, RECT{0, 0, 10, 10});
    // Answering false leaves the message to the rest of the window procedure; only the structure
    // behind lp is changed.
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
    // Asked for (5, 6) with 20 x 30, the handler turns it into (50, 6) with 20 x 99. With the
    // parent's corner added, that is (60, 26)-(80, 125) on the screen.
    EXPECT_EQ((RECT{10 + 50, 20 + 6, 10 + 70, 20 + 105}), window_rect(h));  // the parent sits at (10, 20)
    const Logged& size = got(h, WM_SIZE);
    EXPECT_EQ(MAKELPARAM(20, 99), size.lp);
}

TEST_F(Position, ResizingACaptionWindowIsClampedToTheTrackingSize) {
    HWND h = make(WS_OVERLAPPEDWINDOW);
    clear();
    // 20 x 10 lies below the smallest size allowed for a window with a caption, so both directions
    // have to be raised.
    SetWindowPos(h, nullptr, 0, 0, 20, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ((Msgs{WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}),
              msgs(h));
    RECT r = window_rect(h);
    EXPECT_EQ(GetSystemMetrics(SM_CXMINTRACK), r.right - r.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYMINTRACK), r.bottom - r.top);
}

// Orders siblings and top-level windows with the special insert positions and reads the result
// back through the links between neighbours.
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
    // The order goes from c1 c2 c3 to c3 c1 c2, then c3 c2 c1, and with c2 put behind c1 it ends
    // as c3 c1 c2.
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
    // Putting a window among the topmost ones also sets its WS_EX_TOPMOST style, and it lands
    // above those already there.
    SetWindowPos(plain, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(plain, GetTopWindow(nullptr));
    EXPECT_TRUE(GetWindowLongW(plain, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Leaving the topmost group puts the window at the head of the ordinary ones, so it is
    // directly below the remaining topmost window.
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
    // An item that opens a submenu has no id of its own and reads as -1; so does a position past
    // the end, as with 7 below. A separator, in contrast, gives the 0 it was added with.
    EXPECT_EQ(0xFFFFFFFFu, GetMenuItemID(bar, 0));
    EXPECT_EQ(100u, GetMenuItemID(file, 0));
    EXPECT_EQ(0u, GetMenuItemID(file, 1));
    EXPECT_EQ(0xFFFFFFFFu, GetMenuItemID(file, 7));
    EXPECT_EQ(nullptr, GetSubMenu(file, 0));

    const RECT before = client_rect(h);
    // The bar's height is taken as the difference between the top frame with and without a menu,
    // so the test does not depend on a fixed number.
    const int menu_height =
        frame_of(WS_OVERLAPPEDWINDOW, 0, TRUE).top - frame_of(WS_OVERLAPPEDWINDOW, 0, FALSE).top;
    clear();
    ASSERT_TRUE(SetMenu(h, bar));
    EXPECT_EQ(bar, GetMenu(h));
    // WM_MOVE is in the list although the window stays in place: the bar pushes the client origin
    // down, and that origin is what WM_MOVE reports.
    EXPECT_EQ((Msgs{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), msgs(h));
    EXPECT_EQ(before.bottom - menu_height, client_rect(h).bottom);
    EXPECT_EQ(MAKELPARAM(before.right, before.bottom - menu_height), got(h, WM_SIZE).lp);
    EXPECT_TRUE(pos_flags(h, WM_WINDOWPOSCHANGING) & SWP_FRAMECHANGED);

    // Taking the menu off does not destroy it, so from here on the test owns bar and has to
    // destroy it itself.
    ASSERT_TRUE(SetMenu(h, nullptr));
    EXPECT_EQ(before, client_rect(h));
    EXPECT_TRUE(IsMenu(bar));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));  // submenus go with their menu
}

// Compares the computed frame with the system metrics and then with real windows, so that the
// calculation and the window's own layout cannot drift apart.
TEST_F(Position, AdjustWindowRectExFollowsTheSystemMetrics) {
    // The sizing frame is made of two metrics; leaving out the padded border would make the
    // expected frame too thin.
    const int sizing = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    const int dialog = GetSystemMetrics(SM_CXDLGFRAME), border = GetSystemMetrics(SM_CXBORDER);
    const int caption = GetSystemMetrics(SM_CYCAPTION), menu = GetSystemMetrics(SM_CYMENU);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    struct Case {
        DWORD style, ex;
        BOOL menu;
        int side, top;  // how far the frame reaches out
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, FALSE, sizing, sizing + caption},
        {WS_OVERLAPPEDWINDOW, 0, TRUE, sizing, sizing + caption + menu},
        {WS_POPUP | WS_CAPTION, 0, FALSE, dialog, dialog + caption},
        {WS_POPUP | WS_DLGFRAME, 0, FALSE, dialog, dialog},
        {WS_CHILD | WS_BORDER, 0, FALSE, border, border},
        {WS_CHILD, WS_EX_CLIENTEDGE, FALSE, edge, edge},
        {WS_CHILD, WS_EX_STATICEDGE, FALSE, border, border},
        {WS_CHILD, 0, FALSE, 0, 0},
    };
    HWND parent = make(WS_POPUP, nullptr, RECT{0, 0, 1000, 800});
    for (const Case& c : cases) {
        RECT r{0, 0, 200, 200};
        ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, c.menu, c.ex));
        // The rectangle grows outwards from a client area of 200 x 200. Caption and menu add to
        // the top only, so the bottom grows by the same amount as the sides.
        EXPECT_EQ((RECT{-c.side, -c.top, 200 + c.side, 200 + c.side}), r)
            << std::hex << c.style << " " << c.ex;
        // A window of the style has exactly that frame around its client area.
        if (!c.menu) {
            // WS_POPUP and WS_CHILD exclude each other, hence the exchange. The row with a menu is
            // left out, as a child window cannot carry a menu bar.
            HWND h = make((c.style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD, parent,
                          RECT{0, 0, r.right - r.left, r.bottom - r.top}, c.ex);
            EXPECT_EQ((RECT{0, 0, 200, 200}), client_rect(h)) << std::hex << c.style;
        }
    }
    EXPECT_LT(0, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LT(0, GetSystemMetrics(SM_CYSCREEN));
#ifndef _WIN32
    // The substitute's screen until a test sets another.
    EXPECT_EQ(1920, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(1080, GetSystemMetrics(SM_CYSCREEN));
#endif
    // An index that names no metric answers 0.
    EXPECT_EQ(0, GetSystemMetrics(9999));
}

TEST_F(Position, CoordinatesOfNestedWindows) {
    HWND top = make(WS_OVERLAPPEDWINDOW, nullptr, RECT{100, 50, 600, 450});
    HWND child = make(WS_CHILD | WS_BORDER, top, RECT{10, 20, 110, 120});
    const RECT f = frame_of(WS_OVERLAPPEDWINDOW);
    // Both are sums of the window's corner and its frame; the expected values below build on them.
    const int cx = 100 + f.left, cy = 50 + f.top;  // the top window's client origin
    POINT p{0, 0};
    ASSERT_TRUE(ClientToScreen(child, &p));
    // The last 1 is the child's WS_BORDER, which lies between its corner and its client origin.
    EXPECT_EQ(cx + 10 + 1, p.x);
    EXPECT_EQ(cy + 20 + 1, p.y);
    ASSERT_TRUE(ScreenToClient(top, &p));
    EXPECT_EQ(11, p.x);
    EXPECT_EQ(21, p.y);
    POINT pts[2] = {{0, 0}, {5, 5}};
    SetLastError(0);
    // The answer packs the shift, x in the low word and y in the high one: 10 + 1 and 20 + 1. The
    // points are changed in place, so {5, 5} becomes x = 16.
    EXPECT_EQ(MAKELONG(11, 21), MapWindowPoints(child, top, pts, 2));
    EXPECT_EQ(16, pts[1].x);
    // With a count of 0 no point is touched and just the shift is returned. It is negative here,
    // so the low word must be read as a signed short.
    EXPECT_EQ(-(cx + 11), static_cast<short>(LOWORD(MapWindowPoints(nullptr, child, pts, 0))));
    // The window rectangle includes the border, so the extra 1 is not added here.
    EXPECT_EQ((RECT{cx + 10, cy + 20, cx + 110, cy + 120}), window_rect(child));
}

TEST_F(Position, WindowPlacementRoundTripAndLengthCheck) {
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{100, 100, 500, 400});
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    ShowWindow(h, SW_MAXIMIZE);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMAXIMIZED), wp.showCmd);
    // While the window is maximized, the placement still gives the rectangle it will return to.
    EXPECT_EQ((RECT{100, 100, 500, 400}), wp.rcNormalPosition);
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{200, 200, 600, 500};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ((RECT{200, 200, 600, 500}), window_rect(h));
    // Entirely off the work area: moved to its nearest edge, then held to the
    // tracking size. The placement is in work-area coordinates.
    const RECT work = work_area();
    const int min_cx = GetSystemMetrics(SM_CXMINTRACK);
    wp.rcNormalPosition = RECT{5000, 5000, 5100, 5200};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    // The rectangle is 100 x 200, so its corner goes to (right - 100, bottom - 200). The width is
    // raised afterwards and grows to the right: with a right edge of 1920 and a minimum of 136,
    // the window spans 1820 to 1956.
    EXPECT_EQ(
        (RECT{work.right - 100, work.bottom - 200, work.right - 100 + std::max(100, min_cx), work.bottom}),
        window_rect(h));
    wp.rcNormalPosition = RECT{-5000, 100, -4700, 300};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    // Only x was off the work area, so the window moves to the left edge and keeps its top of 100
    // and its size of 300 x 200.
    EXPECT_EQ((RECT{work.left, work.top + 100, work.left + 300, work.top + 300}), window_rect(h));
    // A WINDOWPLACEMENT is 44 bytes long; another length is refused.
    wp.length = 40;
    EXPECT_FALSE(SetWindowPlacement(h, &wp));
}

TEST_F(Position, EnableWindowAnswersThePreviousDisabledState) {
    HWND h = make(WS_POPUP);
    clear();
    // The answer is whether the window was disabled before: FALSE for an enabled window, though
    // the call did its work.
    EXPECT_FALSE(EnableWindow(h, FALSE));
    EXPECT_EQ((Msgs{WM_CANCELMODE, WM_ENABLE}), msgs(h));
    EXPECT_EQ(static_cast<WPARAM>(FALSE), got(h, WM_ENABLE).wp);
    EXPECT_FALSE(IsWindowEnabled(h));
    clear();
    EXPECT_TRUE(EnableWindow(h, FALSE));  // already disabled: no WM_ENABLE
    // WM_CANCELMODE is sent for any request to disable, even one that changes nothing; WM_ENABLE
    // needs a real change.
    EXPECT_EQ((Msgs{WM_CANCELMODE}), msgs(h));
    clear();
    EXPECT_TRUE(EnableWindow(h, TRUE));
    // Enabling has nothing to cancel, so WM_ENABLE stands alone.
    EXPECT_EQ((Msgs{WM_ENABLE}), msgs(h));
    EXPECT_TRUE(IsWindowEnabled(h));
}

}  // namespace
}  // namespace kvtest
