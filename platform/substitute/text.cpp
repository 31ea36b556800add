// UTF-16 string helpers and the UTF-8 code page conversions.
#include "state.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace kv::sub;

namespace {

// Ordinal comparison of at most `n` code units (n < 0: unlimited), -1/0/1.
int compare(LPCWSTR a, LPCWSTR b, long n, bool fold_case) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (long i = 0; n < 0 || i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (fold_case) {
            x = fold_unit(x);
            y = fold_unit(y);
        }
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}

// StrCmpW and its kin compare linguistically, as CompareStringW does for the
// user's locale, not by code unit. The model here has Win32's levels for the
// characters it knows: first the base characters (symbols before digits before
// letters, case and accents ignored), then the accents, then the case (lower
// before upper), each read from left to right. Hyphens and apostrophes only
// count when all else is equal; a soft hyphen never counts.
enum class Level { Base, Accent, Upper, Special };

// The unaccented letter of Latin-1 and Latin Extended-A letters (lower case),
// or 0 when the character is not one of them.
char16_t latin_base(char16_t c) {
    static const char16_t latin1[] =
        u"aaaaaaaceeeeiiiidnooooo*ouuuuyts"   // U+00C0..U+00DF
        u"aaaaaaaceeeeiiiidnooooo*ouuuuyty";  // U+00E0..U+00FF
    if (c >= 0xC0 && c <= 0xFF) return latin1[c - 0xC0];
    static const char16_t ext_a[] =
        u"aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkk"                 // U+0100..U+0138
        u"llllllllllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";  // U+0139..U+017F
    if (c >= 0x100 && c <= 0x17F) return ext_a[c - 0x100];
    return 0;
}

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool is_letter(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, currency and other symbols
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    return true;
}

// Reads the weights of one level of a text, one after the other. Like
// Win32's comparisons, this never allocates and so cannot fail.
class Weights {
  public:
    Weights(LPCWSTR s, long n, Level level) : s_(s), n_(n), level_(level) {}

    // The next weight; false at the end of the text.
    bool next(uint32_t* weight) {
        while ((n_ < 0 || i_ < n_) && s_[i_]) {
            const long i = i_++;
            const char16_t c = s_[i];
            if (c == 0x00AD) continue;
            const bool special = c == u'-' || c == u'\'';
            if (level_ == Level::Special) {
                if (!special) continue;
                *weight = (static_cast<uint32_t>(i) << 16) | c;
                return true;
            }
            if (special) continue;
            const char16_t lower = fold_unit(c);
            const bool digit = is_digit(c), letter = !digit && is_letter(c);
            const char16_t plain = letter ? latin_base(lower) : 0;
            switch (level_) {
                case Level::Base:
                    *weight = digit ? 0x10000u | c : letter ? 0x20000u | (plain ? plain : lower) : c;
                    return true;
                case Level::Accent:
                    if (!letter) continue;
                    *weight = plain && plain != lower ? lower : 0;
                    return true;
                case Level::Upper:
                    if (!letter) continue;
                    *weight = lower != c ? 1 : 0;
                    return true;
                case Level::Special:
                    break;
            }
        }
        return false;
    }

  private:
    LPCWSTR s_;
    long n_;
    Level level_;
    long i_ = 0;
};

// One level of two texts in lexicographic order, -1/0/1.
int order(LPCWSTR a, LPCWSTR b, long n, Level level) {
    Weights x(a, n, level), y(b, n, level);
    for (;;) {
        uint32_t p = 0, q = 0;
        const bool more_x = x.next(&p), more_y = y.next(&q);
        if (!more_x || !more_y) return more_x == more_y ? 0 : (more_x ? 1 : -1);
        if (p != q) return p < q ? -1 : 1;
    }
}

long count(LPCWSTR s, long n, Level level) {
    Weights w(s, n, level);
    uint32_t v;
    long k = 0;
    while (w.next(&v)) ++k;
    return k;
}

int collate(LPCWSTR a, LPCWSTR b, long n, bool ignore_case) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    if (int r = order(a, b, n, Level::Base)) return r;
    if (int r = order(a, b, n, Level::Accent)) return r;
    if (!ignore_case)
        if (int r = order(a, b, n, Level::Upper)) return r;
    // Hyphens and apostrophes: the text that has one where the other has none comes after.
    const long cx = count(a, n, Level::Special), cy = count(b, n, Level::Special);
    if (cx != cy) return cx < cy ? -1 : 1;
    Weights x(a, n, Level::Special), y(b, n, Level::Special);
    uint32_t p, q;
    while (x.next(&p) && y.next(&q))
        if (p != q) return p > q ? -1 : 1;
    return 0;
}

LPWSTR find(LPCWSTR hay, LPCWSTR needle, bool fold_case) {
    if (!hay || !needle || !needle[0]) return nullptr;
    const long n = static_cast<long>(std::char_traits<char16_t>::length(needle));
    for (LPCWSTR p = hay; *p; ++p)
        if (compare(p, needle, n, fold_case) == 0) return const_cast<LPWSTR>(p);
    return nullptr;
}

