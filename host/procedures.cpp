// The window procedures that turn the host's window messages into observer
// events, the integration's start-up, and its teardown when the host main
// window is destroyed.
//
// Each procedure reads the procedure it passes messages on to when the
// message arrives: an observer may add or remove observers while it runs,
// and the subclassing changes under it, but the message still reaches the
// window's own procedure.

#include "core/host_cache.hpp"
#include "core/protect.hpp"
#include "core/text.hpp"
#include "host/integration.hpp"
#include "host/keyboard_hooks.hpp"
#include "host/message_boxes.hpp"
#include "host/observers.hpp"
#include "host/shortcuts.hpp"
#include "host/user_messages.hpp"
#include "host/registry_repair.hpp"
#include "host/secondary_windows.hpp"
#include "host/user_messages.hpp"
#include "host/window_state.hpp"

namespace kv::sketchup {

// Replacement window procedures sit on the main window, the viewport, the scene tabs, the two bars
// and the toolbar containers. Each picks out the messages it knows, compares them with what state
// last recorded where only a change matters, and sends an event through notify_all or post before
// or after the window's own procedure gets the message. A vetoed preview ends the message here.
// start_integration resets the state and takes over the main window, subclass adds the other
// windows on demand, and WM_DESTROY of the main window runs teardown, which undoes both.
IntegrationState state;

namespace {

constexpr WORD kIgnoredCommand = 24214;  // the host sends it to itself constantly
// A container's slot, 0 to 3, is added to one of these bases to make the timer id, and
// container_check reads slot and kind back from the digits. The bases must therefore end in 0, and
// only the filled one may have a non-zero tens digit.
constexpr UINT_PTR kContainerEmptiedTimer = 5100;
constexpr UINT_PTR kContainerFilledTimer = 5110;

// The cast to short keeps the sign: a low word of 0xFFFB is -5, not 65531. Coordinates are
// negative left of or above the origin, as on a second monitor or during mouse capture.
inline short low_short(LPARAM v) { return static_cast<short>(v & 0xFFFF); }
inline short high_short(LPARAM v) { return static_cast<short>((v >> 16) & 0xFFFF); }
inline int x_of(LPARAM lp) { return low_short(lp); }
inline int y_of(LPARAM lp) { return high_short(lp); }
// GWL_STYLE and GWL_EXSTYLE are negative, while WPARAM is unsigned, so the index is narrowed to
// int before it is compared.
inline bool is_style_index(WPARAM wp, int index) { return static_cast<int>(wp) == index; }

// With no saved procedure the message counts as handled and the answer is 0.
LRESULT pass_on(WNDPROC next, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return next ? CallWindowProcW(next, h, msg, wp, lp) : 0;
}

bool is_ours(WNDPROC proc);

// The window's saved procedure goes back into it, while it is a window.
void put_back(Subclassed* s) {
    if (s->window && s->saved && IsWindow(s->window))
        SetWindowLongPtrW(s->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->saved));
    *s = Subclassed{};
}

// Subclasses h with proc, keeping the procedure h has now. A window that is
// subclassed already keeps the procedure it was subclassed from; another
// window subclassed in the same role gets its own procedure back first.
// One of our own procedures is never kept: passing messages on to it would
// call us again without end.
void install(HWND h, WNDPROC proc, Subclassed* s) {
    if (!h || s->window == h) return;
    put_back(s);
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
    if (!current || is_ours(current)) return;
    s->window = h;
    s->saved = current;
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

// ---- Events with arguments (the Ruby values are made protected: a window
// procedure must not raise)

void post_none(Event e) { post(e, 0, nullptr); }

void post_flag(Event e, bool flag) {
    VALUE v = flag ? Qtrue : Qfalse;
    post(e, 1, &v);
}

// argv has room for four values and nothing checks the count, so a list must not be longer.
// post_rect uses all four.
void post_ints(Event e, std::initializer_list<long long> values) {
    VALUE argv[4];
    int n = 0;
    for (long long v : values) argv[n++] = LL2NUM(v);
    post(e, n, argv);
}

// Answers false only when an observer vetoed; the caller must then not pass the message on.
bool preview_ints(Event e, std::initializer_list<long long> values) {
    VALUE argv[4];
    int n = 0;
    for (long long v : values) argv[n++] = LL2NUM(v);
    return notify_all(e, n, argv, true);
}

// Sends left, top, width and height: a rectangle of 100, 50, 900, 650 goes out as 100, 50, 800,
// 600. The widening comes before the subtraction, so that extreme edges cannot overflow.
void post_rect(Event e, const RECT& r) {
    post_ints(e, {r.left, r.top, static_cast<long long>(r.right) - r.left, static_cast<long long>(r.bottom) - r.top});
}

// ---- Main window

void teardown();

// The new state is recorded even when no observer is interested, so that an observer added later
// hears of real changes only. WM_SIZE also arrives for plain resizing; the comparison with the
// recorded state keeps those silent. The full-screen tests stop a restored or maximised size from
// overwriting the kFullScreen that on_main_style recorded.
void on_main_size(HWND h, WPARAM kind) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
    switch (kind) {
        case SIZE_RESTORED:
            // A minimised frame also gets SIZE_RESTORED when its layout is
            // refreshed: that is no restore.
            if (state.window_state != kRestored && !is_full_screen() && (style & WS_MAXIMIZE) == 0 &&
                (style & WS_MINIMIZE) == 0) {
                state.window_state = kRestored;
                if (interest.window_events) post_none(Event::restore);
            }
            break;
        case SIZE_MINIMIZED:
            if (state.window_state != kMinimized) {
                state.window_state = kMinimized;
                if (interest.window_events) post_none(Event::minimize);
            }
            break;
        case SIZE_MAXIMIZED:
            if (state.window_state != kMaximized && !is_full_screen()) {
                state.window_state = kMaximized;
                if (interest.window_events) post_none(Event::maximize);
            }
            break;
        default:
            break;
    }
}

// Making the string can raise, so it happens inside protect; if it fails, no event goes out and
// the caption still changes, since the message is passed on in either case.
void on_caption(LPARAM lp) {
    if (!interest.window_events) return;
    const auto* text = reinterpret_cast<const WCHAR*>(lp);  // SetWindowTextW(h, NULL) sends NULL: ""
    Protected caption = protect([=] { return string_from_utf16(text); });
    if (caption.ok()) post(Event::caption_changed, 1, &caption.value);
}

// The shortcut table is built when the menu bar goes away. Building it
// reads the host's lists through Ruby (protected) and fills C++ tables; a
// lack of memory leaves the table as far as it got.
void build_shortcuts() {
    try {
        rebuild_shortcut_table();
    } catch (...) {
    }
}

// WM_WINDOWPOSCHANGED says nothing about menus, so the current menu is compared with
// menu_attached, and only a difference counts. The flag is set before anything else runs: a nested
// WM_WINDOWPOSCHANGED caused by an observer then finds no change and cannot report it twice. The
// shortcut table is rebuilt whether or not anybody observes the window.
void on_menu_change(HWND h) {
    const bool has_menu = GetMenu(h) != nullptr;
    if (!has_menu && state.menu_attached) {
        state.menu_attached = false;
        build_shortcuts();
        if (interest.window_events) post_flag(Event::menu_bar_changed, false);
    } else if (has_menu && !state.menu_attached) {
        state.menu_attached = true;
        if (interest.window_events) post_flag(Event::menu_bar_changed, true);
    }
}

// WS_CAPTION is two bits, and one of them alone is just a border, so both must be set for a
// caption. Losing the caption is taken as entering full screen, gaining it as leaving.
void on_main_style(WPARAM wp, LPARAM lp) {
    if (!is_style_index(wp, GWL_STYLE) || lp == 0) return;
    const auto* ss = reinterpret_cast<const STYLESTRUCT*>(lp);
    const bool had_caption = (ss->styleOld & WS_CAPTION) == WS_CAPTION;
    const bool has_caption = (ss->styleNew & WS_CAPTION) == WS_CAPTION;
    if (had_caption && !has_caption) {
        state.window_state = kFullScreen;
        if (interest.window_events) post_flag(Event::switch_full_screen, true);
    } else if (!had_caption && has_caption) {
        // The recorded state follows with the next WM_SIZE.
        if (interest.window_events) post_flag(Event::switch_full_screen, false);
    }
}

// Answers false when an observer vetoed the command.
bool on_command(WPARAM wp) {
    const WORD command = LOWORD(wp);
    // Passed on with no event and without being recorded as the last host command.
    if (command == kIgnoredCommand) return true;
    // Recorded only while the window shows a menu other than the host's own, and only into an
    // empty slot: the first command stays until the slot is 0 again. This comes before the
    // interest test and the preview, so it happens without observers and for vetoed commands too.
    if (GetMenu(catalogue.main_window) != catalogue.menu_bar && state.last_host_command == 0)
        state.last_host_command = command;
    if (!interest.window_events) return true;
    return preview_ints(Event::command, {command});
}

LRESULT CALLBACK viewport_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// A new view of the host becomes the viewport, and is subclassed at once
// when the viewport is. The host creates it before it destroys the old one,
// which then gets its own procedure back.
void on_child_created(LPARAM lp) {
    HWND child = reinterpret_cast<HWND>(lp);
    WCHAR name[20];
    if (GetClassNameW(child, name, 20) <= 0 || StrStrW(name, KV_TEXT("AfxFrameOrView")) == nullptr) return;
    catalogue.viewport = child;
    if (state.saved.viewport.window) install(child, viewport_proc, &state.saved.viewport);
}

void on_main_window_rect(Event e, HWND h) {
    RECT r;
    if (GetWindowRect(h, &r)) post_rect(e, r);
}

LRESULT CALLBACK main_window_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const WNDPROC next = state.saved.main;
    switch (msg) {
        case WM_DESTROY: {
            // teardown gives the window its own procedure back while this call still runs; next
            // was read before that, so WM_DESTROY still arrives there. saved.main is cleared last,
            // because messages sent while the observers hear of the end still come through here
            // and need it.
            teardown();
            LRESULT result = pass_on(next, h, msg, wp, lp);
            state.saved.main = nullptr;
            return result;
        }
        case WM_SIZE:
            on_main_size(h, wp);
            break;
        case WM_ACTIVATE:
            // The low word is the activation; the high word says whether the
            // frame is minimised, which is no activation.
            if (interest.window_events) post_none(LOWORD(wp) != WA_INACTIVE ? Event::focus : Event::blur);
            break;
        case WM_SETTEXT:
            on_caption(lp);
            break;
        case WM_CLOSE:
            // The host's own menu bar goes back before the window closes.
            SetMenu(h, catalogue.menu_bar);
            break;
        case WM_WINDOWPOSCHANGED:
            on_menu_change(h);
            break;
        case WM_STYLECHANGED:
            on_main_style(wp, lp);
            break;
        case WM_COMMAND:
            // After a veto the host never sees the command.
            if (!on_command(wp)) return 0;
            break;
        case WM_PARENTNOTIFY:
            if (LOWORD(wp) == WM_CREATE) on_child_created(lp);
            break;
        case WM_ENTERMENULOOP:
            if (interest.window_events) post_none(Event::enter_menu);
            break;
        case WM_EXITMENULOOP:
            if (interest.window_events) post_none(Event::exit_menu);
            break;
        case WM_SIZING:
        case WM_MOVING:
            // The rectangle as it arrives, before the host may change it.
            if (interest.window_events && lp != 0) post_rect(Event::size_move, *reinterpret_cast<const RECT*>(lp));
            break;
        case WM_ENTERSIZEMOVE:
            if (interest.window_events) on_main_window_rect(Event::enter_size_move, h);
            break;
        case WM_EXITSIZEMOVE:
            if (interest.window_events) on_main_window_rect(Event::exit_size_move, h);
            break;
        default:
            // User messages from other hosts (or this one), passed on afterwards.
            if (msg >= kUserMessageFirst && msg <= kUserMessageLast) deliver_user_message(msg, wp, lp);
            break;
    }
    return pass_on(next, h, msg, wp, lp);
}

