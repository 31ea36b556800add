// The Windows version, the network adapters and run-time libraries.
#include "state.hpp"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace kv::sub;

namespace {

// ---------------------------------------------------------------- version

struct Version {
    // kvsub_set_windows_version fills these three by position, so their order has to stay major,
    // minor, build.
    DWORD major = 6;
    DWORD minor = 2;
    DWORD build = 9200;
};

// ---------------------------------------------------------------- adapters

struct Adapter {
    // For the machine's interfaces this is also the key by which machine_adapters finds the
    // adapter that an IPv4 entry belongs to.
    std::string description;
    BYTE address[MAX_ADAPTER_ADDRESS_LENGTH] = {};
    // At most MAX_ADAPTER_ADDRESS_LENGTH: both makers of adapters ensure it, and GetAdaptersInfo
    // copies this many bytes without another check.
    UINT address_length = 0;
    DWORD index = 0;
    UINT type = MIB_IF_TYPE_OTHER;
    // Doubles as the mark for "no IPv4 address yet" in machine_adapters.
    std::string ip = "0.0.0.0";
    std::string mask = "0.0.0.0";
};

// What the system reports, guarded by its own mutex: nothing here calls out.
struct SystemInfo {
    std::mutex m;
    Version version;
    // Kept apart from the list because a test's list may be empty, which means no adapters rather
    // than the machine's.
    bool own_adapters = false;  // a test's list in place of the machine's
    std::vector<Adapter> adapters;
};

// Made on first use and never destroyed, so calls made while the process exits still find a live
// mutex.
SystemInfo& info() {
    static SystemInfo* s = new SystemInfo();
    return *s;
}

// The machine's interfaces but the loopback, by interface index: the
// hardware address of each from its link-layer entry, its first IPv4
// address and mask from the address entries.
std::vector<Adapter> machine_adapters() {
    std::vector<Adapter> out;
    ifaddrs* list = nullptr;
    // A failure gives an empty list, which GetAdaptersInfo reports as ERROR_NO_DATA.
    if (getifaddrs(&list) != 0) return out;
    // Frees the system's list on every way out, also when growing a string or the vector throws.
    struct Guard {
        ifaddrs* list;
        ~Guard() { freeifaddrs(list); }
    } guard{list};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can have several entries, one per address; taking the link-layer one makes
        // one adapter of each. ifa_addr may be null.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        Adapter adapter;
        adapter.description = a->ifa_name;
        adapter.description.resize(std::min<size_t>(adapter.description.size(), MAX_ADAPTER_DESCRIPTION_LENGTH));
        adapter.address_length = std::min<UINT>(ll->sll_halen, MAX_ADAPTER_ADDRESS_LENGTH);
        std::memcpy(adapter.address, ll->sll_addr, adapter.address_length);
        adapter.index = static_cast<DWORD>(ll->sll_ifindex);
        adapter.type = ll->sll_hatype == ARPHRD_ETHER ? MIB_IF_TYPE_ETHERNET : MIB_IF_TYPE_OTHER;
        out.push_back(std::move(adapter));
    }
    // A second pass, because an IPv4 entry can only be matched once the adapters exist.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        for (Adapter& adapter : out) {
            // Once ip is set, further IPv4 entries of the same interface are passed over, so
            // address and mask come from the same entry.
            if (adapter.description != a->ifa_name || adapter.ip != "0.0.0.0") continue;
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
            adapter.ip = text;
            if (a->ifa_netmask) {
                inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr, text, sizeof text);
                adapter.mask = text;
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Adapter& a, const Adapter& b) { return a.index < b.index; });
    return out;
}

void put_text(char* out, size_t capacity, const std::string& text) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// ---------------------------------------------------------------- libraries

// The loads of each handle LoadLibraryW gave out and FreeLibrary has not
// yet undone. The loader is called without this lock held: a library's own
// start-up code may load others.
struct Libraries {
    std::mutex m;
    // A count never rests at 0: the entry is erased instead, so being in the map means being
    // loaded, which is what GetProcAddress tests.
    std::map<void*, unsigned> loads;
};

Libraries& libraries() {
    static Libraries* l = new Libraries();
    return *l;
}

