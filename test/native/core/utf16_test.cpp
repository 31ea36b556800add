// UTF-16 to UTF-8 as plain C++: the size first, then the bytes, for texts
// that begin in ASCII and go on in other characters.
#include <gtest/gtest.h>

#include <string>

#include "core/utf16.hpp"

namespace {

std::string utf8_of(const std::u16string& units) {
    std::string out(kv::utf8_size_of_utf16(units.data(), units.size()), '\0');
    const std::size_t written = kv::utf16_to_utf8(units.data(), units.size(), &out[0]);
    EXPECT_EQ(out.size(), written);
    return out;
}

TEST(Utf16ToUtf8, AsciiRunsAndWhatFollowsThem) {
    struct Case {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"setting 00042", "setting 00042"},
        {u"ab\u00E9", "ab\xC3\xA9"},
        {u"\u00E9ab", "\xC3\xA9" "ab"},
        {u"x\u20ACy", "x\xE2\x82\xACy"},
        {u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
        // A surrogate without its partner, after ASCII and at the end.
        {std::u16string(u"ab") + char16_t(0xD800) + u"c", "ab\xEF\xBF\xBD" "c"},
        {std::u16string(u"ab") + char16_t(0xDC00), "ab\xEF\xBF\xBD"},
        {std::u16string(u"\x7F") + char16_t(0x80), "\x7F\xC2\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.utf8, utf8_of(c.units));
}

}  // namespace
