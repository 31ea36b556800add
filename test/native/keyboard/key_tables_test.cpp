// The virtual-key tables: their sizes and orders, the names that lose and
// overwrite, and key resolution of names, aliases and characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "keyboard/key_tables.hpp"

namespace {

using kv::keys::key_tables;
using kv::keys::NamedKey;

// Built from pointer and length, so the comparisons do not depend on a closing zero.
std::u16string name(const NamedKey& k) { return std::u16string(k.name, k.length); }

TEST(KeyTables, HoldTheWholeVocabularyInTheirOwnOrders) {
    const auto& t = key_tables();
    // The name table has one entry per code, the code table one per name. The difference of three
    // is the set of names checked at the end of this test.
    EXPECT_EQ(166u, t.name_table().size());
    EXPECT_EQ(169u, t.code_table().size());
    EXPECT_EQ(130u, t.alias_table().size());

    int previous = 0;
    for (const NamedKey* k : t.name_table()) {
        // Strictly rising from 0, so the codes start at 1 or higher and none occurs twice.
        EXPECT_GT(k->code, previous);
        EXPECT_LE(k->code, 254);
        previous = k->code;
    }
    // Names by code unit as unsigned 16-bit values, a prefix first, each once.
    for (const auto* table : {&t.code_table(), &t.alias_table()}) {
        // Strictly less rules out duplicates as well as a wrong order.
        for (size_t i = 1; i < table->size(); ++i) EXPECT_LT(name((*table)[i - 1]), name((*table)[i]));
    }
    EXPECT_EQ(u"0", name(t.code_table()[0]));
    EXPECT_EQ(u"1", name(t.code_table()[1]));
    auto position = [&](const std::u16string& n) {
        const auto& c = t.code_table();
        // The index of a name in the code table, or the table's size if the name is not there.
        return std::find_if(c.begin(), c.end(), [&](const NamedKey& k) { return name(k) == n; }) - c.begin();
    };
    EXPECT_LT(position(u"a"), position(u"accept"));

    // The code table is the name table's inverse and the three names that lose there.
    std::set<std::u16string> extra;
    for (const NamedKey& k : t.code_table()) {
        const NamedKey* named = t.name_of(k.code);
        ASSERT_NE(nullptr, named) << k.code;
        // The pointers are compared, not the texts, so both tables must refer to the same
        // characters; a copy of an equal name would land in extra and fail the test.
        if (named->name != k.name) extra.insert(name(k));
    }
    // kana and handuel share code 21 with hangul, and hanja shares 25 with hanji.
    EXPECT_EQ((std::set<std::u16string>{u"kana", u"handuel", u"hanja"}), extra);
}

TEST(KeyTables, TheLastNameWrittenForACodeIsItsName) {
    const auto& t = key_tables();
    struct Case {
        int code;
        const char16_t* expected;  // nullptr: no name
    };
    // Code 7 is in range but has no name. 0, 255 and the values outside a byte, -1 and 256, have
    // to answer null in the same way.
    const Case cases[] = {{21, u"hangul"}, {25, u"hanji"}, {107, u"numpadplus"}, {220, u"backslash"},
                          {65, u"a"},      {37, u"left"},  {7, nullptr},         {0, nullptr},
                          {255, nullptr},  {-1, nullptr},  {256, nullptr}};
    for (const Case& c : cases) {
        const NamedKey* k = t.name_of(c.code);
        if (!c.expected) {
            EXPECT_EQ(nullptr, k) << c.code;
        } else {
            ASSERT_NE(nullptr, k) << c.code;
            EXPECT_EQ(std::u16string(c.expected), name(*k));
        }
    }
    // Names go to Ruby as UTF-8.
    const auto& aliases = t.alias_table();
    const auto arrow = std::find_if(aliases.begin(), aliases.end(), [](const NamedKey& k) { return name(k) == u"\u2190"; });
    // Must hold before arrow is dereferenced below.
    ASSERT_NE(aliases.end(), arrow);
    // U+2190 takes three bytes in UTF-8, so the byte length is kept apart from the length in code
    // units.
    EXPECT_EQ("\xE2\x86\x90", std::string(arrow->utf8, arrow->utf8_length));
}

TEST(KeyTables, ResolveNamesAliasesAndCharactersInAnyCaseOfTheirLetters) {
    const auto& t = key_tables();
    struct Case {
        const char16_t* text;
        int code;
    };
    // Names that lose in the name table still resolve: kana gives 21 just as hangul does. The
    // whole text has to match: "a " gives 0 because the space is not trimmed, though a single
    // space is a key itself, and a name written twice is not cut down to the known one.
    const Case cases[] = {
        {u"hangul", 21},  {u"Hangul", 21},       {u"HANGUL", 21},    {u"kana", 21},        {u"handuel", 21},
        {u"hanja", 25},   {u"hanji", 25},        {u"keypad+", 107},  {u"numpad+", 107},    {u"numpadplus", 107},
        {u"\u2190", 37},  {u"left", 37},         {u"LeftArrow", 37}, {u"A", 65},           {u"a", 65},
        {u"a ", 0},       {u" ", 32},            {u"shift", 16},     {u"LShift", 160},     {u"backslash", 220},
        {u"\\", 220},     {u"\"", 222},          {u"+", 187},        {u"ctrl", 17},        {u"", 0},
        {u"nokey", 0},    {u"\u00C4", 0},        {u"launchmediaselect", 181},
        {u"launchmediaselectlaunchmediaselect", 0},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.text);
        EXPECT_EQ(c.code, t.resolve(text.data(), text.size())) << std::string(text.begin(), text.end());
    }
    // The letters A to Z only are folded.
    const std::u16string upper_umlaut = u"\u00C4";
    // The same character put to code_of directly, so the result does not rest on resolve alone.
    EXPECT_EQ(0, t.code_of(upper_umlaut.data(), upper_umlaut.size()));
}

}  // namespace
