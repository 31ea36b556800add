// The registry: keys created level by level, names without regard to case,
// values as type and raw bytes, enumeration orders, deleted keys, and the
// expansion of environment strings. On Windows the tests write below
// HKEY_CURRENT_USER\Software\KavroTest and remove what they made.
#include "recorder.hpp"

#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace kvtest {
namespace {

using Bytes = std::vector<BYTE>;

// Checks how registry keys and values are created, read, enumerated and deleted, then how
// environment strings are expanded. Each registry test works below a key of its own, which SetUp
// creates and TearDown deletes with whatever is left in it. The fixture's create and set build the
// state, while query, subkeys and value_names read it back; they report failures with EXPECT, so
// the test goes on. A pointer from Wz is valid only as long as the string it was given.
const WCHAR* Wz(const std::u16string& s) { return W(s.c_str()); }

void set_env(const char* name, const char* value) {
#ifdef _WIN32
    // An empty value leaves the variable defined here, while _putenv_s would remove it; the
    // expansion test needs a variable that exists and is empty.
    SetEnvironmentVariableA(name, value);
#else
    // The 1 replaces a value the variable may already have.
    setenv(name, value, 1);
#endif
}

// Deletes a key and everything below it.
LSTATUS delete_tree(HKEY parent, const std::u16string& path) {
    HKEY key;
    LSTATUS status = RegOpenKeyW(parent, Wz(path), &key);
    if (status != ERROR_SUCCESS) return status;
    // A key name has at most 255 characters, so this holds the longest one with its 0.
    WCHAR name[256];
    // The index stays 0 because each deletion moves the next subkey to the front: of A, B and C, B
    // is at 0 once A is gone, and counting up would skip it. A subkey that cannot be deleted ends
    // the loop, which would otherwise meet the same name forever.
    while (RegEnumKeyW(key, 0, name, 256) == ERROR_SUCCESS)
        if (delete_tree(key, u16(name)) != ERROR_SUCCESS) break;
    RegCloseKey(key);
    // RegDeleteKeyW refuses a key that still has subkeys, so the children go first. If the loop
    // stopped early, this call fails and passes the failure on to the caller.
    return RegDeleteKeyW(parent, Wz(path));
}

class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the same test at the same time in separate keys.
        std::string name = std::string(info->name()) + "-" + std::to_string(GetCurrentProcessId());
        // Copying char by char into char16_t is right because test names and digits are ASCII.
        path_ = u"Software\\KavroTest\\" + std::u16string(name.begin(), name.end());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_CURRENT_USER, Wz(path_), &base_));
    }

    void TearDown() override {
        RegCloseKey(base_);
        // A key that cannot be removed fails the test, since what is left would be found by later
        // runs.
        EXPECT_EQ(ERROR_SUCCESS, delete_tree(HKEY_CURRENT_USER, path_));
        // The result is ignored: the call fails as long as another run still has its key below
        // this one.
        RegDeleteKeyW(HKEY_CURRENT_USER, KV_TEXT("Software\\KavroTest"));  // when nothing else is left in it
    }

    HKEY create(const char16_t* sub) {
        // The caller closes the handle; it stays null when the creation fails.
        HKEY h = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyW(base_, W(sub), &h)) << std::string(sub, sub + 1);
        return h;
    }

    void set(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
        // The size is in bytes and, for text, includes the two bytes of the closing 0. Empty data
        // is stored as a value of size 0.
        EXPECT_EQ(ERROR_SUCCESS,
                  RegSetValueExW(key, W(name), 0, type, data.data(), static_cast<DWORD>(data.size())));
    }

    // The subkey names, in enumeration order.
    static std::vector<std::u16string> subkeys(HKEY key) {
        std::vector<std::u16string> names;
        WCHAR name[256];
        DWORD i = 0;
        // Running out of items is the normal end. Another error is reported and stops the loop,
        // which would not end by itself if each index failed the same way.
        for (LSTATUS s; (s = RegEnumKeyW(key, i, name, 256)) != ERROR_NO_MORE_ITEMS; ++i) {
            EXPECT_EQ(ERROR_SUCCESS, s);
            if (s != ERROR_SUCCESS) break;
            names.push_back(u16(name));
        }
        return names;
    }

    // The value names, in enumeration order.
    static std::vector<std::u16string> value_names(HKEY key) {
        std::vector<std::u16string> names;
        for (DWORD i = 0;; ++i) {
            WCHAR name[300];
            // The call replaces the capacity with the length of the name, so it is set afresh for
            // each value; after "v" it would otherwise be 1.
            DWORD count = 300;
            LSTATUS s = RegEnumValueW(key, i, name, &count, nullptr, nullptr, nullptr, nullptr);
            if (s == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(ERROR_SUCCESS, s);
            if (s != ERROR_SUCCESS) break;
            EXPECT_EQ(u16(name).size(), count);
            names.push_back(u16(name));
        }
        return names;
    }

    // [type, bytes] of a value, read with a buffer of the size asked first.
    static std::pair<DWORD, Bytes> query(HKEY key, const char16_t* name) {
        DWORD type = 0, size = 0;
        // Without a buffer the call succeeds and gives the type and the size alone.
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, W(name), nullptr, &type, nullptr, &size));
        // The extra byte shows whether the call wrote past the size it announced. It also keeps
        // the buffer pointer from being null for a value without data.
        Bytes data(size + 1, 0xEE);
        // A copy, because the call overwrites it; size stays as the first call gave it for the
        // comparison.
        DWORD got = size;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, W(name), nullptr, &type, data.data(), &got));
        EXPECT_EQ(size, got);
        EXPECT_EQ(0xEE, data[size]) << "wrote past the data";
        data.resize(size);
        return {type, data};
    }

    std::u16string path_;
    HKEY base_ = nullptr;
};

