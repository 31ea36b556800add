// The driver's backend on real Win32 (Windows, or Wine): real milliseconds
// and the thread's real message loop. Real Win32 has no processes that stand
// for other programs, and a thread cannot act as another, so those are
// reported as unavailable.
#include "backend.hpp"

#include <commctrl.h>

namespace kv::sim {
namespace {

class Win32Backend final : public Backend {
  public:
    Win32Backend() {
        // The host's bars are common controls (status bar, tab control, toolbar).
        INITCOMMONCONTROLSEX icc{};
        icc.dwSize = sizeof icc;
        icc.dwICC = ICC_BAR_CLASSES | ICC_TAB_CLASSES;
        InitCommonControlsEx(&icc);
    }
    bool has_virtual_clock() const override { return false; }
    bool has_simulated_processes() const override { return false; }
    uint64_t tick_count() override { return GetTickCount64(); }

    // Dispatches what is waiting, then keeps the loop running until ms
    // milliseconds have passed.
    int pump(uint32_t ms) override {
        const ULONGLONG deadline = GetTickCount64() + ms;
        int dispatched = 0;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
                ++dispatched;
            }
            ULONGLONG now = GetTickCount64();
            if (now >= deadline) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        }
        return dispatched;
    }

    uint32_t create_process(const WCHAR*) override { return 0; }
    uint32_t create_thread(uint32_t) override { return 0; }
    uint32_t primary_thread(uint32_t) override { return 0; }
    bool begin_as(uint32_t pid, uint32_t tid) override {
        return pid == GetCurrentProcessId() && (tid == 0 || tid == GetCurrentThreadId());
    }
    void end_as() override {}
    bool deny_process_access(uint32_t, uint32_t) override { return false; }
};

}  // namespace

Backend& backend() {
    static Win32Backend instance;
    return instance;
}

}  // namespace kv::sim
