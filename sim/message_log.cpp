#include "message_log.hpp"

#include "host_events.hpp"
#include "host_shortcuts.hpp"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace kv::sim {
namespace {

// Window procedures may run on other threads (message-box threads, posting
// threads), so the tables have their own lock; it is never held across a
// call into Win32.
std::mutex g_mutex;

// A log that keeps its newest entries and counts the ones it let go.
template <class Entry>
struct Log {
    std::deque<Entry> entries;
    uint64_t dropped = 0;
};

// A million events of a busy test would otherwise stay in memory for the
// life of the process.
constexpr size_t kDefaultLimit = 100000;
size_t g_limit = kDefaultLimit;

std::unordered_map<uint64_t, Log<LogEntry>> g_logs;
Log<KeyLogEntry> g_keys;
std::unordered_map<uint64_t, WNDPROC> g_chained;

uint64_t key(HWND hwnd) { return reinterpret_cast<uint64_t>(hwnd); }

template <class Entry>
void append(Log<Entry>& log, const Entry& entry) {
    log.entries.push_back(entry);
    while (log.entries.size() > g_limit) {
        log.entries.pop_front();
        ++log.dropped;
    }
}

void record(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        const LogEntry entry{msg, wparam, lparam};
        append(g_logs[key(hwnd)], entry);
        if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) append(g_keys, KeyLogEntry{hwnd, entry});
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

// Call this once per window: a second call would store log_subclass_proc as its own next
// procedure.
bool log_subclass(HWND hwnd) {
    SetLastError(0);
    LONG_PTR previous = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    if (!previous) return false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Stored before the switch, so the first message to log_subclass_proc finds its chain.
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
    return it == g_logs.end() ? 0 : it->second.entries.size();
}

bool log_entry(HWND hwnd, size_t index, LogEntry* out) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_logs.find(key(hwnd));
    if (it == g_logs.end() || index >= it->second.entries.size()) return false;
    *out = it->second.entries[index];
    return true;
}

uint64_t log_dropped(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_logs.find(key(hwnd));
    return it == g_logs.end() ? 0 : it->second.dropped;
}

void log_clear(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logs.erase(key(hwnd));
}

void log_clear_all() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logs.clear();
    g_keys = Log<KeyLogEntry>{};
}

size_t log_limit() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_limit;
}

void set_log_limit(size_t limit) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_limit = limit ? limit : 1;
}

size_t key_log_size() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_keys.entries.size();
}

bool key_log_entry(size_t index, KeyLogEntry* out) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (index >= g_keys.entries.size()) return false;
    *out = g_keys.entries[index];
    return true;
}

uint64_t key_log_dropped() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_keys.dropped;
}

void key_log_clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_keys = Log<KeyLogEntry>{};
}

}  // namespace kv::sim
