// The modal loops a user drives: moving or sizing a window with the mouse,
// and choosing from the menu bar. DefWindowProcW runs them for WM_SYSCOMMAND
// (SC_MOVE, SC_SIZE, SC_KEYMENU, SC_MOUSEMENU); what the user does in them is
// prepared beforehand by kvsub_drag_window and kvsub_menu_loop. A loop that
// nothing prepared ends at once, as when the user lets go straight away.
#include "window_internal.hpp"

#include <algorithm>
#include <optional>

using namespace kv::sub;

namespace {

// What the user does in the next loop of a window; taken by that loop.
// Guarded by the state's mutex.
struct Drag {
    HWND hwnd;
    std::vector<RECT> path;  // window rectangles, screen coordinates
};
struct MenuPick {
    HWND hwnd;
    UINT command;  // 0: the user leaves the menu without choosing
};
std::optional<Drag> g_drag;
std::optional<MenuPick> g_pick;
bool g_drag_taken = false;
bool g_pick_taken = false;

// The menu loops running, innermost last, and whether EndMenu ended each.
// Guarded by the state's mutex.
struct RunningMenu {
    DWORD tid;
    bool ended;
};
std::vector<RunningMenu> g_menus;

// Keeps a sizing rectangle within the tracking sizes by moving the edges
// being dragged.
void keep_tracking_size(RECT* r, UINT edge, const MINMAXINFO& mmi) {
    const LONG w = std::max(mmi.ptMinTrackSize.x, std::min(width(*r), mmi.ptMaxTrackSize.x));
    const LONG h = std::max(mmi.ptMinTrackSize.y, std::min(height(*r), mmi.ptMaxTrackSize.y));
    const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    if (left)
        r->left = r->right - w;
    else
        r->right = r->left + w;
    if (top)
        r->top = r->bottom - h;
    else
        r->bottom = r->top + h;
}

// A popup opened on the way to an item: the menu it is in, its position
// there and the popup itself.
struct Opened {
    HMENU menu;
    int pos;
    HMENU popup;
};

// Finds a command item in a menu tree (lock held): the popups to open on the
// way and the menu that holds the item.
bool find_item(HMENU m, UINT id, std::vector<Opened>* path, HMENU* owner, int depth = 0) {
    Menu* menu = find_menu(m);
    if (!menu || depth > 32) return false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (!item.submenu && !(item.type & MFT_SEPARATOR) && item.id == id) {
            *owner = m;
            return true;
        }
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const HMENU sub = menu->items[i].submenu;
        if (!sub) continue;
        path->push_back(Opened{m, static_cast<int>(i), sub});
        if (find_item(sub, id, path, owner, depth + 1)) return true;
        path->pop_back();
    }
    return false;
}

bool holds_capture(HWND h) {
    Lock lk(st().m);
    return current_thread().input.capture == h;
}

}  // namespace

namespace kv::sub {

// The move and size loop. It holds the mouse capture; for each step of the
// user's path the window hears WM_MOVING or WM_SIZING with the proposed
// rectangle, which it may edit, and is put where the rectangle then says.
void size_move_loop(HWND h, WPARAM command) {
    const bool sizing = (command & 0xFFF0) == SC_SIZE;
    const auto edge = static_cast<UINT>(command & 0x0F);
    std::vector<RECT> path;
    {
        Lock lk(st().m);
        if (g_drag && g_drag->hwnd == h) {
            path = std::move(g_drag->path);
            g_drag.reset();
            g_drag_taken = true;
        }
    }
    if (sizing && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) path.clear();  // sizing from the keyboard
    MINMAXINFO mmi;
    default_minmax(h, &mmi);
    send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!alive(h)) return;
    set_capture(h);
    send(h, WM_ENTERSIZEMOVE, 0, 0);
    for (RECT r : path) {
        if (!alive(h)) return;
        if (sizing) keep_tracking_size(&r, edge, mmi);
        send(h, sizing ? WM_SIZING : WM_MOVING, sizing ? edge : 0, reinterpret_cast<LPARAM>(&r));
        POINT origin;
        {
            Lock lk(st().m);
            Window* w = find_window(h);
            if (!w) return;
            origin = parent_client_origin_on_screen(*w);
        }
        set_window_pos(h, nullptr, r.left - origin.x, r.top - origin.y, width(r), height(r),
                       sizing ? 0u : static_cast<UINT>(SWP_NOSIZE), false);
    }
    if (holds_capture(h)) set_capture(nullptr);
    if (alive(h)) send(h, WM_EXITSIZEMOVE, 0, 0);
}

