// Full screen is derived from the frame, never stored: the host main window
// is in full screen while its style lacks a bit of WS_CAPTION. Entering it
// keeps the frame's placement and gives the frame a style without caption or
// borders over a whole screen area; leaving gives back the host's frame
// style and that placement. The main window procedure reports each change.

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/host_cache.hpp"
#include "host/catalogue.hpp"
#include "host/window_state.hpp"

namespace kv::sketchup {
namespace {

// The host's frame style: WS_VISIBLE | WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW
// and the host's own frame bits 0xC000. Leaving full screen gives back this
// style, not the one the frame had: the host relies on exactly these bits.
constexpr LONG_PTR kFrameStyle = 0x14CFC000;
constexpr LONG_PTR kFrameExStyle = WS_EX_WINDOWEDGE;
// Full screen: WS_CLIPSIBLINGS | WS_MAXIMIZE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX
// and the host's bits; no caption, no border.
constexpr LONG_PTR kFullScreenStyle = 0x0503C000;
constexpr UINT kEnterFlags = SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
constexpr UINT kLeaveFlags = kEnterFlags | SWP_NOSIZE | SWP_NOMOVE;
// What the client area shows while the frame changes.
constexpr COLORREF kCurtain = RGB(16, 16, 16);

struct SavedFrame {
    LONG_PTR style = kFrameStyle;
    LONG_PTR ex_style = kFrameExStyle;
    WINDOWPLACEMENT placement{};  // length 0 until full screen is first entered
};

SavedFrame saved;

HWND main_window() { return catalogue.main_window; }

void paint_curtain(HWND h) {
    HDC dc = GetDC(h);
    if (!dc) return;
    RECT client{};
    GetClientRect(h, &client);
    if (HBRUSH brush = CreateSolidBrush(kCurtain)) {
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    ReleaseDC(h, dc);
}

// The box around every monitor, starting from the empty rectangle at the
// origin: it always holds the point (0, 0).
BOOL CALLBACK widen_by_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* box = reinterpret_cast<RECT*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        box->left = info.rcMonitor.left < box->left ? info.rcMonitor.left : box->left;
        box->top = info.rcMonitor.top < box->top ? info.rcMonitor.top : box->top;
        box->right = info.rcMonitor.right > box->right ? info.rcMonitor.right : box->right;
        box->bottom = info.rcMonitor.bottom > box->bottom ? info.rcMonitor.bottom : box->bottom;
    }
    return TRUE;
}

// Mode 2: every monitor; 1: the frame's monitor; anything else: the primary screen.
RECT screen_area(HWND h, int mode) {
    RECT area{0, 0, 0, 0};
    if (mode == 2) {
        EnumDisplayMonitors(nullptr, nullptr, widen_by_monitor, reinterpret_cast<LPARAM>(&area));
    } else if (mode == 1) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &info)) area = info.rcMonitor;
    } else {
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return area;
}

// Restore mode 0 comes back restored, 1 maximized, any other as the frame
// was when it entered full screen. The placement keeps the change.
//
// A minimized frame is opened first, as Windows opens it (SW_RESTORE):
// nothing else takes a window out of the iconic state. A style change
// cannot clear WS_MINIMIZE, SetWindowPos leaves a minimized window where it
// is parked, and a frame minimized in full screen, whose style says
// maximized, would come back maximized from the placement given when it
// leaves. Opened, it may be maximized: entering keeps that for the way back.
bool switch_full_screen_to(bool state, int restore_mode, int screen_mode) {
    HWND h = main_window();
    if (!h || is_full_screen() == state) return false;
    if (IsIconic(h)) ShowWindow(h, SW_RESTORE);
    BringWindowToTop(h);
    LONG_PTR style, ex_style;
    UINT flags;
    if (state) {
        saved.style = (GetWindowLongPtrW(h, GWL_STYLE) & WS_MAXIMIZE) | kFrameStyle;
        saved.placement.length = sizeof saved.placement;
        GetWindowPlacement(h, &saved.placement);
        style = kFullScreenStyle;
        ex_style = 0;
        flags = kEnterFlags;
    } else {
        style = saved.style;
        ex_style = saved.ex_style;
        if (restore_mode == 0) {
            saved.placement.flags = 0;
            saved.placement.showCmd = SW_SHOWNORMAL;
            style &= ~static_cast<LONG_PTR>(WS_MAXIMIZE);
        } else if (restore_mode == 1) {
            saved.placement.flags = WPF_RESTORETOMAXIMIZED;
            saved.placement.showCmd = SW_SHOWMAXIMIZED;
            style |= WS_MAXIMIZE;
        }
        flags = kLeaveFlags;
    }
    paint_curtain(h);
    LockWindowUpdate(h);
    SetWindowLongPtrW(h, GWL_EXSTYLE, ex_style);
    SetWindowLongPtrW(h, GWL_STYLE, style | (host.major_version >= 23 ? WS_CLIPCHILDREN : 0));
    LockWindowUpdate(nullptr);
    // A placement never taken (length 0) is refused: the frame then keeps
    // its position and size.
    if (!state) SetWindowPlacement(h, &saved.placement);
    const RECT area = screen_area(h, screen_mode);
    SetWindowPos(h, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top, flags);
    return true;
}

