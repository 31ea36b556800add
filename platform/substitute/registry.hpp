// The registry (advapi32) and the expansion of environment strings (kernel32).
//
// Keys are kept as Windows keeps them: below each predefined root, a tree of
// keys whose names compare without regard to case and keep the case they
// were created with; each key holds values of any type and any size, the
// unnamed (default) value among them. Subkeys enumerate in case-insensitive
// name order, values in the order they were created. A handle whose key was
// deleted answers ERROR_KEY_DELETED. The functions answer Win32's LSTATUS
// codes and never set the last error.
#pragma once

#include "types.hpp"

// Error codes the registry answers beyond the common ones.
#define ERROR_BAD_PATHNAME 161L
#define ERROR_KEY_DELETED 1018L

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_FULL_RESOURCE_DESCRIPTOR 9
#define REG_RESOURCE_REQUIREMENTS_LIST 10
#define REG_QWORD 11

// The predefined keys: 32-bit values sign-extended into the 64-bit handle.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_PERFORMANCE_TEXT ((HKEY)(ULONG_PTR)((LONG)0x80000050))
#define HKEY_PERFORMANCE_NLSTEXT ((HKEY)(ULONG_PTR)((LONG)0x80000060))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))
#define HKEY_DYN_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000006))
#define HKEY_CURRENT_USER_LOCAL_SETTINGS ((HKEY)(ULONG_PTR)((LONG)0x80000007))

typedef HKEY* PHKEY;

extern "C" {

// Opens an existing key below hKey (sub NULL or "": hKey itself, the same
// handle). ERROR_FILE_NOT_FOUND when a level is missing.
LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR subKey, PHKEY result);
// Opens the key, creating every missing level. sub "" gives a new handle to
// hKey; sub NULL with a predefined hKey gives hKey itself.
LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY hKey);

// name NULL or "": the default value. data NULL: only the type and the size.
// A buffer too small: ERROR_MORE_DATA with *cbData the size needed.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD cbData);
// The default value of subkey sub (NULL or "": of hKey), as stored; a key
// without a default value gives the empty text.
LSTATUS RegQueryValueW(HKEY hKey, LPCWSTR subKey, LPWSTR data, LONG* cbData);
// Stores cbData bytes as given, with the type given.
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD cbData);
LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR valueName);
// Deletes subkey sub ("": hKey itself) with its values; ERROR_ACCESS_DENIED
// when it has subkeys of its own.
LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR subKey);

// The index-th subkey name; cchName counts the terminating 0.
LSTATUS RegEnumKeyW(HKEY hKey, DWORD index, LPWSTR name, DWORD cchName);
// The index-th value: *cchName in characters (in: the buffer, out: the name
// without its 0), *cbData in bytes as for RegQueryValueExW.
LSTATUS RegEnumValueW(HKEY hKey, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved, LPDWORD type,
                      LPBYTE data, LPDWORD cbData);

// Replaces each %NAME% by the value of the process's environment variable
// NAME (found without regard to case); unknown names stay as they are.
// Answers the characters needed with the terminating 0 (the text is stored
// only when they fit in size), or 0 on failure.
DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size);

// ---- Substitute controls (no Win32 counterpart), for tests.

// How many key handles are open (opened or created and not closed yet).
DWORD kvsub_registry_open_keys(void);

}  // extern "C"
