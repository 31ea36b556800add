// Device contexts, brushes, pixels, the update lock and the painting
// messages of RedrawWindow.
//
// Under Wine (null display driver) what a context draws can be read back
// through that context while the window keeps its frame; what happens to the
// pixels when a window is hidden, moved or resized differs from the
// substitute's surfaces and is checked in the substitute only.
#include "recorder.hpp"

namespace kvtest {
namespace {

class Gdi : public SubstituteTest {
  protected:
    HWND popup(RECT r = RECT{40, 40, 240, 190}) { return make(WS_POPUP | WS_VISIBLE, nullptr, r); }

    static void fill(HDC dc, RECT r, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        ASSERT_NE(nullptr, brush);
        EXPECT_NE(0, FillRect(dc, &r, brush));
        EXPECT_TRUE(DeleteObject(brush));
    }
};

TEST_F(Gdi, AFilledRectangleIsReadBackClippedToTheClientArea) {
    HWND w = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{50, 50, 350, 250});
    HDC dc = GetDC(w);
    ASSERT_NE(nullptr, dc);
    const COLORREF teal = RGB(16, 128, 160);
    fill(dc, RECT{-20, -20, 30, 40}, teal);  // reaches beyond the client area
    EXPECT_EQ(teal, GetPixel(dc, 0, 0));
    EXPECT_EQ(teal, GetPixel(dc, 29, 39));
    EXPECT_NE(teal, GetPixel(dc, 30, 39));  // right and bottom are exclusive
    EXPECT_NE(teal, GetPixel(dc, 29, 40));
    // Outside the client area a client context reads nothing.
    EXPECT_EQ(static_cast<COLORREF>(CLR_INVALID), GetPixel(dc, -1, 0));
    const RECT client = client_rect(w);
    EXPECT_EQ(static_cast<COLORREF>(CLR_INVALID), GetPixel(dc, client.right, 0));

    // A system colour given as COLOR_ + 1 paints that colour.
    RECT r{40, 0, 50, 10};
    EXPECT_NE(0, FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1))));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), GetPixel(dc, 45, 5));

    EXPECT_EQ(RGB(1, 2, 3), SetPixel(dc, 60, 5, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), GetPixel(dc, 60, 5));
    EXPECT_EQ(1, ReleaseDC(w, dc));
    // A released context is gone.
    EXPECT_EQ(0, ReleaseDC(w, dc));
    EXPECT_EQ(static_cast<COLORREF>(CLR_INVALID), GetPixel(dc, 0, 0));
}

TEST_F(Gdi, BrushesAreDeletedOnce) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(nullptr, brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(nullptr, GetDC(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x0FFFFFF0))));
}

TEST_F(Gdi, AParentThatClipsItsChildrenDoesNotPaintOverThem) {
    HWND parent = make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, RECT{40, 40, 240, 190});
    HWND child = make(WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 60, 60});
    HDC cdc = GetDC(child);
    fill(cdc, RECT{0, 0, 50, 50}, RGB(200, 0, 0));
    HDC pdc = GetDC(parent);
    fill(pdc, RECT{0, 0, 200, 150}, RGB(0, 0, 200));
    EXPECT_EQ(RGB(200, 0, 0), GetPixel(cdc, 5, 5));
    EXPECT_EQ(RGB(0, 0, 200), GetPixel(pdc, 5, 5));
    ReleaseDC(parent, pdc);
    ReleaseDC(child, cdc);
}

TEST_F(Gdi, ALockedWindowDrawsNothingAndOneWindowHoldsTheLock) {
    HWND a = popup();
    HWND b = popup(RECT{300, 40, 400, 140});
    HWND inner = make(WS_CHILD | WS_VISIBLE, a, RECT{0, 0, 20, 20});
    HDC before = GetDC(a);
    fill(before, RECT{0, 0, 200, 150}, RGB(10, 20, 30));
    ReleaseDC(a, before);

    ASSERT_TRUE(LockWindowUpdate(a));
    EXPECT_FALSE(LockWindowUpdate(b));  // another window holds it
    HDC locked = GetDC(a);
    fill(locked, RECT{0, 0, 200, 150}, RGB(250, 0, 0));
    HDC locked_child = GetDC(inner);
    fill(locked_child, RECT{0, 0, 20, 20}, RGB(250, 0, 0));
    ReleaseDC(inner, locked_child);
    ReleaseDC(a, locked);
    ASSERT_TRUE(LockWindowUpdate(nullptr));

    HDC after = GetDC(a);
    // Windows documents an empty visible area for the contexts of a locked
    // window and its children; Wine draws through them all the same.
    if (!running_on_wine()) {
        EXPECT_EQ(RGB(10, 20, 30), GetPixel(after, 50, 50));
        HDC child_after = GetDC(inner);
        EXPECT_NE(RGB(250, 0, 0), GetPixel(child_after, 5, 5));
        ReleaseDC(inner, child_after);
    }
    fill(after, RECT{0, 0, 10, 10}, RGB(0, 250, 0));
    EXPECT_EQ(RGB(0, 250, 0), GetPixel(after, 5, 5));
    ReleaseDC(a, after);
    EXPECT_TRUE(LockWindowUpdate(b));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
}