// ---- Viewport

Event button_event(UINT msg, WPARAM wp) {
    // For the extra buttons the high word of wp names the button and the low word holds key flags.
    // Masking the low word turns 0x10020 into 0x10000, the first extra button; any other high word
    // counts as the second. The default case below stands for WM_XBUTTONDBLCLK, the one message
    // left among those viewport_proc passes in.
    const bool first_extra = (wp & ~static_cast<WPARAM>(0xFFFF)) == 0x10000;
    switch (msg) {
        case WM_LBUTTONDOWN: return Event::lbutton_down;
        case WM_LBUTTONUP: return Event::lbutton_up;
        case WM_LBUTTONDBLCLK: return Event::lbutton_double_click;
        case WM_RBUTTONDOWN: return Event::rbutton_down;
        case WM_RBUTTONUP: return Event::rbutton_up;
        case WM_RBUTTONDBLCLK: return Event::rbutton_double_click;
        case WM_MBUTTONDOWN: return Event::mbutton_down;
        case WM_MBUTTONUP: return Event::mbutton_up;
        case WM_MBUTTONDBLCLK: return Event::mbutton_double_click;
        case WM_XBUTTONDOWN: return first_extra ? Event::xbutton1_down : Event::xbutton2_down;
        case WM_XBUTTONUP: return first_extra ? Event::xbutton1_up : Event::xbutton2_up;
        default: return first_extra ? Event::xbutton1_double_click : Event::xbutton2_double_click;
    }
}

