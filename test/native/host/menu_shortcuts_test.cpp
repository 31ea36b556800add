// The menu walk that names items by their paths, and the key text of the
// host's shortcuts read into key combinations.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/menu_paths.hpp"
#include "host/shortcuts.hpp"

namespace {

using kv::sketchup::KeyCombination;
using kv::sketchup::MenuItemRead;
using kv::sketchup::MenuPathMap;
using kv::sketchup::MenuTarget;

// Menus as the walk reads them: handle -> items. An item with id
// 0xFFFFFFFF and a submenu opens that submenu.
struct FakeMenus {
    std::map<std::uint64_t, std::vector<MenuItemRead>> menus;
    // Ask this before count or item: both look the handle up with at(), which throws for a handle
    // that has no menu here.
    bool is_menu(std::uint64_t h) const { return menus.count(h) != 0; }
    int count(std::uint64_t h) const { return static_cast<int>(menus.at(h).size()); }
    MenuItemRead item(std::uint64_t h, int pos) const { return menus.at(h)[static_cast<size_t>(pos)]; }
};

MenuItemRead command(const char16_t* text, std::uint32_t id) { return MenuItemRead{true, text, id, 0}; }
MenuItemRead popup(const char16_t* text, std::uint64_t menu) { return MenuItemRead{true, text, 0xFFFFFFFFu, menu}; }

// Pairs compare with ==, so one EXPECT_EQ can check a whole walk: a missing or an extra path fails
// it just as a wrong target does.
std::map<std::u16string, std::pair<std::uint64_t, bool>> plain(const MenuPathMap& paths) {
    std::map<std::u16string, std::pair<std::uint64_t, bool>> out;
    for (const auto& p : paths) out[p.first] = {p.second.value, p.second.submenu};
    return out;
}

// Each call begins with an empty map and an empty open list, so nothing carries over from one walk
// to the next.
MenuPathMap walk(const FakeMenus& menus, std::uint64_t top, const std::u16string& prefix) {
    MenuPathMap paths;
    std::vector<std::uint64_t> open;
    kv::sketchup::walk_menu(menus, top, prefix, paths, open);
    return paths;
}

TEST(MenuWalk, NamesCommandsAndSubmenusByTheirPaths) {
    FakeMenus m;
    m.menus[1] = {popup(u"&File", 2), popup(u"&Edit", 3)};
    // The item with empty text and the one whose first field is false must leave no path. Both
    // Save items come to "File/Save", because the "&" and everything from the tab on are dropped,
    // and 202 replaces 201.
    m.menus[2] = {command(u"&Save\tCtrl+S", 201), MenuItemRead{true, u"", 0, 0}, MenuItemRead{false, u"Broken", 9, 0},
                  popup(u"E&xport", 4), command(u"Save", 202)};
    // Both ampersands of "&&Undo" go, leaving "Undo". Handle 99 has no menu, so "Edit/Gone" must
    // not appear at all.
    m.menus[3] = {command(u"&&Undo", 301), popup(u"Gone", 99)};
    m.menus[4] = {command(u"PNG...\tCtrl+E", 401)};
    using P = std::pair<std::uint64_t, bool>;
    EXPECT_EQ((std::map<std::u16string, P>{{u"File", {2, true}},
                                           {u"File/Save", {202, false}},  // the later item with the same path
                                           {u"File/Export", {4, true}},
                                           {u"File/Export/PNG...", {401, false}},
                                           {u"Edit", {3, true}},
                                           {u"Edit/Undo", {301, false}}}),
              plain(walk(m, 1, u"")));
    // A prefix is joined with a slash, while the empty one above adds no leading slash. A missing
    // path would read as {0, false} here and fail.
    EXPECT_EQ(P(401, false), plain(walk(m, 1, u"Menu"))[u"Menu/File/Export/PNG..."]);
    EXPECT_TRUE(walk(m, 42, u"").empty());
}

TEST(MenuWalk, AMenuThatContainsItselfEndsTheWalk) {
    FakeMenus m;
    m.menus[1] = {popup(u"A", 2), command(u"Z", 9)};
    m.menus[2] = {popup(u"B", 1), popup(u"Self", 2)};
    using P = std::pair<std::uint64_t, bool>;
    // A submenu that is already open still gets its path but is not entered again: "A/B" is there,
    // "A/B/A" is not. Z shows that the walk goes on with the items after it.
    EXPECT_EQ((std::map<std::u16string, P>{{u"A", {2, true}}, {u"A/B", {1, true}}, {u"A/Self", {2, true}}, {u"Z", {9, false}}}),
              plain(walk(m, 1, u"")));
}

TEST(ShortcutKeys, KeyTextsBecomeKeyCombinations) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> names;
        KeyCombination combination;
    };
    // A plus sign can separate or be the key: "Ctrl++" ends in the key "+", while "Ctrl++S" yields
    // an empty name that changes nothing. Key 0 means that no name gave a key, as with "Num+".
    const Case cases[] = {
        {u"Ctrl+Shift+S", {u"Ctrl", u"Shift", u"S"}, {true, false, true, 'S'}},
        {u"Ctrl++", {u"Ctrl", u"+"}, {true, false, false, 187}},
        {u"Alt+F4", {u"Alt", u"F4"}, {false, true, false, 0x73}},
        {u"+", {u"+"}, {false, false, false, 187}},
        {u"CTRL+Left", {u"CTRL", u"Left"}, {true, false, false, 37}},
        {u"Ctrl+Num+", {u"Ctrl", u"Num+"}, {true, false, false, 0}},
        {u"Ctrl++S", {u"Ctrl", u"", u"S"}, {true, false, false, 'S'}},
        {u"Ctrl+Nothing", {u"Ctrl", u"Nothing"}, {true, false, false, 0}},
        {u"Delete", {u"Delete"}, {false, false, false, 46}},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const auto names = kv::sketchup::shortcut_key_names(text);
        EXPECT_EQ(c.names, names);
        KeyCombination got;
        // The names add up in one combination, so a modifier stays set when the key follows.
        for (const auto& n : names) kv::sketchup::add_key_name(got, n);
        EXPECT_TRUE(c.combination == got) << got.ctrl << got.alt << got.shift << " " << got.key;
    }
    // A name is compared whole: one holding U+0000 names no key, even when
    // what comes before it does.
    KeyCombination nul;
    // The explicit length 4 keeps the "x" after U+0000; without it the string would end at "F5",
    // which may name a key.
    kv::sketchup::add_key_name(nul, std::u16string(u"F5\0x", 4));
    EXPECT_EQ(0, nul.key);
}

}  // namespace
