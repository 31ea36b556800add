// Real Win32: the machine's version, adapters and timer ids, none settable.
#include "system_control.hpp"

#include "win32.hpp"

namespace kv::sim {

bool system_configurable() { return false; }
void system_set_windows_version(std::uint32_t, std::uint32_t, std::uint32_t) {}
bool system_set_adapters(const AdapterSetup*, unsigned) { return false; }
void system_use_machine_adapters() {}
bool system_set_next_timer_id(std::uintptr_t) { return false; }

// Asked of a window made for the question.
bool input_method_contexts() {
    HWND h = CreateWindowExW(0, KV_TEXT("STATIC"), KV_TEXT(""), 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!h) return false;
    HIMC context = ImmGetContext(h);
    DWORD conversion = 0, sentence = 0;
    const bool ok = context && ImmGetConversionStatus(context, &conversion, &sentence);
    if (context) ImmReleaseContext(h, context);
    DestroyWindow(h);
    return ok;
}

}  // namespace kv::sim
