#include "message_log.hpp"

#include "host_events.hpp"
#include "host_shortcuts.hpp"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace kv::sim {
namespace {

// Window procedures may run on other threads (message-box threads, posting
// threads), so the tables have their own lock; it is never held across a
// call into Win32.
std::mutex g_mutex;
std::unordered_map<uint64_t, std::vector<LogEntry>> g_logs;
std::unordered_map<uint64_t, WNDPROC> g_chained;

uint64_t key(HWND hwnd) { return reinterpret_cast<uint64_t>(hwnd); }

void record(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_logs[key(hwnd)].push_back(LogEntry{msg, wparam, lparam});
    } catch (...) {
        // Out of memory: the entry is lost, the message still goes through.
    }
}

}  // namespace

LRESULT CALLBACK log_class_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    record(hwnd, msg, wparam, lparam);
    host_message(hwnd, msg, wparam, lparam);
    if (host_handles_key(hwnd, msg, wparam)) return 0;
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK log_subclass_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    record(hwnd, msg, wparam, lparam);
    host_message(hwnd, msg, wparam, lparam);
    WNDPROC next = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_chained.find(key(hwnd));
        if (it != g_chained.end()) next = it->second;
        if (msg == WM_NCDESTROY && it != g_chained.end()) g_chained.erase(it);
    }
    return next ? CallWindowProcW(next, hwnd, msg, wparam, lparam)
                : DefWindowProcW(hwnd, msg, wparam, lparam);
}

bool log_subclass(HWND hwnd) {
    SetLastError(0);
    LONG_PTR previous = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    if (!previous) return false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_chained[key(hwnd)] = reinterpret_cast<WNDPROC>(previous);
    }
    if (!SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(log_subclass_proc))) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_chained.erase(key(hwnd));
        return false;
    }
    return true;
}

size_t log_size(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_logs.find(key(hwnd));
    return it == g_logs.end() ? 0 : it->second.size();
}

bool log_entry(HWND hwnd, size_t index, LogEntry* out) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_logs.find(key(hwnd));
    if (it == g_logs.end() || index >= it->second.size()) return false;
    *out = it->second[index];
    return true;
}

void log_clear(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logs.erase(key(hwnd));
}

}  // namespace kv::sim
