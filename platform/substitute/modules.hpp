// The module names of a process (the PSAPI functions kernel32 exports as
// K32...): the path and file name of a process's executable, for this
// process and the simulated ones.
#pragma once

#include "types.hpp"

extern "C" {

// hModule NULL (or the process's instance handle) is the executable; the
// process handle needs PROCESS_QUERY_INFORMATION (or ..._LIMITED_...) and
// PROCESS_VM_READ, else ERROR_ACCESS_DENIED. The text is cut to size - 1
// characters and always terminated; the answer is the number of characters
// copied, terminator excluded, 0 on failure (ERROR_INVALID_HANDLE for an
// unknown handle or module, ERROR_INSUFFICIENT_BUFFER when size is 0).
DWORD K32GetModuleFileNameExW(HANDLE hProcess, HMODULE hModule, LPWSTR fileName, DWORD size);
// The same for the file name alone: what follows the last '\' (or '/').
DWORD K32GetModuleBaseNameW(HANDLE hProcess, HMODULE hModule, LPWSTR baseName, DWORD size);

}  // extern "C"
