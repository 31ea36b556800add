#include "host/menu_paths.hpp"

#include "platform/win32.hpp"

namespace kv::sketchup {

namespace {

HMENU handle(std::uint64_t h) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(h)); }

struct Win32Menus {
    bool is_menu(std::uint64_t h) const { return IsMenu(handle(h)) == 1; }
    int count(std::uint64_t h) const { return GetMenuItemCount(handle(h)); }

    // The item's text through GetMenuItemInfoW (MIIM_TYPE, a buffer of 256
    // characters), then its command id or submenu.
    MenuItemRead item(std::uint64_t h, int pos) const {
        MenuItemRead out;
        WCHAR text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE;
        info.dwTypeData = text;
        info.cch = 256;
        if (GetMenuItemInfoW(handle(h), static_cast<UINT>(pos), TRUE, &info) == 0) return out;
        out.ok = true;
        const UINT n = info.cch < 256 ? info.cch : 255;
        out.text.assign(text, text + n);
        out.id = GetMenuItemID(handle(h), pos);
        out.submenu = reinterpret_cast<std::uintptr_t>(GetSubMenu(handle(h), pos));
        return out;
    }
};

}  // namespace

void walk_menu(std::uint64_t menu, const std::u16string& prefix, MenuPathMap& paths) {
    std::vector<std::uint64_t> open;
    walk_menu(Win32Menus{}, menu, prefix, paths, open);
}

}  // namespace kv::sketchup
