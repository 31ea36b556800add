// Menus and the menu bar of a window.
#include "state.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Menus live in the shared handle table, and an item refers to its submenu by handle, so each step
// down the tree is a fresh lookup that may find nothing. The exported functions take the state
// lock, resolve the handle and then work on the item list in place. Appending or changing an item
// first checks that no menu would end up inside itself, which the recursive searches and the tree
// destruction build on. SetMenu is the one that goes beyond the menu data: it gives up the lock
// before it has the window's frame recalculated.
HMENU new_menu(bool popup) {
    Lock lk(st().m);
    auto m = std::make_shared<Menu>();
    m->popup = popup;
    // Taken before the move below empties m, because the handle still has to be written into the
    // object that the table now holds.
    Menu* raw = m.get();
    raw->h = as_handle<HMENU>(st().handles.add(HandleKind::Menu, std::move(m)));
    if (!raw->h) set_error(ERROR_NOT_ENOUGH_MEMORY);
    return raw->h;
}

// Sets the error itself, so callers just return their failure value. The pointer is for use under
// the caller's lock, since DestroyMenu can remove the menu afterwards.
Menu* menu_or_error(HMENU h) {  // lock held
    Menu* m = find_menu(h);
    if (!m) set_error(ERROR_INVALID_MENU_HANDLE);
    return m;
}

// Whether `inner` is `outer` or one of the submenus below it (lock held).
// Menus never contain themselves, so the search ends; the depth bound is a
// second guard.
bool contains(HMENU outer, HMENU inner, int depth = 0) {
    // Equality comes first, so a menu counts as containing itself and appending it to itself is
    // refused.
    if (outer == inner) return true;
    Menu* m = find_menu(outer);
    // A submenu can be destroyed while an item still holds its handle; such a handle counts as an
    // empty menu here.
    if (!m || depth > 64) return false;
    for (const MenuItem& item : m->items)
        if (item.submenu && contains(item.submenu, inner, depth + 1)) return true;
    return false;
}

// An item by position, or by command id anywhere in the menu and its
// submenus, in the order of the items (lock held).
MenuItem* find_item(Menu& m, UINT item, bool by_position, int depth = 0) {
    // A position counts in this menu alone. The index is unsigned, so a caller's -1 becomes a huge
    // number and is out of range.
    if (by_position) return item < m.items.size() ? &m.items[item] : nullptr;
    if (depth > 64) return nullptr;
    for (MenuItem& it : m.items) {
        // Separators and items that open a submenu never match by id, even if an id was stored in
        // them; they can be reached by position only.
        if (!it.submenu && !(it.type & MFT_SEPARATOR) && it.id == item) return &it;
        // The search goes into a submenu before it looks at the next item. With the items 10, a
        // submenu holding 20, and then 20, a search for 20 finds the one in the submenu.
        if (Menu* sub = it.submenu ? find_menu(it.submenu) : nullptr)
            if (MenuItem* found = find_item(*sub, item, false, depth + 1)) return found;
    }
    return nullptr;
}

// The checks run in the order structure, menu, item, and the first that fails decides the error
// code. The result points into the menu's item vector, so it holds only until that vector changes
// or the lock is released.
MenuItem* item_or_error(HMENU menu, UINT item, BOOL by_position, const void* info, UINT size) {  // lock held
    if (!info || size != sizeof(MENUITEMINFOW)) {
        set_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Menu* m = menu_or_error(menu);
    if (!m) return nullptr;
    MenuItem* it = find_item(*m, item, by_position != FALSE);
    if (!it) set_error(ERROR_MENU_ITEM_NOT_FOUND);
    return it;
}

// Text is the type with no bit of its own (MFT_STRING is 0), so it is recognised by the absence of
// the other kinds. An item with a submenu has text too.
bool has_text(const MenuItem& it) { return !(it.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)); }

}  // namespace

