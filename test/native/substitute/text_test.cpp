// UTF-8 conversions and the string helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "recorder.hpp"

namespace {

using kvtest::u16;
using kvtest::W;

std::string narrow(const std::u16string& w, DWORD flags = 0) {
    int n = WideCharToMultiByte(CP_UTF8, flags, W(w.data()), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, flags, W(w.data()), static_cast<int>(w.size()), &out[0], n, nullptr,
                            nullptr);
    return out;
}

std::u16string widen(const std::string& s, DWORD flags = 0) {
    int n = MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()),
                            reinterpret_cast<WCHAR*>(&out[0]), n);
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
        {"\xC3\x28", u"\uFFFD("},       // bad continuation byte
        {"\xE2\x82", u"\uFFFD"},        // truncated sequence: one replacement
        {"\xC0\x80", u"\uFFFD\uFFFD"},  // overlong
    };
    for (const Case& c : cases) EXPECT_EQ(c.wide, widen(c.bytes)) << c.bytes.size();
    // How many U+FFFD stand for a malformed sequence is Win32's to choose (Wine
    // takes the lead byte and the first trail byte together); the substitute
    // replaces each maximal malformed part, as Unicode recommends. Either way
    // nothing but replacements comes of it and the text around it stays.
    const Case open_count[] = {
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
    };
    for (const Case& c : open_count) {
        SCOPED_TRACE(c.bytes.size());
        const std::u16string got = widen("a" + c.bytes + "b");
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(u'a', got.front());
        EXPECT_EQ(u'b', got.back());
        EXPECT_EQ(std::u16string(got.size() - 2, u'\uFFFD'), got.substr(1, got.size() - 2));
#ifndef _WIN32
        EXPECT_EQ(u"a" + c.wide + u"b", got);
#endif
    }

    SetLastError(0);
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, W(u"a\xD800"), 2, nullptr, 0, nullptr,
                                     nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
    SetLastError(0);
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\x28", 2, nullptr, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
}

TEST(Utf8, CountsBufferSizesAndArgumentErrors) {
    // -1: NUL-terminated input, the NUL converted and counted.
    EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, W(u"\u20AC"), -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", -1, nullptr, 0));
    char out[4];
    EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, W(u"\u20AC"), -1, out, 4, nullptr, nullptr));
    EXPECT_EQ('\0', out[3]);
    WCHAR wide[2];
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", -1, wide, 2));
    EXPECT_EQ(u'\x20AC', static_cast<char16_t>(wide[0]));
    EXPECT_EQ(u'\0', static_cast<char16_t>(wide[1]));

    // Each failure answers 0 and sets its own error. Wine accepts the arguments
    // that Win32 documents as invalid with CP_UTF8 (a default character, the
    // used-default flag, flags other than WC_ERR_INVALID_CHARS).
    struct Case {
        const char* what;
        std::function<int()> call;
        DWORD error;
        bool wine_accepts = false;
    };
    BOOL used = FALSE;
    const Case cases[] = {
        {"too small",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, W(u"\u20AC"), 1, out, 2, nullptr, nullptr); },
         ERROR_INSUFFICIENT_BUFFER},
        {"zero length", [&] { return WideCharToMultiByte(CP_UTF8, 0, W(u"x"), 0, out, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"default char", [&] { return WideCharToMultiByte(CP_UTF8, 0, W(u"x"), 1, out, 4, "?", nullptr); },
         ERROR_INVALID_PARAMETER, true},
        {"used flag", [&] { return WideCharToMultiByte(CP_UTF8, 0, W(u"x"), 1, out, 4, nullptr, &used); },
         ERROR_INVALID_PARAMETER, true},
        {"bad flags",
         [&] { return WideCharToMultiByte(CP_UTF8, 0x400, W(u"x"), 1, out, 4, nullptr, nullptr); },
         ERROR_INVALID_FLAGS, true},
        {"null input", [&] { return WideCharToMultiByte(CP_UTF8, 0, nullptr, 1, out, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide too small", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2); },
         ERROR_INSUFFICIENT_BUFFER},
        {"bytes zero length", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 2); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        if (c.wine_accepts && kvtest::running_on_wine()) continue;
        SCOPED_TRACE(c.what);
        SetLastError(0);
        const int result = c.call();
        const DWORD error = GetLastError();
        EXPECT_EQ(0, result);
        EXPECT_EQ(c.error, error);
    }
}

TEST(Strings, ComparisonsAndSearches) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int cmp, cmpi, cmpn3, cmpni3;
    };
    const Case cases[] = {
        {u"Afx:DockPane:1", u"Afx:DockPane:1", 0, 0, 0, 0},
        {u"Afx:1", u"Afx:2", -1, -1, 0, 0},
        {u"Afx", u"Afx:b", -1, -1, 0, 0},
        // Linguistic, not by code unit: case counts only after the letters and
        // their accents, and then lower case comes first.
        {u"afx:dockpane", u"Afx:DockPane", -1, 0, -1, 0},
        {u"aB", u"Ab", -1, 0, -1, 0},
        {u"Z", u"a", 1, 1, 1, 1},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 1, 0, 1, 0},
        {u"Ea", u"\u00E9a", -1, -1, -1, -1},
        {u"\u00E9a", u"eb", -1, -1, -1, -1},
        // Symbols before digits before letters.
        {u"a:", u"a1", -1, -1, -1, -1},
        {u"a1", u"ab", -1, -1, -1, -1},
        {u"x\u20AC", u"x$", 1, 1, 1, 1},
        // A hyphen or an apostrophe only counts when all else is equal; a soft hyphen never.
        {u"co-op", u"coop", 1, 1, -1, -1},
        {u"a\u00ADb", u"ab", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cmp, StrCmpW(W(c.a), W(c.b)));
        EXPECT_EQ(c.cmpi, StrCmpIW(W(c.a), W(c.b)));
        EXPECT_EQ(c.cmpn3, StrCmpNW(W(c.a), W(c.b), 3));
        EXPECT_EQ(c.cmpni3, StrCmpNIW(W(c.a), W(c.b), 3));
    }
    const WCHAR* cls = W(u"Afx:0000000140000000:b:0000000000010003");
    EXPECT_EQ(cls + 20, StrStrW(cls, W(u":b:")));
    EXPECT_EQ(nullptr, StrStrW(cls, W(u":B:")));
    EXPECT_EQ(cls + 20, StrStrIW(cls, W(u":B:")));
    EXPECT_EQ(nullptr, StrStrW(cls, W(u"")));
    EXPECT_EQ(nullptr, StrStrW(nullptr, W(u"a")));
    EXPECT_EQ(39, lstrlenW(cls));
    EXPECT_EQ(0, lstrlenW(nullptr));
    WCHAR buf[5];
    EXPECT_EQ(buf, lstrcpynW(buf, W(u"abcdefgh"), 5));
    EXPECT_EQ(std::u16string(u"abcd"), u16(buf));
}

}  // namespace