// Wheel positions arrive in screen coordinates and are given relative to
// the viewport's client area, like the button positions.
bool on_wheel(Event e, WPARAM wp, LPARAM lp) {
    RECT r{};
    viewport_client_rect(&r);
    // Only the sign of the rotation is reported, not its size: 120 and 240 both give 1, -120 gives
    // -1. With the viewport's client area starting at 200, 100 on the screen, a wheel turn at 500,
    // 300 is reported at 300, 200.
    const int direction = static_cast<short>(HIWORD(wp)) > 0 ? 1 : -1;
    return preview_ints(e, {static_cast<long long>(x_of(lp)) - r.left, static_cast<long long>(y_of(lp)) - r.top,
                            direction});
}

LRESULT CALLBACK viewport_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const WNDPROC next = state.saved.viewport.next_for(h);
    bool pass = true;
    switch (msg) {
        case WM_STYLECHANGED:
            if (is_style_index(wp, GWL_EXSTYLE) && lp != 0) {
                const auto* ss = reinterpret_cast<const STYLESTRUCT*>(lp);
                const bool had = (ss->styleOld & WS_EX_CLIENTEDGE) != 0;
                const bool has = (ss->styleNew & WS_EX_CLIENTEDGE) != 0;
                if (had != has) post_flag(Event::viewport_border_changed, has);
            }
            break;
        case WM_SIZE: {
            const long long width = LOWORD(lp), height = HIWORD(lp);
            if (width != 0 || height != 0) post_ints(Event::viewport_size, {width, height});
            break;
        }
        case WM_MOUSEMOVE:
            state.last_pointer = POINT{x_of(lp), y_of(lp)};
            if (state.pointer_outside) {
                state.pointer_outside = false;
                pass = preview_ints(Event::mouse_enter, {x_of(lp), y_of(lp)});
            } else {
                pass = preview_ints(Event::mouse_move, {x_of(lp), y_of(lp)});
            }
            break;
        case WM_MOUSELEAVE:
            state.pointer_outside = true;
            pass = preview_ints(Event::mouse_leave, {state.last_pointer.x, state.last_pointer.y});
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
        case WM_XBUTTONDBLCLK:
            pass = preview_ints(button_event(msg, wp), {x_of(lp), y_of(lp)});
            break;
        case WM_MOUSEWHEEL:
            pass = on_wheel(Event::mouse_wheel_rotate, wp, lp);
            break;
        case WM_MOUSEHWHEEL:
            pass = on_wheel(Event::mouse_wheel_tilt, wp, lp);
            break;
        default:
            break;
    }
    return pass ? pass_on(next, h, msg, wp, lp) : 0;
}