// The menu bar loop. The user opens the popups that lead to the command
// (each one hears WM_INITMENUPOPUP first) and picks it; the loop ends and
// WM_COMMAND is posted, unless the item is grayed when it is picked.
void menu_loop(HWND h, WPARAM command) {
    HMENU bar;
    UINT chosen = 0;
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return;
        bar = !w->is_child() && find_menu(w->menu) ? w->menu : nullptr;
        if (g_pick && g_pick->hwnd == h) {
            chosen = g_pick->command;
            g_pick.reset();
            g_pick_taken = true;
        }
    }
    if (!bar) return;  // the window menu of a window without a menu bar is not modelled
    const WORD how = (command & 0xFFF0) == SC_MOUSEMENU ? MF_MOUSESELECT : 0;
    {
        Lock lk(st().m);
        g_menus.push_back(RunningMenu{current_identity().tid, false});
    }
    struct Done {  // the loop is over, however it ends
        ~Done() {
            Lock lk(st().m);
            g_menus.pop_back();
        }
    } done;
    // EndMenu, called by the window while the menu opens, closes it with
    // nothing chosen.
    auto ended = [] {
        Lock lk(st().m);
        return g_menus.back().ended;
    };
    send(h, WM_ENTERMENULOOP, FALSE, 0);
    set_capture(h);
    send(h, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    std::vector<Opened> path;
    HMENU owner = nullptr;
    bool found = false;
    if (chosen && !ended()) {
        Lock lk(st().m);
        found = find_item(bar, chosen, &path, &owner);
    }
    size_t opened = 0;
    for (const Opened& o : path) {
        if (ended()) break;
        send(h, WM_MENUSELECT, MAKEWPARAM(o.pos, MF_POPUP | MF_HILITE | how),
             reinterpret_cast<LPARAM>(o.menu));
        send(h, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(o.popup), MAKELPARAM(o.pos, FALSE));
        ++opened;
    }
    path.resize(opened);
    if (ended()) found = false;
    // The item as its popup was prepared: the owner may have grayed it.
    bool enabled = false;
    UINT state = 0;
    if (found) {
        Lock lk(st().m);
        found = false;
        if (Menu* m = find_menu(owner))
            for (const MenuItem& item : m->items)
                if (!item.submenu && item.id == chosen) {
                    found = true;
                    state = item.state;
                    enabled = !(state & MFS_GRAYED);
                    break;
                }
    }
    if (found) {
        const WORD flags = MF_HILITE | how | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
        send(h, WM_MENUSELECT, MAKEWPARAM(chosen, flags), reinterpret_cast<LPARAM>(owner));
    }
    if (holds_capture(h)) set_capture(nullptr);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        send(h, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(it->popup), 0);
    send(h, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    send(h, WM_EXITMENULOOP, FALSE, 0);
    if (enabled && alive(h)) PostMessageW(h, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

}  // namespace kv::sub

extern "C" BOOL kvsub_drag_window(HWND hwnd, const RECT* path, UINT count, UINT edge) {
    return entry(FALSE, [&]() -> BOOL {
        if (edge > WMSZ_BOTTOMRIGHT || (count && !path)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<RECT> steps(path, path + count);
        LPARAM at;
        {
            Lock lk(st().m);
            if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
            g_drag = Drag{hwnd, std::move(steps)};
            g_drag_taken = false;
            at = MAKELPARAM(st().cursor.x, st().cursor.y);
        }
        // The user presses on the caption (moving) or on an edge of the frame
        // (sizing); the default procedure makes that a system command.
        send(hwnd, WM_SYSCOMMAND, edge ? SC_SIZE | edge : SC_MOVE | HTCAPTION, at);
        Lock lk(st().m);
        g_drag.reset();
        if (!g_drag_taken) set_error(ERROR_SUCCESS);
        return g_drag_taken ? TRUE : FALSE;
    });
}

extern "C" BOOL kvsub_menu_loop(HWND hwnd, UINT command) {
    return entry(FALSE, [&]() -> BOOL {
        LPARAM at;
        {
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return FALSE;
            const HMENU bar = w->is_child() ? nullptr : w->menu;
            if (!find_menu(bar)) {
                set_error(ERROR_INVALID_MENU_HANDLE);
                return FALSE;
            }
            std::vector<Opened> path;
            HMENU owner;
            if (command && !find_item(bar, command, &path, &owner)) {
                set_error(ERROR_MENU_ITEM_NOT_FOUND);
                return FALSE;
            }
            g_pick = MenuPick{hwnd, command};
            g_pick_taken = false;
            // The user clicks the menu bar.
            const POINT o = client_origin_on_screen(*w);
            at = MAKELPARAM(o.x + 8, o.y - metric(SM_CYMENU) / 2);
        }
        send(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, at);
        Lock lk(st().m);
        g_pick.reset();
        if (!g_pick_taken) set_error(ERROR_SUCCESS);
        return g_pick_taken ? TRUE : FALSE;
    });
}

extern "C" BOOL EndMenu(void) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        const DWORD tid = current_identity().tid;
        for (auto it = g_menus.rbegin(); it != g_menus.rend(); ++it)
            if (it->tid == tid) {
                it->ended = true;
                break;
            }
        return TRUE;
    });
}
