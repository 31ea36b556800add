// Processes, threads, modules and kernel handles, with the simulated
// processes and threads the driver creates.
#include "process_internal.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Where 64-bit executables are loaded; the instance handle of every process.
const uint64_t kImageBase = 0x0000000140000000ull;

// A new simulated thread of a process (lock held). Everything it needs is
// allocated before it is entered anywhere, so a lack of memory changes nothing.
DWORD new_thread(State& s, ProcessRec& p) {
    auto t = std::make_shared<ThreadRec>();
    t->tid = s.next_sim_id;
    t->pid = p.pid;
    t->simulated = true;
    // Copied because `t` is moved into the map before the id is used for the last time.
    const DWORD tid = t->tid;
    // With room reserved in both vectors, the two push_back calls below cannot throw. The emplace
    // still can, but at that point nothing has been entered and the id has not been used up.
    s.simulated_threads.reserve(s.simulated_threads.size() + 1);
    p.threads.reserve(p.threads.size() + 1);
    s.threads.emplace(tid, std::move(t));
    s.next_sim_id += 4;
    s.simulated_threads.push_back(tid);
    p.threads.push_back(tid);
    return tid;
}

}  // namespace

extern "C" DWORD GetCurrentProcessId(void) {
    return entry(0, [&]() -> DWORD { return current_identity().pid; });
}
extern "C" DWORD GetCurrentThreadId(void) {
    return entry(0, [&]() -> DWORD { return current_identity().tid; });
}
// Pseudo handles: constants, nothing that can fail.
extern "C" HANDLE GetCurrentProcess(void) { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }
extern "C" HANDLE GetCurrentThread(void) { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

extern "C" HANDLE OpenProcess(DWORD desiredAccess, BOOL, DWORD processId) {
    return entry(nullptr, [&]() -> HANDLE {
        Lock lk(st().m);
        // Process id 0 is refused without a lookup.
        ProcessRec* p = processId ? find_process(processId) : nullptr;
        if (!p) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // One denied bit refuses the whole request: with denied_access 0x0010, asking for 0x0410
        // fails, while 0x0400 alone passes.
        if (desiredAccess & p->denied_access) {
            set_error(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        auto k = std::make_shared<KernelObject>();
        k->pid = processId;
        // The granted rights stay with the handle. process_of_handle checks these and not
        // denied_access, so a later kvsub_deny_process_access does not narrow a handle that is
        // already open.
        k->access = desiredAccess;
        uint64_t v = st().handles.add(HandleKind::Process, std::move(k));
        if (!v) set_error(ERROR_NOT_ENOUGH_MEMORY);
        return as_handle<HANDLE>(v);
    });
}

namespace kv::sub {

DWORD process_of_handle(HANDLE process, DWORD needed, DWORD one_of) {
    // The pseudo handle has no table entry and skips the rights check. It follows the current
    // identity, so after kvsub_push_identity it stands for the process pushed.
    if (process == GetCurrentProcess()) return current_identity().pid;
    const auto* k = st().handles.get<KernelObject>(hv(process), HandleKind::Process);
    if (!k) {
        set_error(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Every bit of `needed` must be there, but a single bit of `one_of` is enough, and a `one_of`
    // of 0 turns the second test off. With needed 0x0010 and one_of 0x1400, access 0x0410 passes
    // and 0x0010 fails.
    if ((k->access & needed) != needed || (one_of && (k->access & one_of) == 0)) {
        set_error(ERROR_ACCESS_DENIED);
        return 0;
    }
    return k->pid;
}

DWORD process_of_handle(HANDLE process, DWORD needed) { return process_of_handle(process, needed, 0); }

}  // namespace kv::sub

extern "C" BOOL CloseHandle(HANDLE handle) {
    return entry(FALSE, [&]() -> BOOL {
        // Closing a pseudo handle succeeds and removes nothing.
        if (handle == GetCurrentProcess() || handle == GetCurrentThread()) return TRUE;
        Lock lk(st().m);
        uint64_t v = hv(handle);
        // A handle of another kind is refused and stays in the table.
        if (!st().handles.find(v, HandleKind::Process) && !st().handles.find(v, HandleKind::Thread)) {
            set_error(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        st().handles.remove(v);
        return TRUE;
    });
}

extern "C" HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    return entry(nullptr, [&]() -> HMODULE {
        // Only the null name is answered; a named module is reported as not found.
        if (!moduleName) return as_handle<HMODULE>(kImageBase);
        set_error(ERROR_MOD_NOT_FOUND);
        return nullptr;
    });
}

// ---------------------------------------------------------------- simulated processes and threads

extern "C" DWORD kvsub_create_process(LPCWSTR exePath) {
    return entry(0, [&]() -> DWORD {
        if (!exePath || !exePath[0]) return 0;
        State& s = st();
        Lock lk(s.m);
        auto p = std::make_shared<ProcessRec>();
        p->pid = s.next_sim_id;
        // Processes and threads draw on the same counter, so their ids differ. Starting at 1000,
        // the process gets 1000, its first thread 1004, and the next id is 1008.
        s.next_sim_id += 4;
        p->exe = exePath;
        p->simulated = true;
        p->threads.reserve(1);
        const DWORD pid = p->pid;
        // The reference stays valid after `p` is moved from, since the map then owns the same
        // object.
        ProcessRec& rec = *p;
        s.processes.emplace(pid, std::move(p));
        try {
            new_thread(s, rec);
        } catch (...) {
            s.processes.erase(pid);  // no process without its first thread
            throw;
        }
        return pid;
    });
}

extern "C" DWORD kvsub_create_thread(DWORD processId) {
    return entry(0, [&]() -> DWORD {
        State& s = st();
        Lock lk(s.m);
        ProcessRec* p = find_process(processId);
        // The system process takes no simulated threads.
        if (!p || processId == s.system_pid) return 0;
        return new_thread(s, *p);
    });
}

extern "C" DWORD kvsub_primary_thread(DWORD processId) {
    return entry(0, [&]() -> DWORD {
        State& s = st();
        Lock lk(s.m);
        ProcessRec* p = find_process(processId);
        if (!p) return 0;
        if (!p->simulated) {
            // current_thread() is called for its effect on first_real_tid, which is read right
            // after. Under a simulated identity it is not called, so the answer is 0 while no real
            // thread has been noted.
            if (!s.first_real_tid && current_identity().pid == s.real_pid) current_thread();
            return s.first_real_tid;
        }
        return p->threads.empty() ? 0 : p->threads.front();
    });
}

extern "C" DWORD kvsub_process_path(DWORD processId, LPWSTR buffer, DWORD size) {
    return entry(0, [&]() -> DWORD {
        Lock lk(st().m);
        ProcessRec* p = find_process(processId);
        // Size 0 has to be turned away here, because `size - 1` below would wrap to the largest
        // DWORD.
        if (!p || !buffer || size == 0) return 0;
        // `size` counts the terminator, the result does not: a path of 20 characters with size 8
        // copies 7 and answers 7.
        DWORD n = static_cast<DWORD>(std::min<size_t>(p->exe.size(), size - 1));
        std::copy(p->exe.begin(), p->exe.begin() + n, buffer);
        buffer[n] = 0;
        return n;
    });
}

extern "C" BOOL kvsub_deny_process_access(DWORD processId, DWORD rights) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        ProcessRec* p = find_process(processId);
        if (!p) return FALSE;
        // Replaces the earlier denial rather than adding to it; 0 lifts it.
        p->denied_access = rights;
        return TRUE;
    });
}

extern "C" BOOL kvsub_push_identity(DWORD processId, DWORD threadId) {
    return entry(FALSE, [&]() -> BOOL {
        State& s = st();
        {
            Lock lk(s.m);
            ProcessRec* p = find_process(processId);
            if (!p) return FALSE;
            // Thread id 0 selects the primary thread, found the same way as in
            // kvsub_primary_thread.
            if (!threadId) {
                if (p->simulated) {
                    threadId = p->threads.empty() ? 0 : p->threads.front();
                } else {
                    if (!s.first_real_tid && current_identity().pid == s.real_pid) current_thread();
                    threadId = s.first_real_tid;
                }
            }
            ThreadRec* t = find_thread(threadId);
            // Keeps the pushed pair consistent: a thread of another process is refused, as is a
            // process that has no thread yet.
            if (!t || t->pid != processId) return FALSE;
        }
        push_identity(Identity{processId, threadId});
        return TRUE;
    });
}

extern "C" BOOL kvsub_pop_identity(void) {
    return entry(FALSE, [&]() -> BOOL { return pop_identity() ? TRUE : FALSE; });
}