bool zoomed(HWND h) { return IsZoomed(h) == 1; }
bool iconic(HWND h) { return IsIconic(h) == 1; }

// ---- Ruby functions

VALUE switch_full_screen(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 3);
    const bool state = arg_flag(argv[0]);
    const int restore_mode = argc > 1 ? arg_i32(argv[1]) : 2;
    const int screen_mode = argc > 2 ? arg_i32(argv[2]) : 1;
    return switch_full_screen_to(state, restore_mode, screen_mode) ? Qtrue : Qfalse;
}

VALUE is_full_screen_p(VALUE) { return is_full_screen() ? Qtrue : Qfalse; }

// Without a host main window nothing is there to act on: the state
// changes answer false, and the queries false.
VALUE maximize(VALUE) {
    HWND h = main_window();
    if (!h) return Qfalse;
    if (is_full_screen()) {
        switch_full_screen_to(false, 1, 1);
        return Qtrue;
    }
    if (zoomed(h)) return Qfalse;
    ShowWindow(h, SW_SHOWMAXIMIZED);
    return Qtrue;
}

VALUE is_maximized_p(VALUE) { return !is_full_screen() && zoomed(main_window()) ? Qtrue : Qfalse; }

VALUE minimize(VALUE) {
    HWND h = main_window();
    if (!h || iconic(h)) return Qfalse;
    ShowWindow(h, SW_MINIMIZE);
    return Qtrue;
}

VALUE is_minimized_p(VALUE) { return iconic(main_window()) ? Qtrue : Qfalse; }

// A minimized frame stays minimized; a frame that is already restored
// counts as acted on.
VALUE restore(VALUE) {
    HWND h = main_window();
    if (!h || iconic(h)) return Qfalse;
    if (is_full_screen())
        switch_full_screen_to(false, 0, 1);
    else
        ShowWindow(h, SW_RESTORE);
    return Qtrue;
}

VALUE is_restored_p(VALUE) {
    HWND h = main_window();
    return h && !is_full_screen() && !zoomed(h) && !iconic(h) ? Qtrue : Qfalse;
}

VALUE activate(VALUE) { return bool_result(BringWindowToTop(main_window())); }

// The bar counts as set while the frame holds the host's own menu bar; a
// host without one (Qt hosts have no Win32 menu bar) never has it set, and
// there is nothing to attach or detach.
bool menu_bar_set() {
    HWND h = main_window();
    return h && catalogue.menu_bar && GetMenu(h) == catalogue.menu_bar;
}

// The host's own menu bar is only unlinked, never destroyed; the main window
// procedure links it again when the frame closes.
VALUE set_menu_bar(VALUE, VALUE state) {
    const bool attach = arg_flag(state);
    if (!main_window() || !catalogue.menu_bar || menu_bar_set() == attach) return Qfalse;
    return bool_result(SetMenu(main_window(), attach ? catalogue.menu_bar : nullptr));
}

VALUE is_menu_bar_set_p(VALUE) { return menu_bar_set() ? Qtrue : Qfalse; }

bool has_border(HWND viewport) { return (GetWindowLongPtrW(viewport, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

// Only WS_EX_CLIENTEDGE changes: the viewport keeps its other extended styles.
VALUE set_viewport_border(VALUE, VALUE state) {
    const bool border = arg_flag(state);
    HWND v = find_viewport();
    if (!v || has_border(v) == border) return Qfalse;
    LockWindowUpdate(v);
    const LONG_PTR ex_style = GetWindowLongPtrW(v, GWL_EXSTYLE);
    SetWindowLongPtrW(v, GWL_EXSTYLE,
                      border ? ex_style | WS_EX_CLIENTEDGE : ex_style & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    LockWindowUpdate(nullptr);
    SetWindowPos(v, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW |
                     SWP_NOOWNERZORDER);
    return Qtrue;
}

VALUE is_viewport_border_set_p(VALUE) { return has_border(find_viewport()) ? Qtrue : Qfalse; }

const Function kFunctions[] = {
    fn<-1>("switch_full_screen", switch_full_screen),
    fn<0>("is_full_screen?", is_full_screen_p),
    fn<0>("maximize", maximize),
    fn<0>("is_maximized?", is_maximized_p),
    fn<0>("minimize", minimize),
    fn<0>("is_minimized?", is_minimized_p),
    fn<0>("restore", restore),
    fn<0>("is_restored?", is_restored_p),
    fn<0>("activate", activate),
    fn<0>("bring_to_top", activate),
    fn<1>("set_menu_bar", set_menu_bar),
    fn<0>("is_menu_bar_set?", is_menu_bar_set_p),
    fn<1>("set_viewport_border", set_viewport_border),
    fn<0>("is_viewport_border_set?", is_viewport_border_set_p),
};

}  // namespace

void reset_window_state() { saved = SavedFrame{}; }

void define_window_state_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
