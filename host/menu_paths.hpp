// The menu path map: every item of a menu tree named by its path, the item
// texts from the top menu down joined with "/". An item's text in a path is
// its menu string up to the first TAB (no accelerator text), with every "&"
// removed. The shortcut table (host/shortcuts.cpp) and KAVRO::Menu.get_commands
// share the walk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kv::sketchup {

// What a path names: a command id, or the handle of a submenu.
struct MenuTarget {
    std::uint64_t value = 0;
    bool submenu = false;
};

// Ordered by path, code unit by code unit.
using MenuPathMap = std::map<std::u16string, MenuTarget>;

// An item as the walk reads it: ok is false when it could not be read.
struct MenuItemRead {
    bool ok = false;
    std::u16string text;  // the menu string, "&" and accelerator text included
    std::uint32_t id = 0xFFFFFFFFu;
    std::uint64_t submenu = 0;
};

// The text of an item in a path: up to the first TAB, without "&".
inline std::u16string path_text(const std::u16string& menu_text) {
    std::u16string out;
    for (char16_t c : menu_text) {
        if (c == u'\t') break;
        if (c != u'&') out.push_back(c);
    }
    return out;
}

// Adds the items of a menu and of its submenus to the map, each path
// beginning with the prefix and "/" when a prefix is given; a path met again
// takes the later value. Items that cannot be read or have no text
// (separators) are left out. A submenu already open on the way down is not
// entered again, so a menu that contains itself cannot make the walk endless.
//
// `menus` reads the menus: is_menu(h), count(h) and item(h, position).
template <class Menus>
void walk_menu(const Menus& menus, std::uint64_t menu, const std::u16string& prefix, MenuPathMap& paths,
               std::vector<std::uint64_t>& open) {
    if (!menus.is_menu(menu) || std::find(open.begin(), open.end(), menu) != open.end()) return;
    open.push_back(menu);
    const int count = menus.count(menu);
    for (int pos = 0; pos < count; ++pos) {
        const MenuItemRead item = menus.item(menu, pos);
        if (!item.ok || item.text.empty()) continue;
        const std::u16string path = prefix.empty() ? path_text(item.text) : prefix + u'/' + path_text(item.text);
        if (item.id != 0xFFFFFFFFu) {
            paths[path] = MenuTarget{item.id, false};
        } else if (item.submenu && menus.is_menu(item.submenu)) {
            paths[path] = MenuTarget{item.submenu, true};
            walk_menu(menus, item.submenu, path, paths, open);
        }
    }
    open.pop_back();
}

// The walk over a Win32 menu.
void walk_menu(std::uint64_t menu, const std::u16string& prefix, MenuPathMap& paths);

}  // namespace kv::sketchup
