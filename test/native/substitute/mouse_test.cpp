// The user's mouse: moves, buttons and wheels reach the right window with
// the right parameters, double clicks, capture, leave tracking and click
// activation. On Windows the input is real (SendInput); in the substitute it
// is simulated (kvsub_mouse_input).
#include "recorder.hpp"

namespace kvtest {
namespace {

constexpr const WCHAR* kDoubleClicks = KV_TEXT("KvRecorderDoubleClicks");

class Mouse : public SubstituteTest {
  protected:
    // A popup at (100, 100)-(500, 400) of the screen with a child at
    // (150, 150)-(250, 250); neither has a frame, so their client areas are
    // their rectangles.
    void SetUp() override {
        SubstituteTest::SetUp();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = record_proc;
        wc.lpszClassName = kDoubleClicks;
        RegisterClassExW(&wc);
        top_ = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{100, 100, 500, 400});
        child_ = make(WS_CHILD | WS_VISIBLE, top_, RECT{50, 50, 150, 150});
        SetForegroundWindow(top_);
        SetFocus(top_);
        user_mouse(0, 450, 450);  // off both windows
        clear();
    }

    // The mouse messages one window received, with their parameters.
    static std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> mouse_msgs(HWND h) {
        std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> out;
        for (const Logged& l : message_log())
            if (l.hwnd == h && ((l.msg >= WM_MOUSEFIRST && l.msg <= WM_MOUSELAST) || l.msg == WM_MOUSELEAVE ||
                                l.msg == WM_CAPTURECHANGED))
                out.push_back({l.msg, {l.wp, l.lp}});
        return out;
    }
    static std::vector<UINT> mouse_names(HWND h) {
        std::vector<UINT> out;
        for (const auto& m : mouse_msgs(h)) out.push_back(m.first);
        return out;
    }

    HWND top_ = nullptr;
    HWND child_ = nullptr;
};

using Msgs = std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>>;

TEST_F(Mouse, MovesAndButtonsReachTheWindowUnderThePointerInClientCoordinates) {
    user_mouse(0, 300, 300);
    EXPECT_EQ((Msgs{{WM_MOUSEMOVE, {0, MAKELPARAM(200, 200)}}}), mouse_msgs(top_));
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(300, at.x);
    EXPECT_EQ(300, at.y);
    EXPECT_EQ(top_, WindowFromPoint(POINT{300, 300}));
    EXPECT_EQ(child_, WindowFromPoint(POINT{170, 170}));

    struct Case {
        DWORD flags;
        DWORD data;
        UINT msg;
        WPARAM wp;  // the buttons held after the event, and the extra button
    };
    const Case cases[] = {
        {MOUSEEVENTF_LEFTDOWN, 0, WM_LBUTTONDOWN, MK_LBUTTON},
        {MOUSEEVENTF_RIGHTDOWN, 0, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {MOUSEEVENTF_LEFTUP, 0, WM_LBUTTONUP, MK_RBUTTON},
        {MOUSEEVENTF_RIGHTUP, 0, WM_RBUTTONUP, 0},
        {MOUSEEVENTF_MIDDLEDOWN, 0, WM_MBUTTONDOWN, MK_MBUTTON},
        {MOUSEEVENTF_MIDDLEUP, 0, WM_MBUTTONUP, 0},
        {MOUSEEVENTF_XDOWN, XBUTTON2, WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON2, XBUTTON2)},
        {MOUSEEVENTF_XUP, XBUTTON2, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2)},
        {MOUSEEVENTF_XDOWN, XBUTTON1, WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1)},
        {MOUSEEVENTF_XUP, XBUTTON1, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1)},
    };
    user_mouse(0, 170, 170);
    EXPECT_EQ((Msgs{{WM_MOUSEMOVE, {0, MAKELPARAM(20, 20)}}}), mouse_msgs(child_));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        clear();
        user_mouse(c.flags, 170, 170, c.data);
        EXPECT_EQ((Msgs{{c.msg, {c.wp, MAKELPARAM(20, 20)}}}), mouse_msgs(child_));
        EXPECT_TRUE(mouse_msgs(top_).empty());
    }
    // The macros read the parts back.
    const WPARAM x = MAKEWPARAM(MK_XBUTTON2 | MK_LBUTTON, XBUTTON2);
    EXPECT_EQ(XBUTTON2, GET_XBUTTON_WPARAM(x));
    EXPECT_EQ(MK_XBUTTON2 | MK_LBUTTON, GET_KEYSTATE_WPARAM(x));
    EXPECT_EQ(-120, GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(0, -WHEEL_DELTA)));
    EXPECT_EQ(-3, GET_X_LPARAM(MAKELPARAM(-3, 7)));
    EXPECT_EQ(7, GET_Y_LPARAM(MAKELPARAM(-3, 7)));

    // Moving the pointer from the program is a move like the user's.
    clear();
    EXPECT_TRUE(SetCursorPos(175, 180));
    dispatch_arriving();
    EXPECT_EQ((Msgs{{WM_MOUSEMOVE, {0, MAKELPARAM(25, 30)}}}), mouse_msgs(child_));
}