void put_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void put_utf16(std::u16string& out, uint32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

namespace kv::sub {

// The ANSI code page of the substitute is Windows-1252: Latin-1 with
// printable characters in 0x80-0x9F (five of them unassigned).
namespace {
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

std::u16string from_ansi(const char* s) {
    std::u16string out;
    for (; s && *s; ++s) {
        const auto b = static_cast<unsigned char>(*s);
        out += b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return out;
}

std::string to_ansi(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        char b = '?';  // what the code page cannot show
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = static_cast<char>(c);
        } else {
            for (int i = 0; i < 32; ++i)
                if (kCp1252High[i] == c) b = static_cast<char>(0x80 + i);
        }
        out += b;
    }
    return out;
}

}  // namespace kv::sub

// The string functions work on the caller's buffers alone and allocate
// nothing, so unlike the other entry points they have nothing to guard.
extern "C" int StrCmpW(LPCWSTR a, LPCWSTR b) { return collate(a, b, -1, false); }
extern "C" int StrCmpIW(LPCWSTR a, LPCWSTR b) { return collate(a, b, -1, true); }
extern "C" int StrCmpNW(LPCWSTR a, LPCWSTR b, int count) {
    return count <= 0 ? 0 : collate(a, b, count, false);
}
extern "C" int StrCmpNIW(LPCWSTR a, LPCWSTR b, int count) {
    return count <= 0 ? 0 : collate(a, b, count, true);
}
extern "C" LPWSTR StrStrW(LPCWSTR haystack, LPCWSTR needle) { return find(haystack, needle, false); }
extern "C" LPWSTR StrStrIW(LPCWSTR haystack, LPCWSTR needle) { return find(haystack, needle, true); }

extern "C" int lstrlenW(LPCWSTR s) { return s ? static_cast<int>(std::char_traits<char16_t>::length(s)) : 0; }

extern "C" LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR src, int maxLength) {
    if (!dest || maxLength <= 0) return dest;
    int i = 0;
    if (src)
        for (; i < maxLength - 1 && src[i]; ++i) dest[i] = src[i];
    dest[i] = 0;
    return dest;
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR out,
                                   int outBytes, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    return entry(0, [&]() -> int {
        if (codePage != CP_UTF8 || defaultChar || usedDefaultChar || !wide || wideCount == 0 ||
            wideCount < -1 || outBytes < 0 || (outBytes > 0 && !out)) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) {
            set_error(ERROR_INVALID_FLAGS);
            return 0;
        }
        const size_t n =
            wideCount == -1 ? std::char_traits<char16_t>::length(wide) + 1 : static_cast<size_t>(wideCount);
        std::string bytes;
        for (size_t i = 0; i < n; ++i) {
            uint32_t c = wide[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00u);
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                if (flags & WC_ERR_INVALID_CHARS) {
                    set_error(ERROR_NO_UNICODE_TRANSLATION);
                    return 0;
                }
                c = 0xFFFD;
            }
            put_utf8(bytes, c);
        }
        if (outBytes == 0) return static_cast<int>(bytes.size());
        if (bytes.size() > static_cast<size_t>(outBytes)) {
            set_error(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(out, bytes.data(), bytes.size());
        return static_cast<int>(bytes.size());
    });
}

extern "C" int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR in, int byteCount, LPWSTR out,
                                   int outCount) {
    return entry(0, [&]() -> int {
        if (codePage != CP_UTF8 || !in || byteCount == 0 || byteCount < -1 || outCount < 0 ||
            (outCount > 0 && !out)) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) {
            set_error(ERROR_INVALID_FLAGS);
            return 0;
        }
        const auto* s = reinterpret_cast<const unsigned char*>(in);
        const size_t n = byteCount == -1 ? std::strlen(in) + 1 : static_cast<size_t>(byteCount);
        std::u16string units;
        size_t i = 0;
        while (i < n) {
            const unsigned char b = s[i];
            if (b < 0x80) {
                units += static_cast<char16_t>(b);
                ++i;
                continue;
            }
            // Length and the range allowed for the second byte; anything else is an
            // invalid sequence, replaced as a whole by one U+FFFD (maximal subpart).
            size_t len = 0;
            unsigned char lo = 0x80, hi = 0xBF;
            if (b >= 0xC2 && b <= 0xDF)
                len = 2;
            else if (b == 0xE0) {
                len = 3;
                lo = 0xA0;
            } else if (b >= 0xE1 && b <= 0xEC)
                len = 3;
            else if (b == 0xED) {
                len = 3;
                hi = 0x9F;
            } else if (b >= 0xEE && b <= 0xEF)
                len = 3;
            else if (b == 0xF0) {
                len = 4;
                lo = 0x90;
            } else if (b >= 0xF1 && b <= 0xF3)
                len = 4;
            else if (b == 0xF4) {
                len = 4;
                hi = 0x8F;
            }
            size_t used = 1;
            uint32_t c = 0;
            bool ok = len != 0;
            if (ok) {
                c = b & (0xFF >> (len + 1));
                for (; used < len; ++used) {
                    if (i + used >= n) {
                        ok = false;
                        break;
                    }
                    const unsigned char t = s[i + used];
                    const unsigned char tlo = used == 1 ? lo : 0x80, thi = used == 1 ? hi : 0xBF;
                    if (t < tlo || t > thi) {
                        ok = false;
                        break;
                    }
                    c = (c << 6) | (t & 0x3F);
                }
            }
            if (!ok) {
                if (flags & MB_ERR_INVALID_CHARS) {
                    set_error(ERROR_NO_UNICODE_TRANSLATION);
                    return 0;
                }
                units += static_cast<char16_t>(0xFFFD);
                i += used;
                continue;
            }
            put_utf16(units, c);
            i += len;
        }
        if (outCount == 0) return static_cast<int>(units.size());
        if (units.size() > static_cast<size_t>(outCount)) {
            set_error(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::copy(units.begin(), units.end(), out);
        return static_cast<int>(units.size());
    });
}