namespace kv::sub {

void destroy_menu_tree(HMENU h) {
    // The handle goes first, so that a menu listed twice is destroyed once;
    // nothing here allocates.
    auto m = st().handles.shared<Menu>(hv(h), HandleKind::Menu);
    // This also ends the recursion for a menu already removed higher up or listed a second time.
    if (!m) return;
    // The shared pointer m keeps the item list alive for the loop below after the table has
    // dropped its entry.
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
        // Checked here because destroy_menu_tree passes silently over an unknown handle and so
        // could not report the error.
        if (!menu_or_error(menu)) return FALSE;
        destroy_menu_tree(menu);
        return TRUE;
    });
}

extern "C" BOOL IsMenu(HMENU menu) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        // Being no menu is a valid answer here, so this uses the lookup that does not set
        // ERROR_INVALID_MENU_HANDLE.
        return find_menu(menu) ? TRUE : FALSE;
    });
}

extern "C" BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Menu* m = menu_or_error(menu);
        if (!m) return FALSE;
        MenuItem item;
        // With MF_POPUP the idNewItem argument is a submenu handle rather than a command id, and
        // the item's id keeps its initial value.
        if (flags & MF_POPUP) {
            HMENU sub = as_handle<HMENU>(idNewItem);
            // The test runs from the new submenu down to this menu. If A already holds B,
            // appending A to B finds B below A and is refused, as it would close a loop.
            if (!find_menu(sub) || contains(sub, menu)) {
                set_error(ERROR_INVALID_MENU_HANDLE);
                return FALSE;
            }
            item.submenu = sub;
        } else {
            item.id = static_cast<UINT>(idNewItem);
        }
        // The MF_ flags share their bit values with the MFT_ and MFS_ ones, so masking splits one
        // argument into type and state. MF_POPUP | MF_CHECKED | MF_GRAYED is 0x19: no type bit
        // remains, and the state becomes 0x9.
        item.type = flags & (MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_SEPARATOR |
                             MFT_RIGHTJUSTIFY);
        item.state = flags & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
        if (flags & MF_SEPARATOR) item.state |= MFS_GRAYED;  // a separator cannot be chosen
        // For these two kinds newItem is a handle or an application value, so it is kept as a
        // number and never read as a string.
        if (flags & (MF_BITMAP | MF_OWNERDRAW))
            item.type_value = reinterpret_cast<ULONG_PTR>(newItem);
        else if (!(flags & MF_SEPARATOR) && newItem)
            item.text = newItem;
        // Growing the vector can move its items, which is why item pointers from find_item must
        // not be kept across calls.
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
        // A position out of range gives null without setting an error, the same answer as for an
        // item that has no submenu.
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
        // An item with a submenu has no command id, so it gets the same value as a failure. A
        // separator answers 0 whatever id it stores.
        if (it.submenu) return 0xFFFFFFFFu;
        return (it.type & MFT_SEPARATOR) ? 0 : it.id;
    });
}

extern "C" HMENU GetMenu(HWND hwnd) {
    return entry(nullptr, [&]() -> HMENU {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        // For a child window the menu argument of CreateWindowExW is a control id, so there is no
        // menu to give.
        if (!w || w->is_child()) return nullptr;
        return w->menu;
    });
}