TEST_F(Mouse, TwoQuickClicksInOnePlaceAreADoubleClickForClassesThatAskForIt) {
    HWND dbl = CreateWindowExW(0, kDoubleClicks, nullptr, WS_CHILD | WS_VISIBLE, 200, 50, 100, 100, top_,
                               nullptr, nullptr, nullptr);
    created_.push_back(dbl);
    auto clicks = [](int n, int x, int y) {
        for (int i = 0; i < n; ++i) {
            user_mouse(MOUSEEVENTF_LEFTDOWN, x + i, y + i);  // within the double-click rectangle
            user_mouse(MOUSEEVENTF_LEFTUP, x + i, y + i);
        }
    };
    const std::vector<UINT> down_up{WM_LBUTTONDOWN, WM_LBUTTONUP};
    auto without_moves = [](std::vector<UINT> v) {
        v.erase(std::remove(v.begin(), v.end(), static_cast<UINT>(WM_MOUSEMOVE)), v.end());
        return v;
    };
    clicks(3, 320, 170);
    // The third click starts over.
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP}),
              without_moves(mouse_names(dbl)));
    let_time_pass(GetDoubleClickTime() + 100);
    clear();
    // Too late, too far apart, and on a class without CS_DBLCLKS: no double click.
    clicks(1, 320, 170);
    let_time_pass(GetDoubleClickTime() + 100);
    clicks(1, 320, 170);
    user_mouse(MOUSEEVENTF_LEFTDOWN, 340, 190);
    user_mouse(MOUSEEVENTF_LEFTUP, 340, 190);
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP}),
              without_moves(mouse_names(dbl)));
    clicks(2, 170, 170);
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              without_moves(mouse_names(child_)));
}

TEST_F(Mouse, TheWheelGoesToTheFocusWindowWithScreenCoordinatesAndOnToItsParent) {
    user_mouse(0, 170, 170);
    SetFocus(child_);
    clear();
    user_mouse(MOUSEEVENTF_WHEEL, 170, 170, static_cast<DWORD>(-WHEEL_DELTA));
    const Msgs turned{{WM_MOUSEWHEEL, {MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(170, 170)}}};
    EXPECT_EQ(turned, mouse_msgs(child_));
    EXPECT_EQ(turned, mouse_msgs(top_));  // passed on by the default procedure
    EXPECT_EQ(-WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(mouse_msgs(child_).at(0).second.first));
    clear();
    user_mouse(MOUSEEVENTF_HWHEEL, 170, 170, 2 * WHEEL_DELTA);
    ASSERT_EQ((std::vector<UINT>{WM_MOUSEHWHEEL}), mouse_names(child_));
    EXPECT_EQ(2 * WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(mouse_msgs(child_)[0].second.first));
    // Wine gives the horizontal wheel client coordinates.
    if (!running_on_wine()) {
        EXPECT_EQ(MAKELPARAM(170, 170), mouse_msgs(child_)[0].second.second);
    }
#ifndef _WIN32
    // Documented Win32 sends the wheel to the focus window wherever the
    // pointer is; Wine, and Windows set to scroll the window under the
    // pointer, send it there instead.
    SetFocus(top_);
    clear();
    user_mouse(MOUSEEVENTF_WHEEL, 170, 170, WHEEL_DELTA);
    EXPECT_EQ((std::vector<UINT>{WM_MOUSEWHEEL}), mouse_names(top_));
    EXPECT_TRUE(mouse_msgs(child_).empty());
#endif
}

TEST_F(Mouse, TheCaptureWindowGetsTheMouseEverywhereUntilItLosesTheCapture) {
    EXPECT_EQ(nullptr, SetCapture(child_));
    EXPECT_EQ(child_, GetCapture());
    user_mouse(0, 450, 350);  // over the popup, outside the child
    EXPECT_EQ((Msgs{{WM_MOUSEMOVE, {0, MAKELPARAM(300, 200)}}}), mouse_msgs(child_));
    EXPECT_TRUE(mouse_msgs(top_).empty());
    clear();
    EXPECT_EQ(child_, SetCapture(top_));
    EXPECT_EQ((Msgs{{WM_CAPTURECHANGED, {0, reinterpret_cast<LPARAM>(top_)}}}), mouse_msgs(child_));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ((Msgs{{WM_CAPTURECHANGED, {0, 0}}}), mouse_msgs(top_));
    EXPECT_EQ(nullptr, GetCapture());
    clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_TRUE(trace({WM_CAPTURECHANGED}).empty());
    // Disabling a window cancels what it does with the mouse: it lets go of the capture.
    SetCapture(child_);
    clear();
    EnableWindow(child_, FALSE);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ((std::vector<std::pair<HWND, UINT>>{{child_, WM_CANCELMODE}, {child_, WM_CAPTURECHANGED}}),
              trace({WM_CANCELMODE, WM_CAPTURECHANGED}));
}

// How long a leave may take to arrive (real milliseconds on Windows).
constexpr DWORD kLeaveTime = 400;

