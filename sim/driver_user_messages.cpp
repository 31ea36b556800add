// KavroSim: user message records by hand, and a host's main window that
// records (and echoes) the user messages it is sent.
//
//   send_user_record(target, id, bytes, sender: nil, address: nil, guard: false) -> Integer
//     sends message 0x5000 + id to target with wParam sender and lParam the
//     address of a copy of bytes (a binary String, taken as it is), as the
//     sender's thread; with guard: the bytes end exactly where an
//     unreadable page begins; with address: that address is sent instead.
//   watch_user_messages(h, echo = false): from now on the window records the
//     records it is sent (read out of the sender's memory as a receiving
//     host reads them); with echo it sends each record straight back to the
//     sender, as from itself. Windows of this process (or, on the
//     substitute, of simulated ones) only.
//   user_messages(h) -> [[id, sender, bytes], ...], clear_user_messages(h)
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "core/define.hpp"
#include "driver.hpp"

namespace kv::sim {
namespace {

constexpr UINT kFirst = 0x5000, kLast = 0x5FFF;

// ---- Records in memory

// Bytes placed in pages of their own; with `guard` the page right after the
// last byte cannot be read. Released by the destructor.
class PlacedBytes {
  public:
    PlacedBytes(const char* bytes, std::size_t n, bool guard) {
        const std::size_t page = 4096;
        const std::size_t data_pages = (n + page - 1) / page + 1;
        size_ = (data_pages + 1) * page;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, size_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!base_) return;
        char* end = base_ + data_pages * page;
        DWORD old = 0;
        if (guard) VirtualProtect(end, page, PAGE_NOACCESS, &old);
        start_ = guard ? end - n : base_;
        if (n) memcpy(start_, bytes, n);
    }
    ~PlacedBytes() {
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }
    PlacedBytes(const PlacedBytes&) = delete;
    PlacedBytes& operator=(const PlacedBytes&) = delete;
    char* start() const { return start_; }

  private:
    char* base_ = nullptr;
    char* start_ = nullptr;
    std::size_t size_ = 0;
};

struct Sending {
    HWND target;
    UINT message;
    HWND sender;
    const char* bytes;
    std::size_t length;
    bool guard;
    bool fixed_address;
    std::uint64_t address;
};

// No Ruby here: the receiver's observers run inside the send, protected.
bool send_record(const Sending& s, LRESULT* result) {
    PlacedBytes placed(s.bytes, s.length, s.guard);
    if (!placed.start()) return false;
    const LPARAM lp = s.fixed_address ? static_cast<LPARAM>(s.address) : reinterpret_cast<LPARAM>(placed.start());
    *result = IsWindow(s.sender)
                  ? as_owner(s.sender, [&] { return SendMessageW(s.target, s.message, reinterpret_cast<WPARAM>(s.sender), lp); })
                  : SendMessageW(s.target, s.message, reinterpret_cast<WPARAM>(s.sender), lp);
    return true;
}

VALUE send_user_record(int argc, VALUE* argv, VALUE) {
    VALUE target, id, bytes, opts;
    rb_scan_args(argc, argv, "3:", &target, &id, &bytes, &opts);
    ID keys[3] = {rb_intern("sender"), rb_intern("address"), rb_intern("guard")};
    VALUE v[3] = {Qundef, Qundef, Qundef};
    if (!NIL_P(opts)) rb_get_kwargs(opts, keys, 0, 3, v);
    StringValue(bytes);
    Sending s{};
    s.target = window_arg(target);
    const std::uint32_t offset = u32_arg(id);
    if (offset > kLast - kFirst) rb_raise(rb_eRangeError, "a user message id is 0 to 4095");
    s.message = kFirst + offset;
    s.sender = v[0] == Qundef ? nullptr : window_arg(v[0]);
    s.fixed_address = v[1] != Qundef && !NIL_P(v[1]);
    s.address = s.fixed_address ? bits64_arg(v[1]) : 0;
    s.guard = v[2] != Qundef && RTEST(v[2]);
    s.bytes = RSTRING_PTR(bytes);
    s.length = static_cast<std::size_t>(RSTRING_LEN(bytes));
    LRESULT result = 0;
    const bool sent = send_record(s, &result);
    RB_GC_GUARD(bytes);
    if (!sent) rb_raise(rb_eNoMemError, "no pages for the record");
    return LL2NUM(result);
}

// ---- Windows that record what they are sent

struct Received {
    UINT id;
    HWND sender;
    std::string bytes;
};

struct Watch {
    WNDPROC saved = nullptr;
    bool echo = false;
    std::vector<Received> log;
};

std::map<HWND, Watch>& watches() {
    static auto* table = new std::map<HWND, Watch>();
    return *table;
}

bool read_exactly(HANDLE process, std::uint64_t address, void* out, std::size_t n) {
    SIZE_T got = 0;
    return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), out, n, &got) &&
           got == n;
}

