// KAVRO::Sketchup: the host's trays (hosts from 16), the tray dock panes
// they dock in, and the sliders between those panes and the viewport.
//
// Hiding the trays also collapses the panes they leave empty to nothing and
// hides the sliders, so the host's layout gives the room to the viewport;
// each collapsed pane's height (width) is kept and given back when the trays
// are shown again.

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/host_cache.hpp"
#include "host/catalogue.hpp"
#include "host/layout.hpp"
#include "host/secondary_windows.hpp"

namespace kv::sketchup {
namespace {

constexpr UINT kCollapseFlags = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_HIDEWINDOW |
                                SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
constexpr UINT kCloseCollapseFlags =
    SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_HIDEWINDOW | SWP_NOOWNERZORDER;
constexpr UINT kRestoreFlags = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW |
                               SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;

bool has_trays() { return host.major_version >= 16; }

// A pane's window rectangle in the host main window's client coordinates.
bool pane_rect(HWND pane, RECT* r) {
    if (!GetWindowRect(pane, r)) return false;
    POINT origin{0, 0};
    ClientToScreen(catalogue.main_window, &origin);
    r->left -= origin.x;
    r->right -= origin.x;
    r->top -= origin.y;
    r->bottom -= origin.y;
    return true;
}

// Collapses each pane that holds something and has a size to nothing at
// its outer edge, keeping its height (width); answers the panes collapsed.
// A pane collapsed already is passed over, so its kept size stays.
int collapse_panes(UINT flags) {
    int count = 0;
    for (int p = 0; p < kPanes; ++p) {
        HWND pane = tray_pane(p);
        RECT r;
        if (!pane || !GetWindow(pane, GW_CHILD) || !pane_rect(pane, &r) || r.right <= r.left || r.bottom <= r.top)
            continue;
        const int w = r.right - r.left, h = r.bottom - r.top;
        switch (p) {
            case kTopPane:
                lists.pane_sizes[p] = h;
                SetWindowPos(pane, nullptr, r.left, r.top, w, 0, flags);
                break;
            case kBottomPane:
                lists.pane_sizes[p] = h;
                SetWindowPos(pane, nullptr, r.left, r.bottom, w, 0, flags);
                break;
            case kLeftPane:
                lists.pane_sizes[p] = w;
                SetWindowPos(pane, nullptr, r.left, r.top, 0, h, flags);
                break;
            default:
                lists.pane_sizes[p] = w;
                SetWindowPos(pane, nullptr, r.right, r.top, 0, h, flags);
                break;
        }
        ++count;
    }
    return count;
}

// Gives each pane that holds something its kept height (width) back, from
// the edge it keeps.
int restore_panes() {
    int count = 0;
    for (int p = 0; p < kPanes; ++p) {
        HWND pane = tray_pane(p);
        const int size = lists.pane_sizes[p];
        RECT r;
        if (size == 0 || !pane || !GetWindow(pane, GW_CHILD) || !pane_rect(pane, &r)) continue;
        const int w = r.right - r.left, h = r.bottom - r.top;
        switch (p) {
            case kTopPane: SetWindowPos(pane, nullptr, r.left, r.top, w, size, kRestoreFlags); break;
            case kBottomPane: SetWindowPos(pane, nullptr, r.left, r.bottom - size, w, size, kRestoreFlags); break;
            case kLeftPane: SetWindowPos(pane, nullptr, r.left, r.top, size, h, kRestoreFlags); break;
            default: SetWindowPos(pane, nullptr, r.right - size, r.top, size, h, kRestoreFlags); break;
        }
        ++count;
    }
    return count;
}

int hide_trays() {
    HandleSet shown, sliders;
    collect_trays(&shown, true, false);
    int docked = 0, floating = 0;
    for (HWND t : shown.items()) {
        ShowWindow(t, SW_HIDE);
        if (is_docked(t)) {
            ++docked;
        } else {
            ShowWindow(GetAncestor(t, GA_PARENT), SW_HIDE);
            ++floating;
        }
        lists.hidden_trays.add(t);
    }
    const int panes = collapse_panes(kCollapseFlags);
    collect_sliders(&sliders);
    int slider_count = 0;
    for (HWND s : sliders.items()) {
        ShowWindow(s, SW_HIDE);
        lists.hidden_sliders.add(s);
        ++slider_count;
    }
    if (docked + panes + slider_count != 0) refresh_layout();
    return docked + floating;
}

int unhide_trays() {
    int docked = 0, floating = 0;
    for (HWND t : lists.hidden_trays.items()) {
        if (IsWindow(t) != 1 || IsWindowVisible(t) == 1) continue;
        ShowWindow(t, SW_SHOWNA);
        if (is_docked(t)) {
            ++docked;
        } else {
            ShowWindow(GetAncestor(t, GA_PARENT), SW_SHOWNA);
            ++floating;
        }
    }
    lists.hidden_trays.clear();
    const int panes = restore_panes();
    int slider_count = 0;
    for (HWND s : lists.hidden_sliders.items()) {
        ShowWindow(s, SW_SHOWNA);
        ++slider_count;
    }
    lists.hidden_sliders.clear();
    if (docked + panes + slider_count != 0) refresh_layout();
    return docked + floating;
}

VALUE show_trays_function(VALUE, VALUE state) { return INT2NUM(show_trays(arg_flag(state))); }
VALUE close_trays_function(VALUE) { return INT2NUM(close_trays()); }

const Function kFunctions[] = {
    fn<1>("show_trays", show_trays_function),
    fn<0>("close_trays", close_trays_function),
};

}  // namespace

int show_trays(bool state) {
    if (!has_trays()) return 0;
    return state ? unhide_trays() : hide_trays();
}

// Docked trays are hidden (the host has no closing for them), floating ones
// closed through their mini frame; the panes collapse and the sliders hide
// as when the trays are hidden, but nothing is kept to be shown again.
int close_trays() {
    if (!has_trays()) return 0;
    HandleSet trays, sliders;
    collect_trays(&trays, true, false);
    for (HWND t : lists.hidden_trays.items())
        if (IsWindow(t) == 1) trays.add(t);
    lists.hidden_trays.clear();
    int docked = 0, closed = 0;
    for (HWND t : trays.items()) {
        if (is_docked(t)) {
            ShowWindow(t, SW_HIDE);
            ++docked;
        } else {
            SendMessageW(GetAncestor(t, GA_PARENT), WM_SYSCOMMAND, SC_CLOSE, 0);
            ++closed;
        }
    }
    const int panes = collapse_panes(kCloseCollapseFlags);
    collect_sliders(&sliders);
    int slider_count = 0;
    for (HWND s : sliders.items()) {
        ShowWindow(s, SW_HIDE);
        ++slider_count;
    }
    lists.hidden_sliders.clear();
    if (docked + panes + slider_count != 0) refresh_layout();
    return docked + closed;
}

void define_tray_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
