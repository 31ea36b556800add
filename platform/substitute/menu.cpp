// Menus and the menu bar of a window.
#include "state.hpp"

using namespace kv::sub;

namespace {

HMENU new_menu(bool popup) {
    Lock lk(st().m);
    auto m = std::make_shared<Menu>();
    m->popup = popup;
    Menu* raw = m.get();
    raw->h = as_handle<HMENU>(st().handles.add(HandleKind::Menu, std::move(m)));
    if (!raw->h) set_error(ERROR_NOT_ENOUGH_MEMORY);
    return raw->h;
}

Menu* menu_or_error(HMENU h) {  // lock held
    Menu* m = find_menu(h);
    if (!m) set_error(ERROR_INVALID_MENU_HANDLE);
    return m;
}

}  // namespace

namespace kv::sub {

void destroy_menu_tree(HMENU h) {
    // The handle goes first, so that a menu listed twice is destroyed once;
    // nothing here allocates.
    auto m = st().handles.shared<Menu>(hv(h), HandleKind::Menu);
    if (!m) return;
    st().handles.remove(hv(h));
    for (auto& it : m->items)
        if (it.submenu) destroy_menu_tree(it.submenu);
}

}  // namespace kv::sub

extern "C" HMENU CreateMenu(void) {
    return entry(nullptr, [&]() -> HMENU { return new_menu(false); });
}
extern "C" HMENU CreatePopupMenu(void) {
    return entry(nullptr, [&]() -> HMENU { return new_menu(true); });
}

extern "C" BOOL DestroyMenu(HMENU menu) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        if (!menu_or_error(menu)) return FALSE;
        destroy_menu_tree(menu);
        return TRUE;
    });
}

extern "C" BOOL IsMenu(HMENU menu) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        return find_menu(menu) ? TRUE : FALSE;
    });
}

extern "C" BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Menu* m = menu_or_error(menu);
        if (!m) return FALSE;
        MenuItem item;
        if (flags & MF_POPUP) {
            HMENU sub = as_handle<HMENU>(idNewItem);
            if (!find_menu(sub) || sub == menu) {
                set_error(ERROR_INVALID_MENU_HANDLE);
                return FALSE;
            }
            item.submenu = sub;
        } else {
            item.id = static_cast<UINT>(idNewItem);
        }
        item.type = flags & (MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_SEPARATOR |
                             MFT_RIGHTJUSTIFY);
        item.state = flags & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
        if (flags & (MF_BITMAP | MF_OWNERDRAW))
            item.type_value = reinterpret_cast<ULONG_PTR>(newItem);
        else if (!(flags & MF_SEPARATOR) && newItem)
            item.text = newItem;
        m->items.push_back(std::move(item));
        return TRUE;
    });
}

extern "C" int GetMenuItemCount(HMENU menu) {
    return entry(-1, [&]() -> int {
        Lock lk(st().m);
        Menu* m = menu_or_error(menu);
        return m ? static_cast<int>(m->items.size()) : -1;
    });
}

extern "C" HMENU GetSubMenu(HMENU menu, int pos) {
    return entry(nullptr, [&]() -> HMENU {
        Lock lk(st().m);
        Menu* m = menu_or_error(menu);
        if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return nullptr;
        return m->items[static_cast<size_t>(pos)].submenu;
    });
}

extern "C" UINT GetMenuItemID(HMENU menu, int pos) {
    return entry(0xFFFFFFFFu, [&]() -> UINT {
        Lock lk(st().m);
        Menu* m = menu_or_error(menu);
        if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return 0xFFFFFFFFu;
        const MenuItem& it = m->items[static_cast<size_t>(pos)];
        if (it.submenu) return 0xFFFFFFFFu;
        return (it.type & MFT_SEPARATOR) ? 0 : it.id;
    });
}

extern "C" HMENU GetMenu(HWND hwnd) {
    return entry(nullptr, [&]() -> HMENU {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w || w->is_child()) return nullptr;
        return w->menu;
    });
}

extern "C" BOOL SetMenu(HWND hwnd, HMENU menu) {
    return entry(FALSE, [&]() -> BOOL {
        {
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return FALSE;
            if (w->is_child()) {
                set_error(ERROR_CHILD_WINDOW_MENU);
                return FALSE;
            }
            if (menu && !menu_or_error(menu)) return FALSE;
            // The previous menu is only unlinked, never destroyed.
            w->menu = menu;
        }
        // The menu bar is part of the frame: the client area gives or takes its height.
        set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, false);
        return TRUE;
    });
}

extern "C" BOOL DrawMenuBar(HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        return w ? TRUE : FALSE;
    });
}