extern "C" BOOL SetMenu(HWND hwnd, HMENU menu) {
    return entry(FALSE, [&]() -> BOOL {
        {
            // The inner block ends the lock before set_window_pos: a frame change sends
            // WM_NCCALCSIZE to the window procedure, which may call back into these functions.
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return FALSE;
            if (w->is_child()) {
                set_error(ERROR_CHILD_WINDOW_MENU);
                return FALSE;
            }
            // A null menu is valid and takes the menu bar away. A bad handle leaves the old menu
            // in place.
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
        // Nothing is drawn; the call only tells whether the handle is a window.
        return w ? TRUE : FALSE;
    });
}

extern "C" BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        MenuItem* it = item_or_error(menu, item, byPosition, info, info ? info->cbSize : 0);
        if (!it) return FALSE;
        const UINT mask = info->fMask;
        if (mask & MIIM_STATE) info->fState = it->state;
        if (mask & MIIM_ID) info->wID = it->id;
        if (mask & MIIM_SUBMENU) info->hSubMenu = it->submenu;
        // Check mark bitmaps are not stored with an item, so both are answered as null.
        if (mask & MIIM_CHECKMARKS) info->hbmpChecked = info->hbmpUnchecked = nullptr;
        if (mask & MIIM_DATA) info->dwItemData = it->data;
        if (mask & MIIM_BITMAP) info->hbmpItem = nullptr;
        if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it->type;
        if (mask & (MIIM_TYPE | MIIM_STRING)) {
            if (!has_text(*it)) {
                // MIIM_TYPE gives a bitmap's handle (or owner-draw value) in
                // dwTypeData, and nothing for a separator.
                if (mask & MIIM_TYPE) info->dwTypeData = reinterpret_cast<LPWSTR>(it->type_value);
                info->cch = 0;
            } else if (!info->dwTypeData || info->cch == 0) {
                info->cch = static_cast<UINT>(it->text.size());  // the length alone
            } else {
                // A cch of 0 was handled above, so the subtraction cannot wrap. For the text
                // "Open" and a cch of 3, n is 2: "Op" and a NUL are written and cch becomes 2.
                const size_t n = std::min<size_t>(it->text.size(), info->cch - 1);
                std::copy(it->text.begin(), it->text.begin() + static_cast<std::ptrdiff_t>(n), info->dwTypeData);
                info->dwTypeData[n] = 0;
                info->cch = static_cast<UINT>(n);
            }
        }
        return TRUE;
    });
}

extern "C" BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        MenuItem* it = item_or_error(menu, item, byPosition, info, info ? info->cbSize : 0);
        if (!it) return FALSE;
        const UINT mask = info->fMask;
        // Everything that can fail or allocate comes first, so a failed call changes nothing.
        if ((mask & MIIM_SUBMENU) && info->hSubMenu &&
            (!find_menu(info->hSubMenu) || contains(info->hSubMenu, menu))) {
            // Null skips this check, since it detaches the submenu. The test is that of
            // AppendMenuW, but the error code differs.
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The changes go into a copy because assigning text can throw. The item itself is touched
        // only by the final move.
        MenuItem changed = *it;
        // The new type is set first, because the MIIM_TYPE step below reads it to decide whether
        // dwTypeData is text or a value.
        if (mask & (MIIM_TYPE | MIIM_FTYPE)) changed.type = info->fType;
        if (mask & MIIM_TYPE) {
            // MIIM_TYPE replaces the whole content, so an item that turns from text into a bitmap
            // keeps no old text, and the reverse keeps no old value.
            changed.text.clear();
            changed.type_value = 0;
            if (changed.type & (MFT_BITMAP | MFT_OWNERDRAW))
                changed.type_value = reinterpret_cast<ULONG_PTR>(info->dwTypeData);
            else if (!(changed.type & MFT_SEPARATOR) && info->dwTypeData)
                changed.text = info->dwTypeData;
        }
        if (mask & MIIM_STRING) changed.text = info->dwTypeData ? std::u16string(info->dwTypeData) : std::u16string();
        // The state is replaced, not merged: a check mark not repeated in fState is cleared.
        if (mask & MIIM_STATE) changed.state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
        if (mask & MIIM_ID) changed.id = info->wID;
        // The former submenu is only unlinked and stays a live menu, which its holder can still
        // use or destroy.
        if (mask & MIIM_SUBMENU) changed.submenu = info->hSubMenu;
        if (mask & MIIM_DATA) changed.data = info->dwItemData;
        *it = std::move(changed);
        return TRUE;
    });
}
