// The driver's backend on the Win32 substitute.
#include "backend.hpp"

#include "substitute/sim_control.hpp"

namespace kv::sim {
namespace {

// Keeps no state of its own: clock, processes and identities live behind the kvsub_ calls, so
// every user of backend() shares them.
class SubstituteBackend final : public Backend {
  public:
    bool has_virtual_clock() const override { return true; }
    bool has_simulated_processes() const override { return true; }
    uint64_t tick_count() override { return kvsub_clock(); }
    int pump(uint32_t ms) override { return kvsub_pump(ms); }
    uint32_t create_process(const WCHAR* exe_path) override { return kvsub_create_process(exe_path); }
    uint32_t create_thread(uint32_t pid) override { return kvsub_create_thread(pid); }
    uint32_t primary_thread(uint32_t pid) override { return kvsub_primary_thread(pid); }
    // A successful push stays in force until end_as pops it. After false there is nothing to pop,
    // which is why as_owner calls end_as only when this answered true.
    bool begin_as(uint32_t pid, uint32_t tid) override { return kvsub_push_identity(pid, tid) != FALSE; }
    void end_as() override { kvsub_pop_identity(); }
    bool deny_process_access(uint32_t pid, uint32_t rights) override {
        return kvsub_deny_process_access(pid, rights) != FALSE;
    }
};

}  // namespace

Backend& backend() {
    // Built on the first call, which Init_kavro_sim makes before any window exists.
    static SubstituteBackend instance;
    return instance;
}

}  // namespace kv::sim