// ---- Scene tabs

// The model's page at a tab index; nil for no tab (-1) and when the host
// cannot answer (no active model).
VALUE page_at(VALUE pages, LRESULT index) {
    if (index < 0 || NIL_P(pages)) return Qnil;
    Protected page = protect([=] { return rb_funcall(pages, host.ids.aref, 1, LL2NUM(index)); });
    return page.ok() ? page.value : Qnil;
}

// Sketchup.active_model.pages, or nil when the host cannot answer.
VALUE host_pages() {
    Protected pages = protect([] {
        VALUE model = rb_funcall(host.classes.mSketchup, host.ids.active_model, 0);
        return NIL_P(model) ? Qnil : rb_funcall(model, host.ids.pages, 0);
    });
    return pages.ok() ? pages.value : Qnil;
}

// Sends the page before, the page after and their tab indices: a change from tab 0 to tab 2 gives
// pages[0], pages[2], 0, 2. With no selection before, the first page is nil and its index -1. If
// the pages cannot be had, nobody is asked and the answer is true, so the click goes through.
bool page_event(Event e, LRESULT before, LRESULT after, bool preview) {
    VALUE pages = host_pages();
    if (NIL_P(pages)) return true;
    VALUE argv[4] = {page_at(pages, before), page_at(pages, after), LL2NUM(before), LL2NUM(after)};
    return notify_all(e, 4, argv, preview);
}

