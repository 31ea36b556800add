// DefWindowProcW: what Win32 does with a message a window procedure passes on.
#include "window_internal.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Supplies the default answer to window messages: it keeps a window's text and icons, works out
// its client area, and turns system commands and position changes into further calls and messages.
// DefWindowProcW is one switch in which each case locks the state for itself. Cases that call back
// into window procedures copy what they need under the lock and release it before sending, because
// the receiver may change or destroy the window. Several messages lead to others on purpose, such
// as SC_CLOSE to WM_CLOSE to DestroyWindow, so that a window procedure can step in at each stage.
std::u16string to_u16(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// The name a window was created with; ordinal resource names ("\xFFFF" id) carry no text.
std::u16string creation_text(LPCWSTR name) {
    // The order matters: an ordinal passed as a pointer must be caught before name[0] is read.
    if (!name || IS_INTRESOURCE(name) || name[0] == 0xFFFF) return std::u16string();
    return std::u16string(name);
}

// The client area that DefWindowProcW gives a window rectangle: the frame of
// the style (and the menu bar of a top-level window) taken off; nothing for
// a minimized top-level window.
void default_client(const Window& w, RECT* r) {
    // The rectangle shrinks to its top-left corner, so the position survives while the size
    // becomes zero. A minimized child falls through to the usual frame calculation.
    if ((w.style & WS_MINIMIZE) && !w.is_child()) {
        r->right = r->left;
        r->bottom = r->top;
        return;
    }
    // The menu bar takes space only while the handle still names an existing menu.
    bool menu = !w.is_child() && w.menu && find_menu(w.menu);
    RECT in = frame_insets(w.style, w.ex_style, menu);
    r->left += in.left;
    r->top += in.top;
    r->right -= in.right;
    r->bottom -= in.bottom;
    // A window smaller than its frame gets an empty client area, never a negative one. From 0 to
    // 10 with insets of 8 on both sides, left becomes 8 and right 2, and right is then raised to
    // 8.
    if (r->right < r->left) r->right = r->left;
    if (r->bottom < r->top) r->bottom = r->top;
}

}  // namespace

namespace kv::sub {

// Copies as much text as fits and answers the number of characters without the terminator. size
// includes the terminator: "Hello" with size 4 writes "Hel" and a zero and returns 3. Size 0 has
// to be refused first, since subtracting 1 from it would wrap to a huge count.
LRESULT copy_text(const std::u16string& text, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (!out || size == 0) return 0;
    size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size) - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

}  // namespace kv::sub

