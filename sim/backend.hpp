// What the KavroSim driver needs beyond ordinary Win32 calls. Windows,
// messages, menus and timers go through Win32 itself (so the driver works on
// real windows too); the clock, simulated processes and acting as another
// thread depend on where the driver runs and go through this interface.
#pragma once

#include <cstdint>

#include "win32.hpp"

namespace kv::sim {

class Backend {
  public:
    virtual ~Backend() = default;
    // What this backend can give that ordinary Win32 calls cannot: a clock
    // that moves only when the loop is pumped, and processes and threads
    // that stand for other programs. A driver call that needs a missing
    // capability raises NotImplementedError naming it, so tests can skip.
    virtual bool has_virtual_clock() const = 0;
    virtual bool has_simulated_processes() const = 0;
    // Milliseconds, as GetTickCount64 reports them.
    virtual uint64_t tick_count() = 0;
    // Runs the message loop for `ms` milliseconds; answers the messages dispatched.
    virtual int pump(uint32_t ms) = 0;
    // A process standing for another program; 0 when none can be made.
    virtual uint32_t create_process(const WCHAR* exe_path) = 0;
    // A further thread of a process; 0 when the process is unknown.
    virtual uint32_t create_thread(uint32_t pid) = 0;
    // The first thread of a process; 0 when unknown.
    virtual uint32_t primary_thread(uint32_t pid) = 0;
    // Starts acting as a thread of a process (tid 0: its first thread) until
    // the matching end_as; false when that is not possible.
    virtual bool begin_as(uint32_t pid, uint32_t tid) = 0;
    virtual void end_as() = 0;
    // From now on OpenProcess refuses these rights for the process, as for
    // a process of another user; false when that is not possible.
    virtual bool deny_process_access(uint32_t pid, uint32_t rights) = 0;
};

Backend& backend();

}  // namespace kv::sim