TEST_F(Gdi, RedrawWindowPaintsAtOnceWhatItIsToldTo) {
    HWND parent = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, RECT{40, 40, 440, 340});
    HWND child = make(WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 60, 60});
    HWND hidden = make(WS_OVERLAPPEDWINDOW);
    dispatch_waiting();
    int paint[3] = {}, ncpaint[3] = {};
    const HWND windows[3] = {parent, child, hidden};
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        for (int i = 0; i < 3; ++i) {
            if (h != windows[i]) continue;
            if (msg == WM_PAINT) ++paint[i];
            if (msg == WM_NCPAINT) ++ncpaint[i];
        }
        return false;
    };
    struct Case {
        const char* what;
        HWND target;
        UINT flags;
        int paint[3];
        int ncpaint[3];
    };
    const Case cases[] = {
        {"frame, all children", parent, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN, {1, 1, 0}, {1, 1, 0}},
        {"children clipped", parent, RDW_INVALIDATE | RDW_UPDATENOW, {1, 0, 0}, {0, 0, 0}},
        {"no children", parent, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN, {1, 0, 0}, {1, 0, 0}},
        {"hidden", hidden, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN, {0, 0, 0}, {0, 0, 0}},
        // No window is the desktop: every visible window is painted.
        {"the desktop", nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN, {1, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) paint[i] = ncpaint[i] = 0;
        EXPECT_TRUE(RedrawWindow(c.target, nullptr, nullptr, c.flags));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.paint[i], paint[i]) << i;
            EXPECT_EQ(c.ncpaint[i], ncpaint[i]) << i;
        }
    }
    handler() = nullptr;
    dispatch_waiting();
}

#ifndef _WIN32

// What only the substitute's surfaces promise: a window keeps its pixels
// while it is hidden, moved, resized or minimized, and a whole-window
// context sees the client area at the frame's offset.
TEST_F(Gdi, AWindowKeepsItsPixelsThroughChangesOfPlaceAndState) {
    HWND w = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{50, 50, 350, 250});
    HDC dc = GetDC(w);
    fill(dc, RECT{0, 0, 40, 30}, RGB(5, 6, 7));
    ReleaseDC(w, dc);

    const RECT frame = frame_of(WS_OVERLAPPEDWINDOW);
    HDC whole = GetWindowDC(w);
    EXPECT_EQ(RGB(5, 6, 7), GetPixel(whole, frame.left, frame.top));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(whole, frame.left - 1, frame.top));
    ReleaseDC(w, whole);

    ShowWindow(w, SW_HIDE);
    SetWindowPos(w, nullptr, 400, 300, 500, 400, SWP_NOZORDER);
    ShowWindow(w, SW_SHOW);
    ShowWindow(w, SW_MINIMIZE);
    ShowWindow(w, SW_RESTORE);
    dc = GetDC(w);
    EXPECT_EQ(RGB(5, 6, 7), GetPixel(dc, 39, 29));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 400, 300));  // grown: new pixels are black
    ReleaseDC(w, dc);

    // The screen has a surface of its own.
    HDC screen = GetDC(nullptr);
    fill(screen, RECT{0, 0, 4, 4}, RGB(9, 9, 9));
    EXPECT_EQ(RGB(9, 9, 9), GetPixel(screen, 3, 3));
    EXPECT_EQ(1, ReleaseDC(nullptr, screen));

    // A context of a destroyed window draws nothing.
    HWND gone = popup();
    HDC stale = GetDC(gone);
    DestroyWindow(gone);
    RECT r{0, 0, 1, 1};
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    EXPECT_EQ(0, FillRect(stale, &r, brush));
    DeleteObject(brush);
    ReleaseDC(gone, stale);
}

#endif  // _WIN32

}  // namespace
}  // namespace kvtest