TEST_F(Registry, CreateMakesEveryLevelAndOpenFindsThemWithoutRegardToCase) {
    HKEY deep = create(u"One\\Two\\Three");
    HKEY again;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyW(base_, KV_TEXT("one\\TWO\\three"), &again));
    set(deep, u"v", REG_DWORD, {1, 0, 0, 0});
    // The value was written through deep and is read through again, which shows that both handles
    // lead to the same key.
    EXPECT_EQ(REG_DWORD, query(again, u"V").first);

    // Trailing and doubled backslashes pass over empty levels; a leading one is refused.
    HKEY h;
    // Both paths come down to levels that exist, One and then Two.
    for (const char16_t* path : {u"One\\Two\\", u"One\\\\Two"}) {
        EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyW(base_, W(path), &h));
        RegCloseKey(h);
    }
    EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKeyW(base_, KV_TEXT("\\One"), &h));
    EXPECT_EQ(ERROR_BAD_PATHNAME, RegCreateKeyW(base_, KV_TEXT("\\New"), &h));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyW(base_, KV_TEXT("One\\Missing"), &h));
    // The failed opens leave null in h, not the handle closed in the loop.
    EXPECT_EQ(nullptr, h);

    // No subkey opens the key itself: the same handle.
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyW(deep, KV_TEXT(""), &h));
    // Nothing new was opened, so h needs no close of its own; closing deep below ends both.
    EXPECT_EQ(deep, h);
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyW(HKEY_CURRENT_USER, nullptr, &h));
    EXPECT_EQ(HKEY_CURRENT_USER, h);

    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(again));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(again));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(deep));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_CURRENT_USER));  // a predefined key stays usable
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyW(HKEY_CURRENT_USER, Wz(path_), &h));
    RegCloseKey(h);
    // Null is no predefined key, so it is refused before the name matters.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyW(nullptr, KV_TEXT("x"), &h));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(nullptr));
}

TEST_F(Registry, SubkeysComeInNameOrderWithoutRegardToCaseAndKeepTheirCase) {
    // "DELTA" opens the key made as "Delta", so seven names give six keys and the first spelling
    // stays.
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma", u"ALPHA2", u"Delta", u"10", u"DELTA"})
        RegCloseKey(create(name));
    // Digits come before letters, and "Alpha" before "ALPHA2" because it is the shorter beginning
    // of it.
    const std::vector<std::u16string> expected = {u"10", u"Alpha", u"ALPHA2", u"beta", u"Delta", u"gamma"};
    EXPECT_EQ(expected, subkeys(base_));

    WCHAR name[8];
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyW(base_, 1, name, 5));  // "Alpha" needs 6 with its 0
    EXPECT_EQ(ERROR_SUCCESS, RegEnumKeyW(base_, 1, name, 6));
    // Six keys have the indexes 0 to 5.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyW(base_, 6, name, 8));

    // The order follows later changes.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(base_, KV_TEXT("ALPHA")));
    RegCloseKey(create(u"Charlie"));
    // Deleting "ALPHA" removed "Alpha" and left "ALPHA2": the whole name has to match, apart from
    // case.
    const std::vector<std::u16string> changed = {u"10", u"ALPHA2", u"beta", u"Charlie", u"Delta", u"gamma"};
    EXPECT_EQ(changed, subkeys(base_));
}

