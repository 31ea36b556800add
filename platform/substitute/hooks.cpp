// Keyboard hooks and their chains.
//
// A chain is run from a snapshot of its hooks: a hook removed while the
// chain runs is skipped when its turn comes, a hook added is first called
// for the next keystroke. CallNextHookEx finds the chain it belongs to on a
// per-thread stack, so chains may nest (a hook that sends input runs the
// low-level chain again inside its own call).
#include "keyboard_internal.hpp"

#include <atomic>
#include <memory>
#include <vector>

using namespace kv::sub;

namespace {

struct Hook {
    HHOOK handle = nullptr;
    int kind = 0;
    HOOKPROC proc = nullptr;
    DWORD thread = 0;  // WH_KEYBOARD: the thread hooked, 0 for every thread
    Identity owner{};  // the thread that installed it: low-level hooks run as it
    // Set with the lock held as the hook is removed; read without it by
    // the chains that still hold the hook.
    std::atomic<bool> removed{false};
};

// Hook handles come from a range of their own, apart from windows and menus.
constexpr uint64_t kFirstHandle = 0x02000016;
constexpr uint64_t kHandleStep = 4;
constexpr uint64_t kLastHandle = 0x02FFFFFE;

// Guarded by the state's mutex; in the order the hooks were installed.
std::vector<std::shared_ptr<Hook>> g_hooks;
uint64_t g_next_handle = kFirstHandle;

struct Chain {
    std::vector<std::shared_ptr<Hook>> hooks;  // in calling order
    size_t at = 0;                              // the hook running
};
thread_local std::vector<Chain*> t_chains;

// Calls the first hook from position `from` on that is still installed.
LRESULT run_from(Chain& chain, size_t from, int code, WPARAM wp, LPARAM lp) {
    for (size_t i = from; i < chain.hooks.size(); ++i) {
        const Hook& hook = *chain.hooks[i];
        if (hook.removed.load(std::memory_order_acquire)) continue;
        chain.at = i;
        if (hook.kind == WH_KEYBOARD_LL) {
            IdentityScope as_owner(hook.owner.pid, hook.owner.tid);
            return call_app([&] { return hook.proc(code, wp, lp); });
        }
        return call_app([&] { return hook.proc(code, wp, lp); });
    }
    return 0;
}

LRESULT run_chain(std::vector<std::shared_ptr<Hook>> hooks, int code, WPARAM wp, LPARAM lp) {
    if (hooks.empty()) return 0;
    Chain chain{std::move(hooks), 0};
    t_chains.push_back(&chain);
    struct Pop {
        ~Pop() { t_chains.pop_back(); }
    } pop;
    return run_from(chain, 0, code, wp, lp);
}

bool hooks_thread(const Hook& h, DWORD tid) {
    return h.kind == WH_KEYBOARD && !h.removed && (h.thread == tid || h.thread == 0);
}

}  // namespace

namespace kv::sub {

bool has_keyboard_hooks(DWORD tid) {
    for (const auto& h : g_hooks)
        if (hooks_thread(*h, tid)) return true;
    return false;
}

LRESULT call_keyboard_hooks(int code, WPARAM vk, LPARAM lp) {
    std::vector<std::shared_ptr<Hook>> chain;
    {
        Lock lk(st().m);
        const DWORD tid = current_identity().tid;
        // The thread's own hooks first, then those of every thread; newest first.
        for (auto it = g_hooks.rbegin(); it != g_hooks.rend(); ++it)
            if (hooks_thread(**it, tid) && (*it)->thread == tid) chain.push_back(*it);
        for (auto it = g_hooks.rbegin(); it != g_hooks.rend(); ++it)
            if (hooks_thread(**it, tid) && (*it)->thread == 0) chain.push_back(*it);
    }
    return run_chain(std::move(chain), code, vk, lp);
}

LRESULT call_low_level_hooks(WPARAM msg, KBDLLHOOKSTRUCT* info) {
    std::vector<std::shared_ptr<Hook>> chain;
    {
        Lock lk(st().m);
        for (auto it = g_hooks.rbegin(); it != g_hooks.rend(); ++it)
            if ((*it)->kind == WH_KEYBOARD_LL && !(*it)->removed) chain.push_back(*it);
    }
    return run_chain(std::move(chain), HC_ACTION, msg, reinterpret_cast<LPARAM>(info));
}

}  // namespace kv::sub

extern "C" HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    return entry(nullptr, [&]() -> HHOOK {
        if (!proc) {
            set_error(ERROR_INVALID_FILTER_PROC);
            return nullptr;
        }
        Lock lk(st().m);
        const Identity self = current_identity();
        switch (idHook) {
            case WH_KEYBOARD:
                if (threadId == 0 && !module) {
                    set_error(ERROR_HOOK_NEEDS_HMOD);
                    return nullptr;
                }
                if (threadId == self.tid) current_thread();
                if (threadId != 0 && !find_thread(threadId)) {
                    set_error(ERROR_INVALID_PARAMETER);
                    return nullptr;
                }
                break;
            case WH_KEYBOARD_LL:
                if (threadId != 0) {  // a low-level hook sees the whole desktop
                    set_error(ERROR_INVALID_PARAMETER);
                    return nullptr;
                }
                break;
            default:
                set_error(ERROR_INVALID_HOOK_FILTER);
                return nullptr;
        }
        if (g_next_handle > kLastHandle) {
            set_error(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        auto hook = std::make_shared<Hook>();
        hook->handle = as_handle<HHOOK>(g_next_handle);
        hook->kind = idHook;
        hook->proc = proc;
        hook->thread = idHook == WH_KEYBOARD ? threadId : 0;
        hook->owner = self;
        g_hooks.push_back(hook);
        g_next_handle += kHandleStep;
        return hook->handle;
    });
}

extern "C" BOOL UnhookWindowsHookEx(HHOOK hook) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        for (auto it = g_hooks.begin(); it != g_hooks.end(); ++it) {
            if ((*it)->handle != hook) continue;
            (*it)->removed.store(true, std::memory_order_release);  // a chain running now skips it
            g_hooks.erase(it);
            return TRUE;
        }
        set_error(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    });
}

extern "C" LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
    return entry(0, [&]() -> LRESULT {
        if (t_chains.empty()) return 0;
        Chain& chain = *t_chains.back();
        return run_from(chain, chain.at + 1, code, wParam, lParam);
    });
}
