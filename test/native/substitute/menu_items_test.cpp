// Menu items read and changed through MENUITEMINFOW: the text rules of cch,
// the item states, items found by command id in submenus, and menus that
// would contain themselves.
#include "recorder.hpp"

namespace kvtest {
namespace {

class MenuItems : public SubstituteTest {
  protected:
    // File: "&Save\tCtrl+S" (201, checked), a separator, "&Sub" (a popup
    // holding "Deep", 301), "Gray" (202, grayed), "Off" (203, disabled).
    void SetUp() override {
        SubstituteTest::SetUp();
        bar_ = CreateMenu();
        file_ = CreatePopupMenu();
        sub_ = CreatePopupMenu();
        AppendMenuW(sub_, MF_STRING, 301, KV_TEXT("Deep"));
        AppendMenuW(file_, MF_STRING | MF_CHECKED, 201, KV_TEXT("&Save\tCtrl+S"));
        AppendMenuW(file_, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), KV_TEXT("&Sub"));
        AppendMenuW(file_, MF_STRING | MF_GRAYED, 202, KV_TEXT("Gray"));
        AppendMenuW(file_, MF_STRING | MF_DISABLED, 203, KV_TEXT("Off"));
        AppendMenuW(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file_), KV_TEXT("&File"));
    }

    void TearDown() override {
        DestroyMenu(bar_);
        SubstituteTest::TearDown();
    }

    static MENUITEMINFOW info(UINT mask) {
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = mask;
        return mi;
    }

    HMENU bar_ = nullptr;
    HMENU file_ = nullptr;
    HMENU sub_ = nullptr;
};

TEST_F(MenuItems, TextIsMeasuredWithoutABufferAndCutToTheBufferGiven) {
    MENUITEMINFOW mi = info(MIIM_TYPE);
    ASSERT_TRUE(GetMenuItemInfoW(file_, 0, TRUE, &mi));
    EXPECT_EQ(12u, mi.cch) << "the length, without the NUL";
    WCHAR text[64];
    mi.dwTypeData = text;
    mi.cch = 5;
    ASSERT_TRUE(GetMenuItemInfoW(file_, 0, TRUE, &mi));
    EXPECT_EQ(u"&Sav", u16(text));
    EXPECT_EQ(4u, mi.cch);
    mi.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(file_, 0, TRUE, &mi));
    EXPECT_EQ(u"&Save\tCtrl+S", u16(text));
    EXPECT_EQ(12u, mi.cch);
    // A cch of 0 asks for the length, even with a buffer.
    text[0] = 'Z';
    mi.cch = 0;
    ASSERT_TRUE(GetMenuItemInfoW(file_, 0, TRUE, &mi));
    EXPECT_EQ(12u, mi.cch);
    EXPECT_EQ('Z', text[0]);
    // A separator has no text and leaves the buffer alone.
    mi.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(file_, 1, TRUE, &mi));
    EXPECT_EQ(0u, mi.cch);
    EXPECT_EQ(static_cast<UINT>(MFT_SEPARATOR), mi.fType);
    EXPECT_EQ('Z', text[0]);
    // By command id the submenus are searched too.
    mi.dwTypeData = text;
    mi.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(bar_, 301, FALSE, &mi));
    EXPECT_EQ(u"Deep", u16(text));
    SetLastError(0);
    EXPECT_FALSE(GetMenuItemInfoW(bar_, 999, FALSE, &mi));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND), GetLastError());
    EXPECT_FALSE(GetMenuItemInfoW(file_, 10, TRUE, &mi));
    mi.cbSize = 44;
    EXPECT_FALSE(GetMenuItemInfoW(file_, 0, TRUE, &mi));
}

TEST_F(MenuItems, StatesSayCheckedGrayedAndDisabled) {
    const UINT expected[] = {MFS_CHECKED, MFS_GRAYED, 0, MF_GRAYED, MF_DISABLED};
    for (UINT pos = 0; pos < 5; ++pos) {
        MENUITEMINFOW mi = info(MIIM_STATE);
        ASSERT_TRUE(GetMenuItemInfoW(file_, pos, TRUE, &mi));
        EXPECT_EQ(expected[pos], mi.fState) << "position " << pos;
    }
    MENUITEMINFOW set = info(MIIM_STATE);
    set.fState = MFS_CHECKED | MFS_GRAYED;
    ASSERT_TRUE(SetMenuItemInfoW(bar_, 301, FALSE, &set));
    MENUITEMINFOW mi = info(MIIM_STATE);
    ASSERT_TRUE(GetMenuItemInfoW(sub_, 0, TRUE, &mi));
    EXPECT_EQ(static_cast<UINT>(MFS_CHECKED | MFS_GRAYED), mi.fState);
}

TEST_F(MenuItems, SettingTextMakesAStringItemAndKeepsASubmenu) {
    MENUITEMINFOW set = info(MIIM_TYPE);
    set.fType = MFT_STRING;
    set.dwTypeData = const_cast<WCHAR*>(KV_TEXT("Now text"));
    set.cch = 3;  // not read: the text runs to its NUL
    ASSERT_TRUE(SetMenuItemInfoW(file_, 1, TRUE, &set));
    set.dwTypeData = const_cast<WCHAR*>(KV_TEXT("Sub2"));
    ASSERT_TRUE(SetMenuItemInfoW(file_, 2, TRUE, &set));

    WCHAR text[64];
    MENUITEMINFOW mi = info(MIIM_TYPE);
    mi.dwTypeData = text;
    mi.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(file_, 1, TRUE, &mi));
    EXPECT_EQ(u"Now text", u16(text));
    EXPECT_EQ(static_cast<UINT>(MFT_STRING), mi.fType);
    EXPECT_EQ(sub_, GetSubMenu(file_, 2));
    mi.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(file_, 2, TRUE, &mi));
    EXPECT_EQ(u"Sub2", u16(text));
}

TEST_F(MenuItems, AMenuCannotBecomePartOfItself) {
    EXPECT_FALSE(AppendMenuW(file_, MF_POPUP, reinterpret_cast<UINT_PTR>(file_), KV_TEXT("Self")));
    EXPECT_FALSE(AppendMenuW(sub_, MF_POPUP, reinterpret_cast<UINT_PTR>(bar_), KV_TEXT("Round")));
    MENUITEMINFOW set = info(MIIM_SUBMENU);
    set.hSubMenu = file_;
    EXPECT_FALSE(SetMenuItemInfoW(sub_, 0, TRUE, &set));
    EXPECT_EQ(nullptr, GetSubMenu(sub_, 0));
    // Wine refuses the popup but keeps an empty item it added for it.
    if (!running_on_wine()) {
        EXPECT_EQ(1, GetMenuItemCount(sub_));
    }
}

}  // namespace
}  // namespace kvtest