TEST_F(Registry, ValuesKeepTheirTypeAndBytesWhateverTheyAre) {
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    };
    // The type is only a label: a REG_DWORD of two bytes and a type without a meaning are stored
    // as given.
    const Case cases[] = {
        {u"text", REG_SZ, {'h', 0, 'i', 0, 0, 0}},
        {u"odd", REG_BINARY, {1, 2, 3}},
        {u"short dword", REG_DWORD, {7, 0}},
        {u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"unknown type", 12345, {'a', 'b', 'c'}},
        {u"nothing", REG_NONE, {}},
        {u"large", REG_BINARY, Bytes(100000, 0x5A)},
    };
    // All values are stored before the first is read back, so one that disturbed another would
    // show.
    for (const Case& c : cases) set(base_, c.name, c.type, c.data);
    for (const Case& c : cases) {
        // Three characters are taken from each name, so none may be shorter than "odd".
        SCOPED_TRACE(std::string(c.name, c.name + 3));
        auto got = query(base_, c.name);
        EXPECT_EQ(c.type, got.first);
        EXPECT_EQ(c.data, got.second);
    }

    // A buffer too small: ERROR_MORE_DATA and the size needed.
    BYTE small[2];
    DWORD size = sizeof small, type = 0;
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(base_, KV_TEXT("TEXT"), nullptr, &type, small, &size));
    // "hi" and its 0 are three units of two bytes. The type is given although the data did not
    // fit.
    EXPECT_EQ(6u, size);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegQueryValueExW(base_, KV_TEXT("missing"), nullptr, &type, nullptr, &size));

    // Set again under another case: one value, its first name, the new data.
    set(base_, u"TEXT", REG_BINARY, {9});
    // The type and the bytes are replaced together, and nothing of the six old bytes remains.
    EXPECT_EQ((std::pair<DWORD, Bytes>{REG_BINARY, {9}}), query(base_, u"text"));
    std::vector<std::u16string> names = value_names(base_);
    EXPECT_EQ(1, std::count(names.begin(), names.end(), u"text"));
    EXPECT_EQ(0, std::count(names.begin(), names.end(), u"TEXT"));

    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(base_, KV_TEXT("Odd")));
    // The first deletion found "odd" under another case; this one shows that it is gone.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(base_, KV_TEXT("odd")));
    // Null data is refused when the size is not 0.
    EXPECT_EQ(ERROR_NOACCESS, RegSetValueExW(base_, KV_TEXT("x"), 0, REG_BINARY, nullptr, 4));
}

TEST_F(Registry, TheDefaultValueIsDistinctFromNoValue) {
    DWORD type, size = 0;
    // Null and the empty name both mean the default value. As long as it was not set, the query
    // answers that it is missing, not that it is empty.
    for (const WCHAR* name : {static_cast<const WCHAR*>(nullptr), KV_TEXT("")})
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(base_, name, nullptr, &type, nullptr, &size));
    EXPECT_TRUE(value_names(base_).empty());

    set(base_, u"", REG_SZ, {'d', 0, 0, 0});
    EXPECT_EQ((std::pair<DWORD, Bytes>{REG_SZ, {'d', 0, 0, 0}}), query(base_, u""));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(base_, nullptr, nullptr, &type, nullptr, &size));
    // One character and the 0, two bytes each.
    EXPECT_EQ(4u, size);
    EXPECT_EQ(std::vector<std::u16string>{u""}, value_names(base_));

    // An empty default value is still a value.
    set(base_, u"", REG_NONE, {});
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(base_, KV_TEXT(""), nullptr, &type, nullptr, &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(static_cast<DWORD>(REG_NONE), type);
}

TEST_F(Registry, QueryValueReadsTheDefaultValueOfASubkey) {
    HKEY sub = create(u"Sub");
    WCHAR text[16];
    // RegQueryValueW counts bytes, not characters: 32 for this buffer.
    LONG size = sizeof text;
    // A key without a default value gives the empty text.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueW(base_, KV_TEXT("sub"), text, &size));
    // The two bytes are the closing 0 alone.
    EXPECT_EQ(2, size);
    EXPECT_EQ(u"", u16(text));

    set(sub, u"", REG_SZ, {'a', 0, 'b', 0, 0, 0});
    size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueW(base_, KV_TEXT("Sub"), nullptr, &size));
    EXPECT_EQ(6, size);
    // Four bytes would hold "ab" without its 0, so the call refuses and gives 6. The call changes
    // size each time, which is why it is set again before the next one.
    size = 4;
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueW(base_, KV_TEXT("Sub"), text, &size));
    EXPECT_EQ(6, size);
    size = sizeof text;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueW(base_, KV_TEXT("Sub"), text, &size));
    EXPECT_EQ(u"ab", u16(text));
    // No subkey: the key's own default value.
    size = sizeof text;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueW(sub, nullptr, text, &size));
    EXPECT_EQ(u"ab", u16(text));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueW(base_, KV_TEXT("Missing"), text, &size));
    RegCloseKey(sub);
}