// Goes straight to the control's own procedure, so the question does not run through
// scene_tabs_proc again.
LRESULT tab_count(WNDPROC next, HWND h) { return pass_on(next, h, TCM_GETITEMCOUNT, 0, 0); }

LRESULT CALLBACK scene_tabs_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const WNDPROC next = state.saved.scene_tabs.next_for(h);
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            state.tab_click_permit = true;
            TCHITTESTINFO hit_test{};
            hit_test.pt = POINT{x_of(lp), y_of(lp)};
            const LRESULT hit = pass_on(next, h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit_test));
            if (hit == -1) break;
            const LRESULT current = pass_on(next, h, TCM_GETCURSEL, 0, 0);
            if (!page_event(Event::preview_page_selected, current, hit, true)) {
                state.tab_click_permit = false;
                return 0;
            }
            break;
        }
        case WM_LBUTTONUP:
            if (!state.tab_click_permit) return 0;  // the release of a vetoed click
            break;
        case TCM_INSERTITEMA:
        case TCM_INSERTITEMW:
        case TCM_DELETEITEM:
        case TCM_DELETEALLITEMS: {
            // Judged by the counts once the control has handled the message,
            // so a failed insertion or deletion reports nothing.
            const LRESULT before = tab_count(next, h);
            const LRESULT result = pass_on(next, h, msg, wp, lp);
            const LRESULT after = tab_count(next, h);
            if (before == 0 && after > 0) post_none(Event::scenes_bar_filled);
            if (before > 0 && after == 0) post_none(Event::scenes_bar_emptied);
            return result;
        }
        case TCM_SETCURSEL: {
            // Reported once the control took the selection: the tab asked
            // for, or no tab (-1) for a negative index, which the control
            // takes as "select none". One it refuses (an index past the tabs)
            // reports nothing.
            const LRESULT before = pass_on(next, h, TCM_GETCURSEL, 0, 0);
            const LRESULT result = pass_on(next, h, msg, wp, lp);
            const auto wanted = static_cast<LRESULT>(static_cast<int>(wp));
            const LRESULT after = pass_on(next, h, TCM_GETCURSEL, 0, 0);
            if (after == (wanted < 0 ? -1 : wanted)) page_event(Event::page_selected, before, after, false);
            return result;
        }
        default:
            break;
    }
    return pass_on(next, h, msg, wp, lp);
}

