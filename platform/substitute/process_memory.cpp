// Reading the memory of a process, and pages with chosen protection.
#include "process_memory.hpp"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <vector>

#include "process_internal.hpp"

using namespace kv::sub;

namespace {

size_t page_size() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

inline uintptr_t address_of(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Copies what the kernel can reach of [from, from + n) into [to, to + n),
// without ever touching an address itself; answers the bytes copied before
// the first byte that could not be read or written.
size_t copy_reachable(const void* from, void* to, size_t n) {
    const pid_t self = getpid();
    iovec local{to, n};
    iovec remote{const_cast<void*>(from), n};
    // First try the whole range in one call. The kernel reports a bad address as an error or a
    // short count instead of raising a signal. A short result is discarded and the copy starts
    // over in pieces.
    ssize_t got = process_vm_readv(self, &local, 1, &remote, 1, 0);
    if (got >= 0 && static_cast<size_t>(got) == n) return n;

    // A transfer stops at whole iovec elements only: split both ranges at
    // every page boundary of either, so the count says where it stopped.
    const size_t page = page_size();
    size_t done = 0;
    while (done < n) {
        iovec locals[IOV_MAX], remotes[IOV_MAX];
        int count = 0;
        size_t batch = 0;
        while (count < IOV_MAX && done + batch < n) {
            const uintptr_t src = address_of(from) + done + batch, dst = address_of(to) + done + batch;
            // No chunk crosses a page boundary on either side. With 4096-byte pages, source offset
            // 4000, destination offset 100 and n = 5000, the chunks are 96, 3900, 196 and 808.
            size_t chunk = std::min(page - src % page, page - dst % page);
            chunk = std::min(chunk, n - done - batch);
            remotes[count] = iovec{reinterpret_cast<void*>(src), chunk};
            locals[count] = iovec{reinterpret_cast<void*>(dst), chunk};
            ++count;
            batch += chunk;
        }
        got = process_vm_readv(self, locals, static_cast<unsigned long>(count), remotes,
                               static_cast<unsigned long>(count), 0);
        // A failure on the first chunk of a batch gives -1; what earlier batches copied still
        // counts.
        if (got <= 0) return done;
        done += static_cast<size_t>(got);
        // A short batch ended at a chunk boundary, so `done` is the exact offset of the page that
        // stopped it.
        if (static_cast<size_t>(got) < batch) return done;
    }
    return done;
}

// Whether the byte at p can be read, asked of the kernel.
bool readable(const void* p) {
    char byte;
    // The destination is a local variable, so a failure here points to the source address.
    iovec local{&byte, 1};
    iovec remote{const_cast<void*>(p), 1};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == 1;
}

int prot_of(DWORD protect) {
    switch (protect) {
        case PAGE_NOACCESS:
            return PROT_NONE;
        case PAGE_READONLY:
            return PROT_READ;
        case PAGE_READWRITE:
            return PROT_READ | PROT_WRITE;
        default:
            // Negative, because PROT_NONE is 0 and has to remain a valid answer.
            return -1;
    }
}

// The allocations VirtualAlloc made: base -> protection of each page.
std::map<uintptr_t, std::vector<DWORD>>& allocations() {
    // Never destroyed, so it can still be used while the program exits. The callers hold the state
    // lock while they use it.
    static auto* table = new std::map<uintptr_t, std::vector<DWORD>>();
    return *table;
}

}  // namespace

extern "C" BOOL ReadProcessMemory(HANDLE hProcess, LPCVOID address, LPVOID buffer, SIZE_T n, SIZE_T* read) {
    return entry(FALSE, [&]() -> BOOL {
        {
            // The lock covers only the handle check; the copy runs without it. The process id
            // serves only as a yes or no, since all simulated processes share this address space.
            Lock lk(st().m);
            if (!process_of_handle(hProcess, PROCESS_VM_READ)) return FALSE;
        }
        // Reading 0 bytes succeeds whatever the addresses are, but still needs a handle with the
        // right.
        const size_t done = n ? copy_reachable(address, buffer, n) : 0;
        // Set before the outcome is tested, so a short read reports its count too. A refused
        // handle leaves *read untouched.
        if (read) *read = done;
        if (done == n) return TRUE;
        // Stopped short: at the source (partial copy) or at the destination.
        set_error(readable(static_cast<const char*>(address) + done) ? ERROR_NOACCESS : ERROR_PARTIAL_COPY);
        return FALSE;
    });
}

extern "C" LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    return entry(nullptr, [&]() -> LPVOID {
        const int prot = prot_of(protect);
        // MEM_COMMIT may come alone or with MEM_RESERVE; MEM_RESERVE alone is refused.
        if (address || size == 0 || prot < 0 || (allocationType & MEM_COMMIT) == 0 ||
            (allocationType & ~static_cast<DWORD>(MEM_COMMIT | MEM_RESERVE)) != 0) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const size_t page = page_size();
        // Rounds up to whole pages: 5000 bytes with 4096-byte pages take 2.
        const size_t pages = (size + page - 1) / page;
        // Allocated before the mapping, so running out of memory here leaves nothing to undo.
        std::vector<DWORD> protections(pages, protect);
        Lock lk(st().m);
        auto& table = allocations();
        void* p = mmap(nullptr, pages * page, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            set_error(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        try {
            table.emplace(address_of(p), std::move(protections));
        } catch (...) {
            // Without a table entry VirtualFree could not find these pages again, so they are
            // given back before the exception goes on.
            munmap(p, pages * page);
            throw;
        }
        return p;
    });
}

extern "C" BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD newProtect, DWORD* oldProtect) {
    return entry(FALSE, [&]() -> BOOL {
        const int prot = prot_of(newProtect);
        if (prot < 0 || size == 0) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const size_t page = page_size();
        const uintptr_t first = address_of(address) / page * page;
        const uintptr_t end = address_of(address) + size;
        Lock lk(st().m);
        auto& table = allocations();
        // upper_bound finds the first allocation that starts above `first`, so the one before it
        // is the only one that can contain the address. At begin() there is none before it.
        auto it = table.upper_bound(first);
        if (it == table.begin()) {
            set_error(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        --it;
        std::vector<DWORD>& pages = it->second;
        // The start is rounded down and the end up, so each page touched is included. With
        // 4096-byte pages, 200 bytes at base + 4000 give from = 0 and to = 2.
        const size_t from = (first - it->first) / page, to = (end - it->first + page - 1) / page;
        // `from` fails for an address past the allocation's end, `to` for a range that runs out of
        // it.
        if (from >= pages.size() || to > pages.size()) {
            set_error(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        // Done before the table is updated, so a failure leaves the recorded protections as they
        // were.
        if (mprotect(reinterpret_cast<void*>(first), (to - from) * page, prot) != 0) {
            set_error(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        // Must be read before the fill below overwrites it.
        if (oldProtect) *oldProtect = pages[from];
        std::fill(pages.begin() + static_cast<long>(from), pages.begin() + static_cast<long>(to), newProtect);
        return TRUE;
    });
}

extern "C" BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        auto& table = allocations();
        auto it = table.find(address_of(address));
        // Only the exact base address is found; one inside an allocation is refused.
        if (freeType != MEM_RELEASE || size != 0 || it == table.end()) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The length comes from the table entry, so the entry is erased only afterwards.
        munmap(address, it->second.size() * page_size());
        table.erase(it);
        return TRUE;
    });
}
