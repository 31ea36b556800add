// Monitors: the layout the system reports, and the monitor of a point, a
// rectangle or a window. On real Win32 the machine's own layout is checked
// (one monitor under Wine); layouts of several monitors are set up in the
// substitute only.
#include "recorder.hpp"

#include <vector>

namespace kvtest {
namespace {

struct Seen {
    HMONITOR monitor;
    RECT rect;
};

BOOL CALLBACK collect(HMONITOR m, HDC, LPRECT r, LPARAM data) {
    reinterpret_cast<std::vector<Seen>*>(data)->push_back(Seen{m, *r});
    return TRUE;
}

BOOL CALLBACK stop_at_first(HMONITOR m, HDC, LPRECT r, LPARAM data) {
    reinterpret_cast<std::vector<Seen>*>(data)->push_back(Seen{m, *r});
    return FALSE;
}

std::vector<Seen> monitors(HDC dc = nullptr, const RECT* clip = nullptr) {
    std::vector<Seen> out;
    EXPECT_TRUE(EnumDisplayMonitors(dc, clip, collect, reinterpret_cast<LPARAM>(&out)));
    return out;
}

MONITORINFO info_of(HMONITOR m) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    EXPECT_TRUE(GetMonitorInfoW(m, &mi));
    return mi;
}

class Monitors : public SubstituteTest {};

TEST_F(Monitors, TheLayoutAsTheSystemReportsIt) {
    const std::vector<Seen> all = monitors();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), static_cast<int>(all.size()));
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT virt{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    int primaries = 0;
    for (const Seen& s : all) {
        const MONITORINFO mi = info_of(s.monitor);
        EXPECT_EQ(mi.rcMonitor, s.rect);
        EXPECT_TRUE(mi.rcWork.left >= mi.rcMonitor.left && mi.rcWork.right <= mi.rcMonitor.right &&
                    mi.rcWork.top >= mi.rcMonitor.top && mi.rcWork.bottom <= mi.rcMonitor.bottom);
        EXPECT_TRUE(mi.rcMonitor.left >= virt.left && mi.rcMonitor.right <= virt.right &&
                    mi.rcMonitor.top >= virt.top && mi.rcMonitor.bottom <= virt.bottom);
        if (mi.dwFlags & MONITORINFOF_PRIMARY) {
            ++primaries;
            EXPECT_EQ(screen, mi.rcMonitor);
            EXPECT_EQ(work_area(), mi.rcWork);
        }
    }
    EXPECT_EQ(1, primaries);

    // The extended form names the display; a size of neither form is refused.
    MONITORINFOEXW ex{};
    ex.cbSize = sizeof ex;
    ASSERT_TRUE(GetMonitorInfoW(all[0].monitor, &ex));
    EXPECT_EQ(u"\\\\.\\DISPLAY", u16(ex.szDevice).substr(0, 11));
    MONITORINFO bad{};
    bad.cbSize = sizeof bad - 1;
    EXPECT_FALSE(GetMonitorInfoW(all[0].monitor, &bad));

    // The enumeration stops, and answers FALSE, when the callback does.
    std::vector<Seen> first;
    EXPECT_FALSE(EnumDisplayMonitors(nullptr, nullptr, stop_at_first, reinterpret_cast<LPARAM>(&first)));
    EXPECT_EQ(1u, first.size());
}

TEST_F(Monitors, TheMonitorOfAPointARectangleAndAWindow) {
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(nullptr, primary);
    EXPECT_TRUE(info_of(primary).dwFlags & MONITORINFOF_PRIMARY);

    // Far outside every monitor: the flags decide.
    const POINT far_away{-100000, -100000};
    EXPECT_EQ(nullptr, MonitorFromPoint(far_away, MONITOR_DEFAULTTONULL));
    EXPECT_EQ(primary, MonitorFromPoint(far_away, MONITOR_DEFAULTTOPRIMARY));
    EXPECT_NE(nullptr, MonitorFromPoint(far_away, MONITOR_DEFAULTTONEAREST));
    const RECT far_rect{-100000, -100000, -99000, -99000};
    EXPECT_EQ(nullptr, MonitorFromRect(&far_rect, MONITOR_DEFAULTTONULL));
    // A rectangle without area counts as its top-left point.
    const RECT empty{10, 10, 10, 10};
    EXPECT_EQ(primary, MonitorFromRect(&empty, MONITOR_DEFAULTTONULL));

    HWND w = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{20, 20, 220, 220});
    EXPECT_EQ(primary, MonitorFromWindow(w, MONITOR_DEFAULTTONULL));
    // A minimized window is judged by the rectangle it is restored to.
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_EQ(primary, MonitorFromWindow(w, MONITOR_DEFAULTTONULL));

    // A handle that is no window.
    HWND gone = make(WS_POPUP);
    DestroyWindow(gone);
    SetLastError(0);
    EXPECT_EQ(nullptr, MonitorFromWindow(gone, MONITOR_DEFAULTTONULL));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
    EXPECT_EQ(primary, MonitorFromWindow(gone, MONITOR_DEFAULTTONEAREST));
}

