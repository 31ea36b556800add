// What switching a frame in and out of full screen relies on: styles set
// directly (the caption taken away and given back, WS_MAXIMIZE set by hand)
// followed by a placement; and the dialog class, which does not close itself.
#include "recorder.hpp"

namespace kvtest {
namespace {

class Frame : public SubstituteTest {
  protected:
    static WINDOWPLACEMENT placement_of(HWND h) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        EXPECT_TRUE(GetWindowPlacement(h, &wp));
        return wp;
    }
};

TEST_F(Frame, APlacementOfAMaximizedWindowLeavesItWhereItIs) {
    const RECT normal{100, 100, 500, 400};
    HWND h = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, normal);
    WINDOWPLACEMENT wp = placement_of(h);
    ShowWindow(h, SW_SHOWMAXIMIZED);
    const RECT maximized = window_rect(h);

    // Without its caption, over the whole screen.
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    SetWindowLongPtrW(h, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SetWindowPos(h, nullptr, screen.left, screen.top, screen.right, screen.bottom,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    EXPECT_EQ(screen, window_rect(h));
    EXPECT_TRUE(IsZoomed(h));

    // The caption given back: a maximized placement of a window that is
    // maximized keeps its size (and the full screen's corner is the work
    // area's here), a normal one puts it at its normal rectangle.
    SetWindowLongPtrW(h, GWL_STYLE, style);
    wp.showCmd = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(screen, window_rect(h));
    EXPECT_FALSE(maximized == window_rect(h));

    SetWindowLongPtrW(h, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MAXIMIZE));
    wp.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(normal, window_rect(h));

    // WS_MAXIMIZE set by hand on a normal window: the placement that says
    // maximized only moves it to the maximized position, the work area's
    // corner when the placement has none.
    SetWindowLongPtrW(h, GWL_STYLE, style | WS_MAXIMIZE);
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.ptMaxPosition = POINT{-1, -1};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_TRUE(IsZoomed(h));
    const RECT work = work_area();
    EXPECT_EQ((RECT{work.left, work.top, work.left + 400, work.top + 300}), window_rect(h));
    wp.ptMaxPosition = POINT{50, 60};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_EQ((RECT{work.left + 50, work.top + 60, work.left + 450, work.top + 360}), window_rect(h));
}

WNDPROC dialog_class_proc = nullptr;
int cancels = 0;

LRESULT CALLBACK count_cancels(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL && HIWORD(wp) == BN_CLICKED) ++cancels;
    return CallWindowProcW(dialog_class_proc, h, msg, wp, lp);
}

TEST_F(Frame, ADialogAsksItselfToCancelInsteadOfClosing) {
    HWND dialog = CreateWindowExW(0, KV_TEXT("#32770"), KV_TEXT("Dialog"), WS_POPUP | WS_CAPTION | WS_VISIBLE, 10,
                                  10, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, dialog);
    created_.push_back(dialog);
    dialog_class_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(count_cancels)));
    cancels = 0;
    EXPECT_EQ(0, SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0));
    dispatch_waiting();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(1, cancels);
}

}  // namespace
}  // namespace kvtest