extern "C" LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return entry(0, [&]() -> LRESULT {
        State& s = st();
        switch (msg) {
            case WM_NCCREATE: {
                auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                // The answer is TRUE even when the window or the structure is missing, because
                // FALSE would make the creation fail.
                if (w && cs) w->text = creation_text(cs->lpszName);
                return TRUE;
            }
            case WM_NCCALCSIZE: {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                if (!w || !lParam) return 0;
                // With wParam set, lParam points to an NCCALCSIZE_PARAMS whose first rectangle is
                // the new window rectangle; otherwise it points to a plain RECT. Either way the
                // rectangle is turned into the client area in place.
                RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                 : reinterpret_cast<RECT*>(lParam);
                default_client(*w, r);
                return 0;
            }
            case WM_SETTEXT: {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                if (!w) return FALSE;
                // A NULL string clears the text.
                w->text = to_u16(reinterpret_cast<LPCWSTR>(lParam));
                return TRUE;
            }
            case WM_GETTEXT: {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                return w ? copy_text(w->text, wParam, lParam) : 0;
            }
            case WM_GETTEXTLENGTH: {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                // The terminator is not counted, so a buffer for WM_GETTEXT needs one character
                // more.
                return w ? static_cast<LRESULT>(w->text.size()) : 0;
            }
            case WM_CLOSE:
                DestroyWindow(hwnd);
                return 0;
            case WM_QUERYOPEN:
                return TRUE;
            case WM_SYSCOMMAND:
                // The low four bits carry extra detail and are masked off to find the command:
                // 0xF012 is handled as SC_MOVE (0xF010). The loops below get the whole wParam, so
                // those bits still reach them.
                switch (wParam & 0xFFF0) {
                    case SC_CLOSE:
                        // Sent as a message rather than destroying the window here, so that a
                        // procedure such as dialog_proc can answer the close in its own way.
                        SendMessageW(hwnd, WM_CLOSE, 0, 0);
                        break;
                    case SC_MINIMIZE:
                        ShowWindow(hwnd, SW_MINIMIZE);
                        break;
                    case SC_MAXIMIZE:
                        ShowWindow(hwnd, SW_MAXIMIZE);
                        break;
                    case SC_RESTORE:
                        ShowWindow(hwnd, SW_RESTORE);
                        break;
                    case SC_MOVE:
                    case SC_SIZE:
                        size_move_loop(hwnd, wParam);
                        break;
                    case SC_KEYMENU:
                    case SC_MOUSEMENU:
                        menu_loop(hwnd, wParam);
                        break;
                    default:
                        break;
                }
                return 0;
            case WM_WINDOWPOSCHANGING: {
                // A window with a sizing frame, or an overlapped one, is asked for its
                // tracking sizes whenever it is sized, and kept within them unless it
                // is minimized.
                auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
                bool minimized;
                {
                    Lock lk(s.m);
                    Window* w = find_window(hwnd);
                    if (!w || !wp || (wp->flags & SWP_NOSIZE) || !tracks_size(w->style)) return 0;
                    minimized = (w->style & WS_MINIMIZE) != 0;
                }
                MINMAXINFO mmi;
                // The defaults go in first; the window then sees them in WM_GETMINMAXINFO and may
                // change them before they are applied.
                default_minmax(hwnd, &mmi);
                SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
                // A minimized window is still asked for its sizes, but its small size is not
                // forced up to the minimum.
                if (!minimized) {
                    // The minimum is applied last and wins a conflict: with minimum 200 and
                    // maximum 100, a cx of 150 becomes 100 and then 200.
                    wp->cx = std::max<int>(mmi.ptMinTrackSize.x, std::min<int>(wp->cx, mmi.ptMaxTrackSize.x));
                    wp->cy = std::max<int>(mmi.ptMinTrackSize.y, std::min<int>(wp->cy, mmi.ptMaxTrackSize.y));
                }
                return 0;
            }
            case WM_WINDOWPOSCHANGED: {
                auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
                if (!wp) return 0;
                // All three values are taken under one lock, so WM_SIZE reports the size from this
                // change even if the WM_MOVE handler alters the window again.
                LPARAM move_lp, size_lp;
                WPARAM kind;
                {
                    Lock lk(s.m);
                    Window* w = find_window(hwnd);
                    if (!w) return 0;
                    move_lp = MAKELPARAM(w->client.left, w->client.top);
                    size_lp = MAKELPARAM(kv::sub::width(w->client), kv::sub::height(w->client));
                    // WS_MINIMIZE is tested first, so a window with both style bits set reports
                    // SIZE_MINIMIZED.
                    kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                           : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                      : SIZE_RESTORED;
                }
                if (!(wp->flags & kNoClientMove)) SendMessageW(hwnd, WM_MOVE, 0, move_lp);
                if (!(wp->flags & kNoClientSize)) SendMessageW(hwnd, WM_SIZE, kind, size_lp);
                return 0;
            }
            case WM_ERASEBKGND: {
                // The class's background brush paints the client area; a
                // class without one leaves it as it is.
                auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
                RECT r{0, 0, 0, 0};
                // 0 tells the sender that the background was not erased. No lock is held in this
                // case; the functions it calls take it themselves.
                if (!brush || !wParam || !GetClientRect(hwnd, &r)) return 0;
                return FillRect(reinterpret_cast<HDC>(wParam), &r, brush) ? 1 : 0;
            }
            case WM_SETICON: {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                if (!w) return 0;
                HICON icon = as_handle<HICON>(static_cast<uint64_t>(lParam));
                HICON& slot = wParam == ICON_BIG ? w->icon_big : w->icon_small;
                // slot already refers to icon_small for any value but ICON_BIG, so other values,
                // ICON_SMALL2 included, have to leave before the assignment.
                if (wParam != ICON_BIG && wParam != ICON_SMALL) return 0;
                HICON old = slot;
                slot = icon;
                return static_cast<LRESULT>(hv(old));
            }
            case WM_GETICON: {
                Lock lk(s.m);
                Window* w = find_window(hwnd);
                if (!w) return 0;
                if (wParam == ICON_BIG) return static_cast<LRESULT>(hv(w->icon_big));
                if (wParam == ICON_SMALL) return static_cast<LRESULT>(hv(w->icon_small));
                // ICON_SMALL2 can be read though not set: it gives the small icon, or the big one
                // when there is no small icon.
                if (wParam == ICON_SMALL2)
                    return static_cast<LRESULT>(hv(w->icon_small ? w->icon_small : w->icon_big));
                return 0;
            }
            case WM_ACTIVATE: {
                if (LOWORD(wParam) == WA_INACTIVE) return 0;
                {
                    Lock lk(s.m);
                    Window* w = find_window(hwnd);
                    if (!w || (w->style & WS_MINIMIZE)) return 0;
                    HWND focus = current_thread().input.focus;
                    // Climbs from the focused window through its parents. If a button inside this
                    // window has the focus, the walk reaches hwnd and the focus stays on the
                    // button. It ends without a match at a top-level window.
                    for (HWND f = focus; f;) {
                        if (f == hwnd) return 0;  // the focus is already inside the window
                        Window* fw = find_window(f);
                        f = fw && fw->is_child() ? fw->parent : nullptr;
                    }
                }
                // Called after the lock is released.
                set_focus(hwnd);
                return 0;
            }
            case WM_NCACTIVATE:
                return TRUE;
            case WM_MOUSEWHEEL:
            case WM_MOUSEHWHEEL: {
                HWND parent = nullptr;
                {
                    Lock lk(s.m);
                    Window* w = find_window(hwnd);
                    // The wheel message climbs one parent at a time, as each parent that passes it
                    // on lands here again. The desktop is left out, so the climb ends below it.
                    if (w && w->is_child() && w->parent != s.desktop) parent = w->parent;
                }
                return parent ? SendMessageW(parent, msg, wParam, lParam) : 0;
            }
            case WM_MOUSEACTIVATE: {
                // A child lets its parent decide first.
                HWND parent = nullptr;
                {
                    Lock lk(s.m);
                    Window* w = find_window(hwnd);
                    if (w && w->is_child() && w->parent != s.desktop) parent = w->parent;
                }
                // A non-zero answer from the parent is final; 0 means it made no decision, and the
                // window is activated.
                if (parent)
                    if (LRESULT answer = SendMessageW(parent, msg, wParam, lParam)) return answer;
                return MA_ACTIVATE;
            }
            case WM_CANCELMODE: {
                // Whatever the window was doing with the mouse ends: it lets go of the capture.
                bool captured;
                {
                    Lock lk(s.m);
                    captured = current_thread().input.capture == hwnd;
                }
                // Capture held by another window is left alone.
                if (captured) set_capture(nullptr);
                return 0;
            }
            default:
                return 0;
        }
    });
}