TEST_F(Monitors, AClipRectangleAndADeviceContextLimitTheEnumeration) {
    const RECT clip{10, 20, 110, 70};
    const std::vector<Seen> clipped = monitors(nullptr, &clip);
    ASSERT_EQ(1u, clipped.size());
    EXPECT_EQ(clip, clipped[0].rect);

    // A context's visible area, in the context's own coordinates.
    HWND w = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{30, 40, 130, 90});
    HDC dc = GetDC(w);
    const std::vector<Seen> of_dc = monitors(dc);
    ReleaseDC(w, dc);
    ASSERT_EQ(1u, of_dc.size());
    EXPECT_EQ((RECT{0, 0, 100, 50}), of_dc[0].rect);
}

#ifndef _WIN32

// Layouts of several monitors, set up in the substitute.
class MonitorLayouts : public SubstituteTest {
  protected:
    void TearDown() override {
        kvsub_set_screen(1920, 1080);
        SubstituteTest::TearDown();
    }
};

TEST_F(MonitorLayouts, TwoMonitorsSideBySide) {
    const KVSUB_MONITOR layout[] = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                                    {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}}};
    ASSERT_TRUE(kvsub_set_monitors(2, layout));
    EXPECT_EQ(2, GetSystemMetrics(SM_CMONITORS));
    EXPECT_EQ(0, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(3200, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(1080, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_EQ(1920, GetSystemMetrics(SM_CXSCREEN));

    const std::vector<Seen> all = monitors();
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(layout[1].area, all[1].rect);
    EXPECT_EQ(0u, info_of(all[1].monitor).dwFlags);
    EXPECT_EQ(all[1].monitor, MonitorFromPoint(POINT{2000, 10}, MONITOR_DEFAULTTONULL));
    // Below the second monitor: none holds the point, the second is nearest.
    EXPECT_EQ(nullptr, MonitorFromPoint(POINT{2000, 1050}, MONITOR_DEFAULTTONULL));
    EXPECT_EQ(all[1].monitor, MonitorFromPoint(POINT{2000, 1050}, MONITOR_DEFAULTTONEAREST));

    // A window across the border belongs to the monitor with the larger share.
    HWND w = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{1800, 100, 2200, 300});
    EXPECT_EQ(all[1].monitor, MonitorFromWindow(w, MONITOR_DEFAULTTONULL));
    SetWindowPos(w, nullptr, 1600, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(all[0].monitor, MonitorFromWindow(w, MONITOR_DEFAULTTONULL));

    // The pointer reaches the second monitor.
    ASSERT_EQ(1u, kvsub_mouse_input(MOUSEEVENTF_MOVE, 3000, 500, 0));
    dispatch_waiting();
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(3000, p.x);
    kvsub_mouse_input(MOUSEEVENTF_MOVE, 10, 10, 0);
    dispatch_waiting();

    // A new layout: the second monitor's handle is no longer valid.
    const HMONITOR old_second = all[1].monitor;
    const KVSUB_MONITOR left_of[] = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                                     {{-1280, 56, 0, 1080}, {-1280, 56, 0, 1040}}};
    ASSERT_TRUE(kvsub_set_monitors(2, left_of));
    EXPECT_EQ(-1280, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(3200, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    EXPECT_FALSE(GetMonitorInfoW(old_second, &mi));

    // Back to one screen.
    kvsub_set_screen(1920, 1080);
    EXPECT_EQ(1, GetSystemMetrics(SM_CMONITORS));
    EXPECT_EQ(1u, monitors().size());
}

TEST_F(MonitorLayouts, LayoutsThatCannotBeAreRefused) {
    const KVSUB_MONITOR primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
    const KVSUB_MONITOR cases[][2] = {
        {{{10, 0, 1930, 1080}, {10, 0, 1930, 1040}}, primary},  // the primary is not at the origin
        {primary, {{1000, 0, 2000, 1000}, {1000, 0, 2000, 1000}}},  // overlapping
        {primary, {{1920, 0, 1920, 1000}, {1920, 0, 1920, 1000}}},  // no area
        {primary, {{1920, 0, 2920, 1000}, {1900, 0, 2920, 1000}}},  // work area beyond the monitor
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(kvsub_set_monitors(2, c));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
        EXPECT_EQ(1, GetSystemMetrics(SM_CMONITORS));
    }
    EXPECT_FALSE(kvsub_set_monitors(0, nullptr));
}

#endif  // _WIN32

}  // namespace
}  // namespace kvtest
