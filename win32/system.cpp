// KAVRO::System: the Windows version, system metrics and the hardware
// addresses of the network adapters.
#include <cstring>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/modules.hpp"
#include "core/text.hpp"
#include "platform/win32.hpp"

namespace kv {
namespace {

VALUE get_windows_version(VALUE) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExW(&info);
    return DBL2NUM(static_cast<double>(info.dwMajorVersion) + static_cast<double>(info.dwMinorVersion) * 0.1);
}

VALUE get_metrics(VALUE, VALUE index) { return INT2NUM(GetSystemMetrics(arg_i32(index))); }

// "00:1A:2B:3C:4D:5E" from the address bytes.
VALUE hardware_address(const BYTE* address, UINT length) {
    static const char digits[] = "0123456789ABCDEF";
    char text[3 * MAX_ADAPTER_ADDRESS_LENGTH] = {};
    size_t n = 0;
    for (UINT i = 0; i < length && i < MAX_ADAPTER_ADDRESS_LENGTH; ++i) {
        if (i > 0) text[n++] = ':';
        text[n++] = digits[address[i] >> 4];
        text[n++] = digits[address[i] & 0xF];
    }
    return string_from_bytes(text, n);
}

// The adapter list lives in a Ruby String (its own heap block, aligned for
// the list), so that it is freed whatever raises while the Hash is built.
VALUE get_mac_addresses(VALUE) {
    VALUE result = rb_hash_new();
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return result;
    VALUE buffer = rb_str_new(nullptr, static_cast<long>(size));
    auto* list = reinterpret_cast<IP_ADAPTER_INFO*>(RSTRING_PTR(buffer));
    if (GetAdaptersInfo(list, &size) != ERROR_SUCCESS) return result;
    for (const IP_ADAPTER_INFO* a = list; a; a = a->Next) {
        const char* end = static_cast<const char*>(std::memchr(a->Description, 0, sizeof a->Description));
        const size_t length = end ? static_cast<size_t>(end - a->Description) : sizeof a->Description;
        rb_hash_aset(result, string_from_bytes(a->Description, length),
                     hardware_address(a->Address, a->AddressLength));
    }
    RB_GC_GUARD(buffer);
    return result;
}

const Function kFunctions[] = {
    fn<0>("get_windows_version", get_windows_version),
    fn<1>("get_metrics", get_metrics),
    fn<0>("get_mac_addresses", get_mac_addresses),
};

}  // namespace

void init_system(VALUE mKavro) {
    VALUE mSystem = rb_define_module_under(mKavro, "System");
    define_module_functions(mSystem, kFunctions);
}

}  // namespace kv
