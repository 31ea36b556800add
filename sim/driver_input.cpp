// KavroSim: what a user does to the host's windows, as the messages the
// system delivers for it. Every action runs the same way on the substitute
// and on real Win32, so what a window procedure sees is the same on both.
//
//   drag_window(h, dx, dy)            moves a window as its caption is dragged
//   size_window(h, edge, dx, dy)      sizes it by a border (edge: WMSZ_*)
//   activate(h)                       makes a top-level window the active one
//   insert_tab(tabs, index, text)     -> the index, or -1
//   delete_tab(tabs, index)           -> true/false
//   select_tab(tabs, index)           -> the previous selection, or -1
//   tab_count(tabs), selected_tab(tabs), tab_text(tabs, index), tab_rect(tabs, index)
#include "core/define.hpp"
#include "driver.hpp"

namespace kv::sim {
namespace {

// The modal move or size loop, as the system runs it for a drag: the
// window hears that the loop starts, gets the rectangle being dragged (which
// its procedure may change; the changed one is applied), and hears that the
// loop ends.
bool drag(HWND h, UINT edge, bool sizing, int dx, int dy) {
    RECT r;
    if (!GetWindowRect(h, &r)) return false;
    if (HWND parent = GetAncestor(h, GA_PARENT); parent && parent != GetDesktopWindow())
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    SendMessageW(h, WM_ENTERSIZEMOVE, 0, 0);
    if (sizing) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) r.left += dx;
        if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT) r.right += dx;
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) r.top += dy;
        if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT) r.bottom += dy;
        SendMessageW(h, WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
    } else {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        SendMessageW(h, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
    }
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(h, WM_EXITSIZEMOVE, 0, 0);
    return true;
}

VALUE drag_window(VALUE, VALUE h, VALUE dx, VALUE dy) {
    HWND hwnd = window_arg(h);
    const int x = int_arg(dx), y = int_arg(dy);
    return as_owner(hwnd, [&] { return drag(hwnd, 0, false, x, y); }) ? Qtrue : Qfalse;
}

VALUE size_window(VALUE, VALUE h, VALUE edge, VALUE dx, VALUE dy) {
    HWND hwnd = window_arg(h);
    const UINT e = u32_arg(edge);
    if (e < WMSZ_LEFT || e > WMSZ_BOTTOMRIGHT) rb_raise(rb_eArgError, "edge must be one of the WMSZ_ values");
    const int x = int_arg(dx), y = int_arg(dy);
    return as_owner(hwnd, [&] { return drag(hwnd, e, true, x, y); }) ? Qtrue : Qfalse;
}

VALUE activate(VALUE, VALUE h) {
    HWND hwnd = window_arg(h);
    return as_owner(hwnd, [&] { return SetForegroundWindow(hwnd); }) ? Qtrue : Qfalse;
}

// ---- Scene tabs

VALUE insert_tab(VALUE, VALUE tabs, VALUE index, VALUE text) {
    HWND hwnd = window_arg(tabs);
    const int at = int_arg(index);
    WideText t = wide_arg(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<WCHAR*>(t.ptr);
    LRESULT r = SendMessageW(hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
    RB_GC_GUARD(t.holder);
    return LL2NUM(r);
}

VALUE delete_tab(VALUE, VALUE tabs, VALUE index) {
    return SendMessageW(window_arg(tabs), TCM_DELETEITEM, static_cast<WPARAM>(int_arg(index)), 0) ? Qtrue : Qfalse;
}

VALUE select_tab(VALUE, VALUE tabs, VALUE index) {
    return LL2NUM(SendMessageW(window_arg(tabs), TCM_SETCURSEL, static_cast<WPARAM>(int_arg(index)), 0));
}

VALUE tab_count(VALUE, VALUE tabs) { return LL2NUM(SendMessageW(window_arg(tabs), TCM_GETITEMCOUNT, 0, 0)); }

VALUE selected_tab(VALUE, VALUE tabs) { return LL2NUM(SendMessageW(window_arg(tabs), TCM_GETCURSEL, 0, 0)); }

VALUE tab_text(VALUE, VALUE tabs, VALUE index) {
    WCHAR buffer[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 256;
    if (!SendMessageW(window_arg(tabs), TCM_GETITEMW, static_cast<WPARAM>(int_arg(index)),
                      reinterpret_cast<LPARAM>(&item)))
        return Qnil;
    return string_value(item.pszText, lstrlenW(item.pszText));
}

// In the tab control's client coordinates.
VALUE tab_rect(VALUE, VALUE tabs, VALUE index) {
    RECT r{};
    if (!SendMessageW(window_arg(tabs), TCM_GETITEMRECT, static_cast<WPARAM>(int_arg(index)),
                      reinterpret_cast<LPARAM>(&r)))
        return Qnil;
    return rect_value(r);
}

const Function kFunctions[] = {
    fn<3>("drag_window", drag_window), fn<4>("size_window", size_window),   fn<1>("activate", activate),
    fn<3>("insert_tab", insert_tab),   fn<2>("delete_tab", delete_tab),     fn<2>("select_tab", select_tab),
    fn<1>("tab_count", tab_count),     fn<1>("selected_tab", selected_tab), fn<2>("tab_text", tab_text),
    fn<2>("tab_rect", tab_rect),
};

}  // namespace

void define_input(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
