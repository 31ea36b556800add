// UTF-8 conversions and the string helpers.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.hpp"

namespace {

std::string narrow(const std::u16string& w, DWORD flags = 0) {
    int n = WideCharToMultiByte(CP_UTF8, flags, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, flags, w.data(), static_cast<int>(w.size()), &out[0], n, nullptr,
                            nullptr);
    return out;
}

std::u16string widen(const std::string& s, DWORD flags = 0) {
    int n = MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), &out[0], n);
    return out;
}

TEST(Utf8, RoundTripsOfEuroSignAndSurrogatePair) {
    struct Case {
        std::u16string wide;
        std::string bytes;
    };
    const Case cases[] = {
        {u"A\u20AC", "A\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, narrow(c.wide));
        EXPECT_EQ(c.wide, widen(c.bytes));
    }
}

TEST(Utf8, LoneSurrogatesAndInvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(std::string("a\xEF\xBF\xBD"
                          "b"),
              narrow(u"a\xD800"
                     u"b"));
    EXPECT_EQ(std::string("\xEF\xBF\xBD"), narrow(std::u16string(1, u'\xDC00')));
    struct Case {
        std::string bytes;
        std::u16string wide;
    };
    const Case cases[] = {
        {"\xC3\x28", u"\uFFFD("},                           // bad continuation byte
        {"\xE2\x82", u"\uFFFD"},                            // truncated sequence: one replacement
        {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(c.wide, widen(c.bytes)) << c.bytes.size();

    SetLastError(0);
    EXPECT_EQ(
        0, WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xD800", 2, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
    SetLastError(0);
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\x28", 2, nullptr, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
}

TEST(Utf8, CountsBufferSizesAndArgumentErrors) {
    // -1: NUL-terminated input, the NUL converted and counted.
    EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", -1, nullptr, 0));
    char out[4];
    EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, out, 4, nullptr, nullptr));
    EXPECT_EQ('\0', out[3]);
    WCHAR wide[2];
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", -1, wide, 2));
    EXPECT_EQ(u'\x20AC', wide[0]);
    EXPECT_EQ(u'\0', wide[1]);

    struct Case {
        const char* what;
        int result;
        DWORD error;
    };
    BOOL used = FALSE;
    const Case cases[] = {
        {"too small", WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, out, 2, nullptr, nullptr),
         ERROR_INSUFFICIENT_BUFFER},
        {"zero length", WideCharToMultiByte(CP_UTF8, 0, u"x", 0, out, 4, nullptr, nullptr),
         ERROR_INVALID_PARAMETER},
        {"default char", WideCharToMultiByte(CP_UTF8, 0, u"x", 1, out, 4, "?", nullptr),
         ERROR_INVALID_PARAMETER},
        {"used flag", WideCharToMultiByte(CP_UTF8, 0, u"x", 1, out, 4, nullptr, &used),
         ERROR_INVALID_PARAMETER},
        {"bad flags", WideCharToMultiByte(CP_UTF8, 0x400, u"x", 1, out, 4, nullptr, nullptr),
         ERROR_INVALID_FLAGS},
        {"null input", WideCharToMultiByte(CP_UTF8, 0, nullptr, 1, out, 4, nullptr, nullptr),
         ERROR_INVALID_PARAMETER},
        {"wide too small", MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), ERROR_INSUFFICIENT_BUFFER},
        {"bytes zero length", MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 2), ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0, c.result);
    }
    // Each failure sets its own error.
    SetLastError(0);
    WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, out, 2, nullptr, nullptr);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    WideCharToMultiByte(CP_UTF8, 0x400, u"x", 1, out, 4, nullptr, nullptr);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_FLAGS), GetLastError());
    WideCharToMultiByte(CP_UTF8, 0, u"x", 0, out, 4, nullptr, nullptr);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(Strings, ComparisonsAndSearches) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int cmp, cmpi, cmpn3, cmpni3;
    };
    const Case cases[] = {
        {u"Afx:DockPane:1", u"Afx:DockPane:1", 0, 0, 0, 0},
        {u"afx:dockpane", u"Afx:DockPane", 1, 0, 1, 0},
        {u"Afx:1", u"Afx:2", -1, -1, 0, 0},
        {u"Afx", u"Afx:b", -1, -1, 0, 0},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cmp, StrCmpW(c.a, c.b));
        EXPECT_EQ(c.cmpi, StrCmpIW(c.a, c.b));
        EXPECT_EQ(c.cmpn3, StrCmpNW(c.a, c.b, 3));
        EXPECT_EQ(c.cmpni3, StrCmpNIW(c.a, c.b, 3));
    }
    const char16_t* cls = u"Afx:0000000140000000:b:0000000000010003";
    EXPECT_EQ(cls + 20, StrStrW(cls, u":b:"));
    EXPECT_EQ(nullptr, StrStrW(cls, u":B:"));
    EXPECT_EQ(cls + 20, StrStrIW(cls, u":B:"));
    EXPECT_EQ(nullptr, StrStrW(cls, u""));
    EXPECT_EQ(nullptr, StrStrW(nullptr, u"a"));
    EXPECT_EQ(39, lstrlenW(cls));
    EXPECT_EQ(0, lstrlenW(nullptr));
    WCHAR buf[5];
    EXPECT_EQ(buf, lstrcpynW(buf, u"abcdefgh", 5));
    EXPECT_EQ(std::u16string(u"abcd"), std::u16string(buf));
}

}  // namespace
