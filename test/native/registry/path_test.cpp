// Registry paths: the root, the subkey path and the value name, and the host
// key prefix of relative paths.
#include <gtest/gtest.h>

#include <string>

#include "registry/path.hpp"

namespace {

using kv::registry::Path;

// Copies up to the terminating 0. WCHAR and char16_t are distinct types on Windows, though both
// hold 16-bit units, hence the cast.
std::u16string u16(const WCHAR* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

// Holds copies of the strings, so a result outlives the buffer that parse works in.
struct Parsed {
    bool valid;
    HKEY root;
    std::u16string subkey;
    std::u16string value;
};

// Runs the parser on a writable copy of the text. A refused path gives a null root and empty
// strings, so a caller that compares only the root still notices the failure.
Parsed parse(const std::u16string& text, bool value_name) {
    std::u16string buffer = text;  // the parser writes into it; buffer[size()] is its 0
    Path p;
    // For an empty text &buffer[0] is the terminating 0, so the pointer is valid there too.
    if (!kv::registry::parse_path(reinterpret_cast<WCHAR*>(&buffer[0]), text.size(), value_name, &p))
        return {false, nullptr, u"", u""};
    return {true, p.root, u16(p.subkey), u16(p.value)};
}

// Cuts each unit to a char, which is enough for the ASCII paths here; it only labels failures.
std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The flag decides whether the last component stays in the subkey; the value is that component
// either way, and empty when the root stands alone. Separators inside the subkey come out as
// backslashes, so a/b\c with a value name gives a\b and c.
TEST(RegistryPath, SplitsRootSubkeyAndValueName) {
    struct Case {
        std::u16string text;
        bool value_name;
        HKEY root;
        std::u16string subkey;
        std::u16string value;
    };
    const Case cases[] = {
        // The last component names the value, or is part of the key.
        {u"hkey_current_user/Software/Example/Size", true, HKEY_CURRENT_USER, u"Software\\Example", u"Size"},
        {u"hkey_current_user/Software/Example/Size", false, HKEY_CURRENT_USER, u"Software\\Example\\Size",
         u"Size"},
        // Two components: the second is the value, or the key.
        {u"HKEY_LOCAL_MACHINE\\Software", true, HKEY_LOCAL_MACHINE, u"", u"Software"},
        {u"hkey_local_machine/Software", false, HKEY_LOCAL_MACHINE, u"Software", u"Software"},
        // The root alone, with or without a separator after it.
        {u"HKEY_USERS", true, HKEY_USERS, u"", u""},
        {u"hkey_users\\", false, HKEY_USERS, u"", u""},
        // One trailing separator is dropped.
        {u"hkey_current_user/Software/", false, HKEY_CURRENT_USER, u"Software", u"Software"},
        {u"hkey_current_user/Software/Example/", true, HKEY_CURRENT_USER, u"Software", u"Example"},
        // Mixed separators, any case of the root name.
        {u"Hkey_Classes_Root\\a/b\\c", true, HKEY_CLASSES_ROOT, u"a\\b", u"c"},
        {u"hkey_current_user_local_settings/x", false, HKEY_CURRENT_USER_LOCAL_SETTINGS, u"x", u"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text) + (c.value_name ? " (value)" : " (key)"));
        const Parsed p = parse(c.text, c.value_name);
        // Stops the whole test, so the rows after a refused path are not run.
        ASSERT_TRUE(p.valid);
        EXPECT_EQ(c.root, p.root);
        EXPECT_EQ(c.subkey, p.subkey);
        EXPECT_EQ(c.value, p.value);
    }
}

TEST(RegistryPath, EveryRootNameIsKnown) {
    const std::pair<std::u16string, HKEY> roots[] = {
        {u"hkey_classes_root", HKEY_CLASSES_ROOT},
        {u"hkey_current_user", HKEY_CURRENT_USER},
        {u"hkey_local_machine", HKEY_LOCAL_MACHINE},
        {u"hkey_users", HKEY_USERS},
        {u"hkey_performance_data", HKEY_PERFORMANCE_DATA},
        {u"hkey_performance_text", HKEY_PERFORMANCE_TEXT},
        {u"hkey_performance_nlstext", HKEY_PERFORMANCE_NLSTEXT},
        {u"hkey_current_config", HKEY_CURRENT_CONFIG},
        {u"hkey_dyn_data", HKEY_DYN_DATA},
        {u"hkey_current_user_local_settings", HKEY_CURRENT_USER_LOCAL_SETTINGS},
    };
    // The added component makes the parser find where the root name ends. hkey_current_user is
    // also the start of hkey_current_user_local_settings, so a match on the beginning alone would
    // confuse the two.
    for (const auto& r : roots) EXPECT_EQ(r.second, parse(r.first + u"/k", true).root) << narrow(r.first);
}

TEST(RegistryPath, RefusesEmptyPathsStraySeparatorsAndUnknownRoots) {
    const std::u16string invalid[] = {
        u"",
        u"/hkey_current_user",
        u"\\hkey_current_user\\Software",
        u"hkey_current_user//Software",
        u"hkey_current_user/Software\\/x",
        u"hkey_current_user//",
        u"HKLM\\Software",
        u"hkey_current_users/Software",
        u"hkey_current/Software",
        u"Software/hkey_current_user",
    };
    // Each text must fail in both modes, so the refusal does not depend on how the last component
    // is used.
    for (const std::u16string& text : invalid) {
        EXPECT_FALSE(parse(text, true).valid) << narrow(text);
        EXPECT_FALSE(parse(text, false).valid) << narrow(text);
    }
}

// The vendor and product parts both change with the version: 5 has a form of its own, 6 and 8
// append the bare number, and 13 and 24 append 2000 plus the number.
TEST(RegistryPath, HostKeyPrefixFollowsTheHostVersion) {
    const std::pair<int, std::u16string> cases[] = {
        {5, u"HKEY_CURRENT_USER\\Software\\Google\\Google SketchUp5\\"},
        {6, u"HKEY_CURRENT_USER\\Software\\Google\\SketchUp6\\"},
        {8, u"HKEY_CURRENT_USER\\Software\\Google\\SketchUp8\\"},
        {13, u"HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 2013\\"},
        {24, u"HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 2024\\"},
    };
    for (const auto& c : cases) {
        WCHAR prefix[kv::registry::kPrefixCapacity];
        // The returned length leaves out the terminating 0, which must still be written, because
        // u16 below reads up to it.
        EXPECT_EQ(c.second.size(), kv::registry::host_key_prefix(c.first, prefix));
        EXPECT_EQ(c.second, u16(prefix)) << c.first;
    }
}

}  // namespace