TEST_F(Registry, ValuesEnumerateWithTheirNamesTypesAndData) {
    set(base_, u"zulu", REG_DWORD, {1, 0, 0, 0});
    set(base_, u"alpha", REG_SZ, {'h', 0, 'e', 0, 'y', 0, 0, 0});
    set(base_, u"", REG_BINARY, {5});
    set(base_, u"mike", REG_NONE, {});
    // Windows keeps values in creation order; Wine gives them in name order.
    const std::vector<std::u16string> created = {u"zulu", u"alpha", u"", u"mike"};
    std::vector<std::u16string> names = value_names(base_);
    // Comparing without order holds on every platform; the order itself is checked separately
    // below.
    EXPECT_EQ(std::multiset<std::u16string>(created.begin(), created.end()),
              std::multiset<std::u16string>(names.begin(), names.end()));
    if (!running_on_wine()) {
        EXPECT_EQ(created, names);
    }
    set(base_, u"ZULU", REG_DWORD, {2, 0, 0, 0});  // setting again keeps the place
    // Compared with the names read before and not with the creation order, so it holds for either
    // order.
    EXPECT_EQ(names, value_names(base_));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(base_, KV_TEXT("zulu")));
    set(base_, u"zulu", REG_DWORD, {3, 0, 0, 0});
    if (!running_on_wine()) {
        // Unlike setting again, deleting and setting makes a new value, so "zulu" moves from the
        // first place to the last.
        EXPECT_EQ((std::vector<std::u16string>{u"alpha", u"", u"mike", u"zulu"}), value_names(base_));
    }

    // The index depends on the order: 0 for "alpha" in creation order, now that "zulu" has moved,
    // but 1 in name order, where the empty name comes first.
    DWORD index = 0;
    for (const std::u16string& n : value_names(base_)) {
        if (n == u"alpha") break;
        ++index;
    }
    WCHAR name[8];
    BYTE data[8];
    // count is in characters and size in bytes. The data of "alpha" is four units, so its 8 bytes
    // fill the buffer exactly.
    DWORD count = 8, type = 0, size = sizeof data;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(base_, index, name, &count, nullptr, &type, data, &size));
    EXPECT_EQ(5u, count);
    EXPECT_EQ(u"alpha", u16(name));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ((Bytes{'h', 0, 'e', 0, 'y', 0, 0, 0}), Bytes(data, data + size));

    // Data too long: ERROR_MORE_DATA with the size needed. A name too long
    // (the count must leave room for the 0): ERROR_MORE_DATA.
    count = 8;
    size = 2;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(base_, index, name, &count, nullptr, &type, data, &size));
    EXPECT_EQ(8u, size);
    count = 5;
    // The data fits again, so the name alone causes the error.
    size = sizeof data;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(base_, index, name, &count, nullptr, &type, data, &size));
    // No data buffer: the size alone.
    count = 8;
    size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegEnumValueW(base_, index, name, &count, nullptr, &type, nullptr, &size));
    EXPECT_EQ(8u, size);
    count = 8;
    // Four values are left, with the indexes 0 to 3.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueW(base_, 4, name, &count, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Registry, AKeyWithSubkeysCannotBeDeletedAndHandlesOfADeletedKeySaySo) {
    RegCloseKey(create(u"Parent\\Child"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(base_, KV_TEXT("Parent")));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyW(base_, KV_TEXT("Nobody")));

    HKEY child, parent;
    // Opened before the deletion, so that the handle outlives its key.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyW(base_, KV_TEXT("Parent\\Child"), &child));
    set(child, u"v", REG_DWORD, {1, 0, 0, 0});
    // Values do not stand in the way of a deletion, and neither does an open handle; only subkeys
    // do.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(base_, KV_TEXT("parent\\CHILD")));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyW(base_, KV_TEXT("Parent"), &parent));
    EXPECT_TRUE(subkeys(parent).empty());

    DWORD type, size = 4, count = 4;
    BYTE data[4] = {};
    WCHAR name[4];
    HKEY h;
    // The handle itself is still valid, so the error is ERROR_KEY_DELETED and not
    // ERROR_INVALID_HANDLE, whatever is asked of it.
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(child, KV_TEXT("v"), nullptr, &type, data, &size));
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExW(child, KV_TEXT("v"), 0, REG_DWORD, data, 4));
    EXPECT_EQ(ERROR_KEY_DELETED, RegDeleteValueW(child, KV_TEXT("v")));
    EXPECT_EQ(ERROR_KEY_DELETED, RegEnumKeyW(child, 0, name, 4));
    EXPECT_EQ(ERROR_KEY_DELETED, RegEnumValueW(child, 0, name, &count, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ERROR_KEY_DELETED, RegCreateKeyW(child, KV_TEXT("x"), &h));
    EXPECT_EQ(ERROR_KEY_DELETED, RegOpenKeyW(child, KV_TEXT("x"), &h));
    EXPECT_EQ(ERROR_KEY_DELETED, RegDeleteKeyW(child, KV_TEXT("x")));
    LONG text_size = 4;
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueW(child, nullptr, name, &text_size));

    // A key made again under the same name is another key: the old handle
    // still answers ERROR_KEY_DELETED, the new one has no values.
    HKEY remade = create(u"Parent\\Child");
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExW(child, KV_TEXT("v"), 0, REG_DWORD, data, 4));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(remade, KV_TEXT("v"), nullptr, &type, nullptr, &size));
    // The handle of a deleted key still has to be closed, and closing it succeeds.
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(child));
    RegCloseKey(remade);

    // "" names the key itself.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(parent, KV_TEXT("Child")));
    // This works only because Child was deleted just before; with a subkey left it would be
    // refused like the first attempt on Parent.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(parent, KV_TEXT("")));
    EXPECT_EQ(ERROR_KEY_DELETED, RegEnumKeyW(parent, 0, name, 4));
    RegCloseKey(parent);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyW(base_, KV_TEXT("Parent"), &h));
}

