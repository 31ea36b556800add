// The module names of a process: the executable's path as the process was
// started with it (simulated processes: the path they were created with;
// this process: the file /proc/self/exe names).
#include "modules.hpp"

#include <algorithm>

#include "process_internal.hpp"

using namespace kv::sub;

namespace {

// The one module value besides NULL that module_name accepts, whichever process is asked about.
const uint64_t kImageBase = 0x0000000140000000ull;  // as GetModuleHandleW(NULL) answers

enum class Part { path, base_name };

DWORD module_name(HANDLE process, HMODULE module, LPWSTR out, DWORD size, Part part) {
    return entry(0, [&]() -> DWORD {
        std::u16string name;
        {
            Lock lk(st().m);
            // On 0 this function returns without setting an error of its own, unlike the checks
            // that follow.
            const DWORD pid = process_of_handle(process, PROCESS_VM_READ,
                                                PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION);
            if (!pid) return 0;
            ProcessRec* p = find_process(pid);
            if (!p || (module && hv(module) != kImageBase)) {
                set_error(ERROR_INVALID_HANDLE);
                return 0;
            }
            // Copied so that the lock is released before the caller's buffer is written.
            name = p->exe;
        }
        if (part == Part::base_name) {
            // "C:\app\a.exe" becomes "a.exe"; a name without a separator stays whole.
            const size_t slash = name.find_last_of(u"\\/");
            if (slash != std::u16string::npos) name.erase(0, slash + 1);
        }
        // Tested after the handle, so a bad handle is reported first even with no buffer. It also
        // keeps size - 1 below from wrapping round at size 0.
        if (!out || size == 0) {
            set_error(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        // With size 5, "a.exe" is cut to "a.ex" plus the terminator and the answer is 4; a cut
        // name sets no error here.
        const DWORD n = static_cast<DWORD>(std::min<size_t>(name.size(), size - 1));
        std::copy(name.begin(), name.begin() + n, out);
        out[n] = 0;
        return n;
    });
}

}  // namespace

extern "C" DWORD K32GetModuleFileNameExW(HANDLE hProcess, HMODULE hModule, LPWSTR fileName, DWORD size) {
    return module_name(hProcess, hModule, fileName, size, Part::path);
}

extern "C" DWORD K32GetModuleBaseNameW(HANDLE hProcess, HMODULE hModule, LPWSTR baseName, DWORD size) {
    return module_name(hProcess, hModule, baseName, size, Part::base_name);
}