// ---- Bars

bool shown_or_hidden(LPARAM lp, bool* shown) {
    // *shown is written only when the answer is true. A mere move or resize carries neither flag
    // and answers false.
    if (lp == 0) return false;
    const UINT flags = reinterpret_cast<const WINDOWPOS*>(lp)->flags;
    if (flags & SWP_SHOWWINDOW) {
        *shown = true;
        return true;
    }
    if (flags & SWP_HIDEWINDOW) {
        *shown = false;
        return true;
    }
    return false;
}

LRESULT CALLBACK status_bar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const WNDPROC next = state.saved.status_bar.next_for(h);
    bool shown = false;
    if (msg == WM_STYLECHANGED && is_style_index(wp, GWL_STYLE) && lp != 0) {
        const auto* ss = reinterpret_cast<const STYLESTRUCT*>(lp);
        const bool was = (ss->styleOld & WS_VISIBLE) != 0, is = (ss->styleNew & WS_VISIBLE) != 0;
        if (was != is) post_flag(Event::status_bar_visibility_changed, is);
    } else if (msg == WM_WINDOWPOSCHANGED && shown_or_hidden(lp, &shown)) {
        post_flag(Event::status_bar_visibility_changed, shown);
    }
    return pass_on(next, h, msg, wp, lp);
}

LRESULT CALLBACK scenes_bar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const WNDPROC next = state.saved.scenes_bar.next_for(h);
    bool shown = false;
    if (msg == WM_WINDOWPOSCHANGED && shown_or_hidden(lp, &shown))
        post_flag(Event::scenes_bar_visibility_changed, shown);
    return pass_on(next, h, msg, wp, lp);
}

// ---- Toolbar containers

// 10 ms after a container's size changed: is it really filled (emptied)?
// A change undone within 10 ms reports nothing.
void CALLBACK container_check(HWND h, UINT, UINT_PTR id, DWORD) {
    // A timer set with SetTimer repeats, so it is stopped first; otherwise it would fire again
    // while an observer runs a message loop, and every 10 ms afterwards.
    KillTimer(h, id);
    // 5112 gives slot 2 and, as 12 is at least 10, filled; 5102 gives slot 2 and emptied.
    const int i = static_cast<int>(id % 10);
    const bool filled = id % 100 >= 10;
    // The window is looked at anew instead of trusting the size that set the timer. The slot test
    // comes first because it guards the array access.
    if (i >= 4 || has_visible_child(catalogue.containers[i]) != filled) return;
    state.container_filled[i] = filled;
    VALUE number = INT2FIX(i + 1);
    const Event e = filled ? Event::toolbar_container_filled : Event::toolbar_container_emptied;
    notify_all(e, 1, &number);
    // The companion follows at once and not through post: the timer has already let the host
    // finish with the message, so another 10 ms would gain nothing.
    notify_all(post_of(e), 1, &number);
}

LRESULT CALLBACK container_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int i = container_index(h);
    if (i >= 4) i = 0;
    const WNDPROC next = state.saved.containers[i].next_for(h);
    bool shown = false;
    if (msg == WM_SIZE) {
        const bool filled = LOWORD(lp) != 0 && HIWORD(lp) != 0;
        if (filled != state.container_filled[i] && catalogue.main_window)
            SetTimer(catalogue.main_window, (filled ? kContainerFilledTimer : kContainerEmptiedTimer) + i, 10,
                     container_check);
    } else if (msg == WM_WINDOWPOSCHANGED && shown_or_hidden(lp, &shown) && shown != state.container_visible[i]) {
        state.container_visible[i] = shown;
        VALUE argv[2] = {INT2FIX(i + 1), shown ? Qtrue : Qfalse};
        post(Event::toolbar_container_visibility_changed, 2, argv);
    }
    return pass_on(next, h, msg, wp, lp);
}

