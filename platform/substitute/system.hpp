// What the system tells about itself: the Windows version (kernel32), the
// network adapters (iphlpapi), and libraries loaded at run time (kernel32).
//
// The version is one a test can set (kvsub_set_windows_version); until then
// it is that of Windows 8 (6.2, build 9200), which newer Windows reports to
// programs that do not declare themselves compatible with it.
//
// The adapters are the machine's own network interfaces, read from the
// system's interface list each time (every interface but the loopback, in the
// order of their interface index, the interface name as the description),
// unless a test sets a list of its own (kvsub_set_adapters).
//
// LoadLibraryW opens a library with the system's dynamic loader, and keeps a
// reference count of its own for each handle it gave: FreeLibrary closes the
// library once for each load and fails once the count is spent, so a handle
// that was not loaded, or not loaded that often, never reaches the loader.
#pragma once

#include "types.hpp"

// OSVERSIONINFOW.dwPlatformId.
#define VER_PLATFORM_WIN32_NT 2

// IP_ADAPTER_INFO sizes.
#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8

// IP_ADAPTER_INFO.Type.
#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6

typedef struct _OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW;

typedef struct _OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
} OSVERSIONINFOEXW, *LPOSVERSIONINFOEXW;

typedef struct {
    char String[16];
} IP_ADDRESS_STRING, IP_MASK_STRING;

typedef struct _IP_ADDR_STRING {
    struct _IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
} IP_ADDR_STRING, *PIP_ADDR_STRING;

typedef struct _IP_ADAPTER_INFO {
    struct _IP_ADAPTER_INFO* Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    UINT Type;
    UINT DhcpEnabled;
    PIP_ADDR_STRING CurrentIpAddress;
    IP_ADDR_STRING IpAddressList;
    IP_ADDR_STRING GatewayList;
    IP_ADDR_STRING DhcpServer;
    BOOL HaveWins;
    IP_ADDR_STRING PrimaryWinsServer;
    IP_ADDR_STRING SecondaryWinsServer;
    int64_t LeaseObtained;
    int64_t LeaseExpires;
} IP_ADAPTER_INFO, *PIP_ADAPTER_INFO;

typedef INT_PTR(WINAPI* FARPROC)(void);

static_assert(sizeof(OSVERSIONINFOW) == 276 && offsetof(OSVERSIONINFOW, dwMajorVersion) == 4 &&
                  offsetof(OSVERSIONINFOW, dwMinorVersion) == 8 && offsetof(OSVERSIONINFOW, dwBuildNumber) == 12 &&
                  offsetof(OSVERSIONINFOW, dwPlatformId) == 16 && offsetof(OSVERSIONINFOW, szCSDVersion) == 20,
              "OSVERSIONINFOW");
static_assert(sizeof(OSVERSIONINFOEXW) == 284 && offsetof(OSVERSIONINFOEXW, wServicePackMajor) == 276 &&
                  offsetof(OSVERSIONINFOEXW, wProductType) == 282,
              "OSVERSIONINFOEXW");
static_assert(sizeof(IP_ADDR_STRING) == 48 && offsetof(IP_ADDR_STRING, IpAddress) == 8 &&
                  offsetof(IP_ADDR_STRING, IpMask) == 24 && offsetof(IP_ADDR_STRING, Context) == 40,
              "IP_ADDR_STRING");
static_assert(sizeof(IP_ADAPTER_INFO) == 704 && offsetof(IP_ADAPTER_INFO, ComboIndex) == 8 &&
                  offsetof(IP_ADAPTER_INFO, AdapterName) == 12 && offsetof(IP_ADAPTER_INFO, Description) == 272 &&
                  offsetof(IP_ADAPTER_INFO, AddressLength) == 404 && offsetof(IP_ADAPTER_INFO, Address) == 408 &&
                  offsetof(IP_ADAPTER_INFO, Index) == 416 && offsetof(IP_ADAPTER_INFO, Type) == 420 &&
                  offsetof(IP_ADAPTER_INFO, CurrentIpAddress) == 432 &&
                  offsetof(IP_ADAPTER_INFO, IpAddressList) == 440 && offsetof(IP_ADAPTER_INFO, GatewayList) == 488 &&
                  offsetof(IP_ADAPTER_INFO, HaveWins) == 584 && offsetof(IP_ADAPTER_INFO, LeaseObtained) == 688 &&
                  offsetof(IP_ADAPTER_INFO, LeaseExpires) == 696,
              "IP_ADAPTER_INFO");

extern "C" {

// kernel32: FALSE (ERROR_INVALID_PARAMETER) unless dwOSVersionInfoSize is the
// size of OSVERSIONINFOW or OSVERSIONINFOEXW.
BOOL GetVersionExW(LPOSVERSIONINFOW info);

// iphlpapi: the adapters as a list linked through Next, in the caller's
// buffer. ERROR_BUFFER_OVERFLOW with the size needed in *size when the
// buffer is missing or too small, ERROR_NO_DATA when there is no adapter,
// ERROR_INVALID_PARAMETER without size.
DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size);

// kernel32: the path may use "\" or "/"; a bare file name is looked for on
// the loader's search path and then in the current directory. NULL
// (ERROR_MOD_NOT_FOUND) when the library cannot be loaded.
HMODULE LoadLibraryW(LPCWSTR path);
// TRUE when the handle came from LoadLibraryW and is still loaded; each
// call undoes one load. FALSE (ERROR_INVALID_HANDLE for NULL,
// ERROR_MOD_NOT_FOUND otherwise) for any other handle.
BOOL FreeLibrary(HMODULE module);
// A function exported by a loaded library, or NULL (ERROR_PROC_NOT_FOUND,
// or ERROR_MOD_NOT_FOUND for a handle that is not loaded).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// ---- Controls of the substitute (no counterpart in Win32) ----

// The version GetVersionExW reports from now on.
void kvsub_set_windows_version(DWORD major, DWORD minor, DWORD build);

// An adapter of a list a test sets.
typedef struct KVSUB_ADAPTER {
    char description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];  // NUL-terminated
    BYTE address[MAX_ADAPTER_ADDRESS_LENGTH];
    UINT addressLength;  // 0 to 8
} KVSUB_ADAPTER;

// GetAdaptersInfo reports these adapters, in this order, from now on (none
// for count 0); FALSE (nothing changed) for an address length above 8 or a
// description without its NUL. kvsub_use_machine_adapters goes back to the
// machine's own interfaces.
BOOL kvsub_set_adapters(const KVSUB_ADAPTER* adapters, UINT count);
void kvsub_use_machine_adapters(void);

}  // extern "C"