TEST_F(Mouse, ALeaveIsTrackedOnceAndTheWindowHearsItWhenThePointerLeaves) {
    user_mouse(0, 170, 170);
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, child_, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(static_cast<DWORD>(TME_LEAVE), query.dwFlags & TME_LEAVE);
    EXPECT_EQ(child_, query.hwndTrack);
    clear();
    user_mouse(0, 175, 175);
    EXPECT_EQ((std::vector<UINT>{WM_MOUSEMOVE}), mouse_names(child_));
    clear();
    // Wine looks for the leave on a timer: it may come a little later.
    queue_mouse(0, 300, 300);
    dispatch_arriving(kLeaveTime);
    EXPECT_EQ((std::vector<UINT>{WM_MOUSELEAVE}), mouse_names(child_));
    // The tracking ended with it.
    query = TRACKMOUSEEVENT{sizeof query, TME_QUERY, nullptr, 0};
    TrackMouseEvent(&query);
    EXPECT_EQ(0u, query.dwFlags & TME_LEAVE);
    user_mouse(0, 170, 170);
    queue_mouse(0, 300, 300);
    dispatch_arriving(kLeaveTime);
    EXPECT_EQ((std::vector<UINT>{WM_MOUSELEAVE, WM_MOUSEMOVE}), mouse_names(child_));
    // A cancelled tracking says nothing.
    clear();
    tme = TRACKMOUSEEVENT{sizeof tme, TME_LEAVE, child_, 0};
    user_mouse(0, 170, 170);
    TrackMouseEvent(&tme);
    tme.dwFlags = TME_LEAVE | TME_CANCEL;
    EXPECT_TRUE(TrackMouseEvent(&tme));
    queue_mouse(0, 300, 300);
    dispatch_arriving(kLeaveTime);
    EXPECT_EQ((std::vector<UINT>{WM_MOUSEMOVE}), mouse_names(child_));
    if (!running_on_wine()) {
        // Win32 documents a leave at once when the pointer is not over the
        // window, and Windows counts a move onto a child as leaving its
        // parent; Wine does neither.
        clear();
        tme = TRACKMOUSEEVENT{sizeof tme, TME_LEAVE, child_, 0};
        EXPECT_TRUE(TrackMouseEvent(&tme));
        dispatch_arriving();
        EXPECT_EQ((std::vector<UINT>{WM_MOUSELEAVE}), mouse_names(child_));
        tme.hwndTrack = top_;
        EXPECT_TRUE(TrackMouseEvent(&tme));
        user_mouse(0, 170, 170);
        EXPECT_EQ((std::vector<UINT>{WM_MOUSELEAVE}), mouse_names(top_));
    }
}

TEST_F(Mouse, APressOnAnInactiveWindowActivatesItUnlessItSaysNot) {
    HWND other = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{600, 100, 800, 300});
    SetForegroundWindow(top_);
    dispatch_arriving();
    ASSERT_EQ(top_, GetActiveWindow());
    struct Case {
        LRESULT answer;
        bool activated;
        bool pressed;
    };
    const Case cases[] = {
        {MA_NOACTIVATEANDEAT, false, false},
        {MA_NOACTIVATE, false, true},
        {MA_ACTIVATE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
            if (h != other || msg != WM_MOUSEACTIVATE) return false;
            *r = c.answer;
            return true;
        };
        clear();
        user_mouse(MOUSEEVENTF_LEFTDOWN, 700, 200);
        user_mouse(MOUSEEVENTF_LEFTUP, 700, 200);
        const Logged& asked = got(other, WM_MOUSEACTIVATE);
        EXPECT_EQ(reinterpret_cast<WPARAM>(other), asked.wp);
        EXPECT_EQ(MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), asked.lp);
        EXPECT_EQ(c.activated ? other : top_, GetActiveWindow());
        if (c.activated) {
            EXPECT_EQ(static_cast<WPARAM>(WA_CLICKACTIVE), LOWORD(got(other, WM_ACTIVATE).wp));
        }
        EXPECT_EQ(c.pressed, find(other, WM_LBUTTONDOWN) != nullptr);
        EXPECT_NE(nullptr, find(other, WM_LBUTTONUP));
    }
    // The active window is pressed without being asked.
    clear();
    user_mouse(MOUSEEVENTF_LEFTDOWN, 710, 210);
    user_mouse(MOUSEEVENTF_LEFTUP, 710, 210);
    EXPECT_EQ(nullptr, find(other, WM_MOUSEACTIVATE));
}

#ifndef _WIN32
TEST_F(Mouse, InputThatCannotBeGivenIsRefused) {
    SetLastError(0);
    EXPECT_EQ(0u, kvsub_mouse_input(MOUSEEVENTF_WHEEL | MOUSEEVENTF_XDOWN, 10, 10, XBUTTON1));
    EXPECT_EQ(0u, kvsub_mouse_input(MOUSEEVENTF_XDOWN, 10, 10, 3));
    EXPECT_EQ(0u, kvsub_mouse_input(0x10000, 10, 10, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    // The pointer stays on the screen.
    EXPECT_EQ(1u, kvsub_mouse_input(MOUSEEVENTF_MOVE, -50, 100000, 0));
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(0, at.x);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) - 1, at.y);
}
#endif

}  // namespace
}  // namespace kvtest