// The record as the sender wrote it: header, payload and, for byte types,
// the count, the bytes and the closing byte. Empty when it cannot be read.
std::string read_record(HWND sender, LPARAM address) {
    DWORD pid = 0;
    GetWindowThreadProcessId(sender, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return std::string();
    const auto at = static_cast<std::uint64_t>(address);
    std::string record(8, '\0');
    bool ok = read_exactly(process, at, &record[0], 8);
    if (ok) {
        std::int32_t type;
        memcpy(&type, record.data() + 4, 4);
        std::size_t more = type == 3 ? 4 : type == 4 ? 8 : 0;
        if (type >= 5 && type <= 9) {
            std::int32_t n = -1;
            ok = read_exactly(process, at + 8, &n, 4) && n >= 0 && n < (1 << 28);
            more = ok ? 5 + static_cast<std::size_t>(n) : 0;
        }
        record.resize(8 + more);
        ok = ok && (more == 0 || read_exactly(process, at + 8, &record[8], more));
    }
    CloseHandle(process);
    return ok ? record : std::string();
}

LRESULT CALLBACK watching_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) try {
    auto it = watches().find(h);
    if (it == watches().end()) return DefWindowProcW(h, msg, wp, lp);
    const WNDPROC saved = it->second.saved;
    if (msg >= kFirst && msg <= kLast) {
        HWND sender = reinterpret_cast<HWND>(wp);
        std::string record = read_record(sender, lp);
        it->second.log.push_back(Received{msg - kFirst, sender, record});
        if (it->second.echo && !record.empty() && IsWindow(sender))
            SendMessageW(sender, msg, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(record.data()));
        return 0;
    }
    return CallWindowProcW(saved, h, msg, wp, lp);
} catch (const std::bad_alloc&) {
    return 0;
}

VALUE watch_user_messages(int argc, VALUE* argv, VALUE) {
    VALUE h, echo;
    rb_scan_args(argc, argv, "11", &h, &echo);
    HWND hwnd = window_arg(h);
    if (!IsWindow(hwnd)) rb_raise(rb_eArgError, "not a window");
    Watch& w = watches()[hwnd];
    w.echo = RTEST(echo);
    if (!w.saved)
        w.saved = reinterpret_cast<WNDPROC>(as_owner(
            hwnd, [&] { return SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watching_proc)); }));
    return Qnil;
}

VALUE user_messages(VALUE, VALUE h) {
    auto it = watches().find(window_arg(h));
    VALUE out = rb_ary_new();
    if (it == watches().end()) return out;
    for (std::size_t i = 0; i < it->second.log.size(); ++i) {
        const Received& r = it->second.log[i];
        rb_ary_push(out, rb_ary_new_from_args(3, UINT2NUM(r.id), handle_value(r.sender),
                                              rb_str_new(r.bytes.data(), static_cast<long>(r.bytes.size()))));
    }
    return out;
}

VALUE clear_user_messages(VALUE, VALUE h) {
    auto it = watches().find(window_arg(h));
    if (it != watches().end()) it->second.log.clear();
    return Qnil;
}

const Function kFunctions[] = {
    fn<-1>("send_user_record", send_user_record),
    fn<-1>("watch_user_messages", watch_user_messages),
    fn<1>("user_messages", user_messages),
    fn<1>("clear_user_messages", clear_user_messages),
};

}  // namespace

void define_user_messages(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
