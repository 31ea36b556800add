// The driver's system settings on the Win32 substitute.
#include "system_control.hpp"

#include <cstring>
#include <vector>

#include "win32.hpp"

namespace kv::sim {

// Passes settings straight to the substitute; only adapters are first checked and copied into its
// own record type, and one that does not fit refuses the whole list.
bool system_configurable() { return true; }

void system_set_windows_version(std::uint32_t major, std::uint32_t minor, std::uint32_t build) {
    kvsub_set_windows_version(major, minor, build);
}

bool system_set_adapters(const AdapterSetup* adapters, unsigned count) {
    std::vector<KVSUB_ADAPTER> list(count);
    for (unsigned i = 0; i < count; ++i) {
        const size_t n = std::strlen(adapters[i].description);
        // The description needs room for its NUL, hence >=, while an address may fill its array
        // exactly. Returning here changes nothing in the substitute, which gets the list only once
        // it is complete.
        if (n >= sizeof list[i].description || adapters[i].length > sizeof list[i].address) return false;
        std::memcpy(list[i].description, adapters[i].description, n + 1);
        std::memcpy(list[i].address, adapters[i].address, adapters[i].length);
        list[i].addressLength = adapters[i].length;
    }
    return kvsub_set_adapters(list.data(), count) != FALSE;
}

void system_use_machine_adapters() { kvsub_use_machine_adapters(); }

bool system_set_next_timer_id(std::uintptr_t id) { return kvsub_set_next_thread_timer_id(id) != FALSE; }

bool input_method_contexts() { return true; }

}  // namespace kv::sim
