// Process handles seen from inside the substitute. Internal: only the
// substitute's own sources include this header.
#pragma once

#include "state.hpp"

namespace kv::sub {

// The process a process handle stands for, when the handle grants every
// right of `needed` (GetCurrentProcess() grants all). Sets the last error
// and answers 0 otherwise: ERROR_INVALID_HANDLE for what is no process
// handle, ERROR_ACCESS_DENIED for a missing right. Lock held.
DWORD process_of_handle(HANDLE process, DWORD needed);

// As process_of_handle, with "any one of" the rights in `one_of` needed too.
DWORD process_of_handle(HANDLE process, DWORD needed, DWORD one_of);

}  // namespace kv::sub