TEST_F(Registry, NoKeyIsMadeDirectlyBelowTheMachineOrTheUsers) {
    // Windows refuses these; Wine makes them.
    if (running_on_wine())
        GTEST_SKIP() << "Wine creates keys directly below HKEY_LOCAL_MACHINE and HKEY_USERS";
    HKEY h;
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyW(HKEY_LOCAL_MACHINE, KV_TEXT("KavroTest"), &h));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyW(HKEY_USERS, KV_TEXT("KavroTest"), &h));
    // Opening an existing key there works, so the refusal concerns only the making of new ones.
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyW(HKEY_LOCAL_MACHINE, KV_TEXT("SOFTWARE"), &h));
    RegCloseKey(h);
}

TEST(EnvironmentStrings, NamesAreFoundWithoutRegardToCaseAndUnknownOnesStay) {
    set_env("KAVRO_EXPAND", "value");
    set_env("KAVRO_EMPTY", "");
    struct Case {
        const char16_t* text;
        const char16_t* expanded;
    };
    // In the fifth case the first two % enclose an unknown name and are copied with it.
    // KAVRO_EXPAND then has only the last %, which finds no partner, so it stays as text. "%%"
    // encloses an empty name and stays too.
    const Case cases[] = {
        {u"a%KAVRO_EXPAND%b", u"avalueb"},
        {u"%kavro_expand%%Kavro_Expand%", u"valuevalue"},
        {u"<%KAVRO_EMPTY%>", u"<>"},
        {u"%KAVRO_NOSUCH%/%KAVRO_EXPAND%", u"%KAVRO_NOSUCH%/value"},
        {u"%KAVRO_NOSUCH%KAVRO_EXPAND%", u"%KAVRO_NOSUCH%KAVRO_EXPAND%"},  // a closing % opens nothing
        {u"100%", u"100%"},
        {u"%%", u"%%"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        WCHAR out[64];
        const std::u16string expanded = c.expanded;
        // The answer counts the closing 0: "avalueb" has 7 characters and gives 8.
        EXPECT_EQ(expanded.size() + 1, ExpandEnvironmentStringsW(W(c.text), out, 64)) << expanded.size();
        EXPECT_EQ(expanded, u16(out));
    }
    // Too small a buffer: the size needed, 0 included.
    WCHAR small[4];
    EXPECT_EQ(8u, ExpandEnvironmentStringsW(KV_TEXT("a%KAVRO_EXPAND%b"), small, 4));
    // A null buffer of size 0 asks for the size alone.
    EXPECT_EQ(8u, ExpandEnvironmentStringsW(KV_TEXT("a%KAVRO_EXPAND%b"), nullptr, 0));
    // "abc" fits into three places only without its 0, so this too answers with the size needed.
    EXPECT_EQ(4u, ExpandEnvironmentStringsW(KV_TEXT("abc"), small, 3));
}

}  // namespace
}  // namespace kvtest