std::string utf8_path(LPCWSTR path) {
    // With length -1 the count includes the final NUL: "a\b.so" gives 7, and the last resize
    // brings the string back to 6.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, -1, &out[0], bytes, nullptr, nullptr);
    out.resize(static_cast<size_t>(bytes) - 1);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

}  // namespace

extern "C" BOOL GetVersionExW(LPOSVERSIONINFOW out) {
    return entry(FALSE, [&]() -> BOOL {
        // The caller's size field is the only sign of which structure it passed, so it is checked
        // before anything is written.
        if (!out || (out->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                     out->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Version v;
        {
            // Copied under the lock so that the three numbers come from the same setting.
            std::lock_guard<std::mutex> lk(info().m);
            v = info().version;
        }
        out->dwMajorVersion = v.major;
        out->dwMinorVersion = v.minor;
        out->dwBuildNumber = v.build;
        out->dwPlatformId = VER_PLATFORM_WIN32_NT;
        std::memset(out->szCSDVersion, 0, sizeof out->szCSDVersion);
        // Only the larger structure has these fields; with the smaller one they would lie past the
        // caller's 276 bytes.
        if (out->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
            auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(out);
            ex->wServicePackMajor = ex->wServicePackMinor = ex->wSuiteMask = 0;
            ex->wProductType = 1;  // a workstation
            ex->wReserved = 0;
        }
        return TRUE;
    });
}

extern "C" DWORD GetAdaptersInfo(PIP_ADAPTER_INFO out, ULONG* size) {
    return entry(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> DWORD {
        if (!size) return ERROR_INVALID_PARAMETER;
        std::vector<Adapter> adapters;
        bool own;
        {
            std::lock_guard<std::mutex> lk(info().m);
            own = info().own_adapters;
            if (own) adapters = info().adapters;
        }
        // The machine is asked after the lock is released, so a slow system call holds up nobody
        // who sets or reads the version.
        if (!own) adapters = machine_adapters();
        if (adapters.empty()) return ERROR_NO_DATA;
        // Two adapters need 2 * 704 = 1408 bytes. The list is read afresh in each call, so the
        // size from an earlier call may no longer suffice.
        const ULONG needed = static_cast<ULONG>(adapters.size() * sizeof(IP_ADAPTER_INFO));
        if (!out || *size < needed) {
            *size = needed;
            return ERROR_BUFFER_OVERFLOW;
        }
        // Members not set below, such as the DHCP and WINS ones and CurrentIpAddress, are left
        // zero or null.
        std::memset(out, 0, needed);
        for (size_t i = 0; i < adapters.size(); ++i) {
            const Adapter& a = adapters[i];
            IP_ADAPTER_INFO& o = out[i];
            // The links point into the caller's buffer, so they hold only while the list stays at
            // that address.
            o.Next = i + 1 < adapters.size() ? &out[i + 1] : nullptr;
            o.ComboIndex = a.index;
            // The name is derived from the index alone: index 3 gives
            // "{00000003-0000-0000-0000-000000000000}".
            std::snprintf(o.AdapterName, sizeof o.AdapterName, "{%08X-0000-0000-0000-000000000000}",
                          static_cast<unsigned>(a.index));
            put_text(o.Description, sizeof o.Description, a.description);
            o.AddressLength = a.address_length;
            std::memcpy(o.Address, a.address, a.address_length);
            o.Index = a.index;
            o.Type = a.type;
            put_text(o.IpAddressList.IpAddress.String, sizeof o.IpAddressList.IpAddress.String, a.ip);
            put_text(o.IpAddressList.IpMask.String, sizeof o.IpAddressList.IpMask.String, a.mask);
            // No gateway is looked up; every adapter reports this one.
            put_text(o.GatewayList.IpAddress.String, sizeof o.GatewayList.IpAddress.String, "0.0.0.0");
            put_text(o.GatewayList.IpMask.String, sizeof o.GatewayList.IpMask.String, "0.0.0.0");
        }
        *size = needed;
        return ERROR_SUCCESS;
    });
}

extern "C" HMODULE LoadLibraryW(LPCWSTR path) {
    return entry(nullptr, [&]() -> HMODULE {
        const std::string name = path ? utf8_path(path) : std::string();
        // A null path, an empty one and one that could not be converted all end here.
        if (name.empty()) {
            set_error(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        // Fetched before the library is opened: if creating the record throws, no library is left
        // open and uncounted.
        Libraries& l = libraries();
        // RTLD_NOW makes an unresolved function fail the load here instead of at its first call;
        // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
        void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        // Without a slash dlopen searches only its own path; "./" makes it look in the current
        // directory.
        if (!h && name.find('/') == std::string::npos) h = dlopen(("./" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            set_error(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        // A load that cannot be counted is undone at once: nothing could
        // free it later.
        try {
            std::lock_guard<std::mutex> lk(l.m);
            // dlopen answers the same handle for a library already open, so a second load takes
            // the count from 1 to 2.
            ++l.loads[h];
        } catch (...) {
            dlclose(h);
            throw;
        }
        return static_cast<HMODULE>(h);
    });
}

extern "C" BOOL FreeLibrary(HMODULE module) {
    return entry(FALSE, [&]() -> BOOL {
        if (!module) {
            set_error(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        Libraries& l = libraries();
        {
            std::lock_guard<std::mutex> lk(l.m);
            auto it = l.loads.find(static_cast<void*>(module));
            if (it == l.loads.end()) {
                set_error(ERROR_MOD_NOT_FOUND);
                return FALSE;
            }
            // The count drops before the loader is called, so of two threads undoing the last load
            // only one gets through to dlclose.
            if (--it->second == 0) l.loads.erase(it);
        }
        // Outside the lock, since the library's clean-up code may itself call these functions.
        dlclose(static_cast<void*>(module));
        return TRUE;
    });
}

extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    return entry(static_cast<FARPROC>(nullptr), [&]() -> FARPROC {
        {
            std::lock_guard<std::mutex> lk(libraries().m);
            if (!module || libraries().loads.count(static_cast<void*>(module)) == 0) {
                set_error(ERROR_MOD_NOT_FOUND);
                return nullptr;
            }
        }
        void* f = name ? dlsym(static_cast<void*>(module), name) : nullptr;
        if (!f) set_error(ERROR_PROC_NOT_FOUND);
        return reinterpret_cast<FARPROC>(f);
    });
}

extern "C" void kvsub_set_windows_version(DWORD major, DWORD minor, DWORD build) {
    std::lock_guard<std::mutex> lk(info().m);
    info().version = Version{major, minor, build};
}

extern "C" BOOL kvsub_set_adapters(const KVSUB_ADAPTER* adapters, UINT count) {
    return entry(FALSE, [&]() -> BOOL {
        // A null pointer is fine with count 0, which sets an empty list.
        if (count && !adapters) return FALSE;
        // Built aside, so a bad entry halfway through leaves the present list in force.
        std::vector<Adapter> list;
        for (UINT i = 0; i < count; ++i) {
            const KVSUB_ADAPTER& a = adapters[i];
            // The NUL is looked for within the array first, because the assignment to description
            // below reads up to it.
            const void* end = std::memchr(a.description, 0, sizeof a.description);
            if (a.addressLength > MAX_ADAPTER_ADDRESS_LENGTH || !end) return FALSE;
            Adapter adapter;
            adapter.description = a.description;
            adapter.address_length = a.addressLength;
            std::memcpy(adapter.address, a.address, a.addressLength);
            // Numbered from 1 in the order given; the second adapter gets index 2, which also
            // shows in its AdapterName.
            adapter.index = i + 1;
            adapter.type = MIB_IF_TYPE_ETHERNET;
            list.push_back(std::move(adapter));
        }
        // Taken only once the list is complete; the list and the flag change together, so
        // GetAdaptersInfo never sees one without the other.
        std::lock_guard<std::mutex> lk(info().m);
        info().adapters = std::move(list);
        info().own_adapters = true;
        return TRUE;
    });
}

extern "C" void kvsub_use_machine_adapters(void) {
    std::lock_guard<std::mutex> lk(info().m);
    info().own_adapters = false;
    info().adapters.clear();
}
