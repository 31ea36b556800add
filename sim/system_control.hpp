// What the driver sets of the system for tests: the Windows version, the
// network adapters, the id of the next thread timer. On the Win32
// substitute each is the substitute's own control; on real Win32 the
// machine decides and nothing can be set.
#pragma once

#include <cstdint>

namespace kv::sim {

struct AdapterSetup {
    const char* description;  // NUL-terminated
    std::uint8_t address[8];
    unsigned length;
};

// Whether the version, adapters and timer ids can be set here.
bool system_configurable();
void system_set_windows_version(std::uint32_t major, std::uint32_t minor, std::uint32_t build);
bool system_set_adapters(const AdapterSetup* adapters, unsigned count);
void system_use_machine_adapters();
bool system_set_next_timer_id(std::uintptr_t id);
// Whether a window has an input-method context whose conversion status can
// be read (Wine's null display driver gives none).
bool input_method_contexts();

}  // namespace kv::sim
