// Menus and menu bars.
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
int GetMenuItemCount(HMENU menu);
HMENU GetSubMenu(HMENU menu, int pos);
UINT GetMenuItemID(HMENU menu, int pos);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);

// Items read and changed through MENUITEMINFOW (cbSize 80, else
// ERROR_INVALID_PARAMETER). An item is found by position, or by command id
// anywhere in the menu and its submenus (ERROR_MENU_ITEM_NOT_FOUND). Text is
// read as Win32 reads it: with no buffer or a cch of 0 only its length is
// given (in cch); otherwise up to cch - 1 units and a NUL are copied and cch
// is the number copied. A separator has no text (cch 0, the buffer is left
// alone). Text is set from the NUL-terminated dwTypeData; cch is not read. A
// submenu that would make a menu contain itself is refused.
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
// Ends the menu loop that runs in this thread, as if the user left the menu
// without choosing; TRUE also when none runs.
BOOL EndMenu(void);

}  // extern "C"
