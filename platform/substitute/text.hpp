// UTF-16 string helpers and the UTF-8 code page conversions.
#pragma once

#include "constants.hpp"
#include "types.hpp"

extern "C" {

// Declares comparison, search, bounded copy and conversion between UTF-16 and UTF-8. The
// comparisons order text linguistically, not by code unit. Both conversions return the size needed
// when the output size is 0, so a caller can measure first.
int StrCmpW(LPCWSTR a, LPCWSTR b);
int StrCmpIW(LPCWSTR a, LPCWSTR b);
int StrCmpNW(LPCWSTR a, LPCWSTR b, int count);
int StrCmpNIW(LPCWSTR a, LPCWSTR b, int count);
LPWSTR StrStrW(LPCWSTR haystack, LPCWSTR needle);
LPWSTR StrStrIW(LPCWSTR haystack, LPCWSTR needle);
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR src, int maxLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int byteCount, LPWSTR out, int outCount);

}  // extern "C"
