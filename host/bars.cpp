// The status bar is shown and hidden through its WS_VISIBLE style bit (the
// host lays it out by that bit), the scenes bar and the toolbar containers
// with ShowWindow. A toolbar container is fitted to the toolbars it shows,
// or collapsed to its outer edge, so the host's layout gives the room to the
// viewport. Each change is followed by the layout refresh unless the caller
// asks for none.

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/host_cache.hpp"
#include "host/bars.hpp"
#include "host/catalogue.hpp"
#include "host/layout.hpp"

namespace kv::sketchup {
namespace {

enum Container { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kContainers = 4 };

bool visible(HWND h) { return IsWindowVisible(h) == 1; }

// The refresh argument of the show functions: true when not given.
bool refresh_arg(int argc, const VALUE* argv, int index) { return argc <= index || arg_flag(argv[index]); }

// ---- Status and scenes bars

VALUE show_status_bar(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    const bool show = arg_flag(argv[0]);
    const bool refresh = refresh_arg(argc, argv, 1);
    HWND bar = catalogue.status_bar;
    if (!bar || visible(bar) == show) return Qfalse;  // Qt hosts have no status bar window
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    SetWindowLongPtrW(bar, GWL_STYLE, show ? style | WS_VISIBLE : style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    if (refresh) refresh_layout();
    return Qtrue;
}

VALUE is_status_bar_visible_p(VALUE) { return visible(catalogue.status_bar) ? Qtrue : Qfalse; }

LRESULT tab_count() { return SendMessageW(catalogue.scene_tabs, TCM_GETITEMCOUNT, 0, 0); }

// An empty scenes bar is never shown.
VALUE show_scenes_bar(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    const bool show = arg_flag(argv[0]);
    const bool refresh = refresh_arg(argc, argv, 1);
    if (show && tab_count() == 0) return Qfalse;
    HWND bar = catalogue.scenes_bar;
    if (!bar || visible(bar) == show) return Qfalse;
    ShowWindow(bar, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (refresh) refresh_layout();
    return Qtrue;
}

VALUE is_scenes_bar_visible_p(VALUE) { return visible(catalogue.scenes_bar) ? Qtrue : Qfalse; }
VALUE is_scenes_bar_filled_p(VALUE) { return tab_count() > 0 ? Qtrue : Qfalse; }
VALUE is_scenes_bar_empty_p(VALUE) { return tab_count() == 0 ? Qtrue : Qfalse; }

// Only a tab that exists is activated: an index outside the tabs changes
// nothing and answers false.
VALUE activate_scenes_bar_tab(VALUE, VALUE index) {
    const int tab = arg_i32(index);
    HWND tabs = catalogue.scene_tabs;
    const LRESULT count = tab_count();
    if (count < 1 || tab < 0 || tab >= count) return Qfalse;
    for (LRESULT i = 0; i < count; ++i) SendMessageW(tabs, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(i), FALSE);
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    SendMessageW(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(tab), 0);
    SendMessageW(tabs, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(tab), TRUE);
    return Qtrue;
}

// ---- Toolbar containers

HWND container(int i) { return catalogue.containers[i]; }
bool filled(int i) { return has_visible_child(container(i)); }

struct ToolbarBox {
    RECT box;
};

// Widens the box by each toolbar the container shows: a window whose
// parent is the container (a child of the host main window) with WS_VISIBLE.
BOOL CALLBACK widen_by_toolbar(HWND d, LPARAM data) {
    HWND parent = GetAncestor(d, GA_PARENT);
    if (!parent || GetAncestor(parent, GA_PARENT) != catalogue.main_window) return TRUE;
    if ((GetWindowLongPtrW(d, GWL_STYLE) & WS_VISIBLE) == 0) return TRUE;
    RECT r;
    if (!GetWindowRect(d, &r)) return TRUE;
    RECT& box = reinterpret_cast<ToolbarBox*>(data)->box;
    if (r.left < box.left) box.left = r.left;
    if (r.top < box.top) box.top = r.top;
    if (r.right > box.right) box.right = r.right;
    if (r.bottom > box.bottom) box.bottom = r.bottom;
    return TRUE;
}

// Fits the container to the toolbars it shows (or collapses it to its outer
// edge), on hosts from 13; then the layout refresh when asked for.
void fit(int i, bool show, bool refresh) {
    if (host.major_version >= 13) {
        HWND c = container(i);
        RECT r{0, 0, 0, 0};
        GetWindowRect(c, &r);
        if (show) {
            // The box starts inside out, so a container without a visible
            // toolbar gets no height (width) at all. Its extent is never
            // negative: a bottom (right) container without one keeps its
            // outer edge and no height (width).
            ToolbarBox e{RECT{r.right, r.bottom, r.left, r.top}};
            EnumChildWindows(c, widen_by_toolbar, reinterpret_cast<LPARAM>(&e));
            const LONG tall = e.box.bottom > e.box.top ? e.box.bottom - e.box.top : 0;
            const LONG wide = e.box.right > e.box.left ? e.box.right - e.box.left : 0;
            switch (i) {
                case kTop: r.bottom = e.box.bottom; break;
                case kBottom: r.top = r.bottom - tall; break;
                case kLeft: r.right = e.box.right; break;
                default: r.left = r.right - wide; break;
            }
        } else {
            switch (i) {
                case kTop: r.bottom = r.top; break;
                case kBottom: r.top = r.bottom; break;
                case kLeft: r.right = r.left; break;
                default: r.left = r.right; break;
            }
        }
        // From the screen to the host main window's client area.
        HWND main = catalogue.main_window;
        RECT client{0, 0, 0, 0}, frame{0, 0, 0, 0};
        GetClientRect(main, &client);
        GetWindowRect(main, &frame);
        RECT adjusted = client;
        AdjustWindowRectEx(&adjusted, static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE)),
                           GetMenu(main) != nullptr, static_cast<DWORD>(GetWindowLongPtrW(main, GWL_EXSTYLE)));
        const LONG dx = adjusted.left - frame.left, dy = adjusted.top - frame.top;
        MoveWindow(c, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, TRUE);
    }
    if (refresh) refresh_layout();
}

LONG width_of(const RECT& r) { return r.right - r.left; }
LONG height_of(const RECT& r) { return r.bottom - r.top; }

// Shows or hides one container and fits it; answers whether it changed,
// in visibility or in size. A slot that no pane fills changes nothing.
bool container_step(int i, bool show, bool refresh) {
    HWND c = container(i);
    if (!c) return false;
    if (visible(c) != show) {
        ShowWindow(c, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        fit(i, show, refresh);
        return true;
    }
    RECT before{0, 0, 0, 0}, after{0, 0, 0, 0};
    GetWindowRect(c, &before);
    fit(i, show, false);
    GetWindowRect(c, &after);
    if (width_of(before) == width_of(after) && height_of(before) == height_of(after)) return false;
    if (refresh) refresh_layout();
    return true;
}

// Bar 1 to 4 is one container; 5 every filled one; 6 all four. Values
// outside 1..6 act as the nearest of them. Qt hosts have no containers and
// answer false before anything else is looked at.
VALUE show_toolbar_container(int argc, VALUE* argv, VALUE) {
    if (host_is_qt()) return Qfalse;
    check_argc(argc, 2, 3);
    int bar = arg_i32(argv[0]);
    const bool show = arg_flag(argv[1]);
    const bool refresh = refresh_arg(argc, argv, 2);
    bar = bar < 1 ? 1 : bar > 6 ? 6 : bar;
    if (bar <= kContainers) return container_step(bar - 1, show, refresh) ? Qtrue : Qfalse;
    bool changed = false;
    for (int i = 0; i < kContainers; ++i)
        if (bar == 6 || filled(i)) changed = container_step(i, show, false) || changed;
    if (refresh) refresh_layout();
    return changed ? Qtrue : Qfalse;
}

int bar_arg(VALUE bar, int highest) {
    const int b = arg_i32(bar);
    if (b < 1 || b > highest) {
        if (highest == 7)
            rb_raise(rb_eTypeError, "Given bar value is invalid! Expected a Fixnum value between 1 and 7.");
        rb_raise(rb_eTypeError, "Given bar value is invalid! Expected a Fixnum value between 1 and 6.");
    }
    return b;
}

// The forms for 5, 6 and 7 stop at the first container that decides.
VALUE is_toolbar_container_visible_p(VALUE, VALUE bar) {
    const int b = bar_arg(bar, 7);
    if (b <= kContainers) return visible(container(b - 1)) ? Qtrue : Qfalse;
    for (int i = 0; i < kContainers; ++i) {
        if (b == 5 && visible(container(i))) return Qtrue;
        if (b == 6 && !visible(container(i))) return Qfalse;
        if (b == 7 && filled(i) && !visible(container(i))) return Qfalse;
    }
    return b == 5 ? Qfalse : Qtrue;
}

VALUE is_toolbar_container_filled_p(VALUE, VALUE bar) {
    const int b = bar_arg(bar, 6);
    if (b <= kContainers) return filled(b - 1) ? Qtrue : Qfalse;
    for (int i = 0; i < kContainers; ++i) {
        if (b == 5 && filled(i)) return Qtrue;
        if (b == 6 && !filled(i)) return Qfalse;
    }
    return b == 5 ? Qfalse : Qtrue;
}

VALUE is_toolbar_container_empty_p(VALUE, VALUE bar) {
    const int b = bar_arg(bar, 6);
    if (b <= kContainers) return filled(b - 1) ? Qfalse : Qtrue;
    for (int i = 0; i < kContainers; ++i) {
        if (b == 5 && !filled(i)) return Qtrue;
        if (b == 6 && filled(i)) return Qfalse;
    }
    return b == 5 ? Qfalse : Qtrue;
}

const Function kFunctions[] = {
    fn<-1>("show_status_bar", show_status_bar),
    fn<0>("is_status_bar_visible?", is_status_bar_visible_p),
    fn<-1>("show_scenes_bar", show_scenes_bar),
    fn<0>("is_scenes_bar_visible?", is_scenes_bar_visible_p),
    fn<0>("is_scenes_bar_filled?", is_scenes_bar_filled_p),
    fn<0>("is_scenes_bar_empty?", is_scenes_bar_empty_p),
    fn<1>("activate_scenes_bar_tab", activate_scenes_bar_tab),
    fn<-1>("show_toolbar_container", show_toolbar_container),
    fn<1>("is_toolbar_container_visible?", is_toolbar_container_visible_p),
    fn<1>("is_toolbar_container_filled?", is_toolbar_container_filled_p),
    fn<1>("is_toolbar_container_empty?", is_toolbar_container_empty_p),
};

}  // namespace

void define_bar_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