// ---- Teardown

// The critical section goes last: the observers told of the end may still
// show message boxes, and a box closing meanwhile must find it alive or
// find nothing pending at all.
void teardown() {
    state.torn_down = true;
    // The observers must hear this before the list is emptied. It goes out directly, without the
    // delayed repeat that post would add.
    notify_all(Event::quit, 0, nullptr);
    release_observer_list();
    release_message_boxes();
    // Not done with put_back, which would also clear saved.main; main_window_proc does that itself
    // once the host has handled WM_DESTROY.
    if (catalogue.main_window && state.saved.main)
        SetWindowLongPtrW(catalogue.main_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.saved.main));
    interest = Interest{};
    undo_on_demand_subclassing();
    remove_keyboard_hooks();
    clear_shortcut_table();
    repair_status_bar_registry();
    delete_message_box_lock();
}

bool is_ours(WNDPROC proc) {
    const WNDPROC ours[] = {main_window_proc, viewport_proc, scene_tabs_proc, status_bar_proc, scenes_bar_proc,
                            container_proc};
    for (WNDPROC p : ours)
        if (p == proc) return true;
    return false;
}

// Full screen is tested first and wins when the window is also maximised, in line with
// on_main_size.
unsigned initial_window_state(HWND h) {
    if (is_full_screen()) return kFullScreen;
    if (IsZoomed(h)) return kMaximized;
    if (IsIconic(h)) return kMinimized;
    return kRestored;
}

}  // namespace

// The windows come from the catalogue as it stands now; one that is missing is skipped and its
// saved procedure stays null. For a window already subclassed, undo_on_demand_subclassing must
// come before another call.
void subclass(Subclass which) {
    const Catalogue& c = catalogue;
    SavedProcedures& s = state.saved;
    switch (which) {
        case Subclass::viewport:
            install(c.viewport, viewport_proc, &s.viewport);
            break;
        case Subclass::scene_tabs:
            install(c.scene_tabs, scene_tabs_proc, &s.scene_tabs);
            break;
        case Subclass::status_bar:
            install(c.status_bar, status_bar_proc, &s.status_bar);
            break;
        case Subclass::scenes_bar:
            install(c.scenes_bar, scenes_bar_proc, &s.scenes_bar);
            break;
        case Subclass::containers:
            for (int i = 0; i < 4; ++i) {
                HWND w = c.containers[i];
                if (!w) continue;
                install(w, container_proc, &s.containers[i]);
                // The starting point for container_proc, taken from the live window, so that the
                // first message reports a change only if there was one.
                state.container_filled[i] = has_visible_child(w);
                state.container_visible[i] = IsWindowVisible(w) == 1;
            }
            break;
    }
}

// Each window gets back the procedure it had; a window that is gone (a
// viewport the host destroyed) needs nothing.
void undo_on_demand_subclassing() {
    SavedProcedures& s = state.saved;
    put_back(&s.viewport);
    put_back(&s.scene_tabs);
    put_back(&s.status_bar);
    put_back(&s.scenes_bar);
    for (Subclassed& container : s.containers) put_back(&container);
}

void start_integration() {
    state = IntegrationState{};
    interest = Interest{};
    HWND main = catalogue.main_window;
    if (main) state.window_state = initial_window_state(main);
    // Attached as the frame is now: a frame without a Win32 menu bar (every
    // Qt host) has nothing to detach.
    state.menu_attached = main && GetMenu(main) != nullptr;
    clear_shortcut_table();
    reset_window_state();
    reset_secondary_windows();
    find_viewport();
    if (main) {
        state.saved.main = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(main, GWLP_WNDPROC));
        SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main_window_proc));
    }
    install_keyboard_hooks();
    create_observer_list();
    start_message_boxes();
}

}  // namespace kv::sketchup
