#include "host/user_messages.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/element_writer.hpp"
#include "core/handles.hpp"
#include "core/literal_value.hpp"
#include "core/protect.hpp"
#include "core/user_message.hpp"
#include "host/catalogue.hpp"
#include "host/observers.hpp"

namespace kv::sketchup {
namespace {

constexpr DWORD kReadAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
// 0x5FFF - 0x5000 = 4095, the largest offset that keeps the message number inside the reserved
// range.
constexpr unsigned kMaxId = kUserMessageLast - kUserMessageFirst;

// ---- Receiving

// The sender's memory, read through its process handle.
class SenderMemory : public UserMessageSource {
  public:
    explicit SenderMemory(HANDLE process) : process_(process) {}
    // A partial copy counts as a failure, so a true result means that all n bytes of out are
    // filled.
    bool read(std::uint64_t address, void* out, std::size_t n) override {
        SIZE_T got = 0;
        return ReadProcessMemory(process_, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), out, n,
                                 &got) &&
               got == n;
    }

  private:
    HANDLE process_;
};

// Empty when the sender's process cannot be opened, when the reader refuses the record or when
// memory runs out; the caller treats these alike.
std::optional<UserMessage> read_record(HWND sender, LPARAM address) {
    DWORD pid = 0;
    GetWindowThreadProcessId(sender, &pid);
    HANDLE process = OpenProcess(kReadAccess, FALSE, pid);
    if (!process) return std::nullopt;
    std::optional<UserMessage> m;
    try {
        SenderMemory memory(process);
        m = read_user_message(memory, static_cast<std::uint64_t>(address));
    } catch (const std::bad_alloc&) {
        // Catching here rather than in a caller lets control still reach CloseHandle below.
        m.reset();
    }
    CloseHandle(process);
    return m;
}

// The Ruby value of a record (may raise); Qundef when it is to be ignored.
VALUE value_of(const UserMessage& m) {
    switch (m.type) {
        case UserDataType::nil:
            return Qnil;
        case UserDataType::true_:
            return Qtrue;
        case UserDataType::false_:
            return Qfalse;
        case UserDataType::integer:
            return INT2NUM(m.integer);
        case UserDataType::real:
            return DBL2NUM(m.real);
        case UserDataType::big_integer: {
            const std::string_view digits = m.text();
            return rb_str_to_inum(rb_utf8_str_new(digits.data(), static_cast<long>(digits.size())), 10, FALSE);
        }
        case UserDataType::string:
            return rb_utf8_str_new(m.bytes.data(), static_cast<long>(m.length()));
        case UserDataType::symbol: {
            // UTF-8 when the name is, bytes (ASCII-8BIT) otherwise: as in an
            // Array, where the literal reader makes it.
            const std::string_view name = m.text();
            VALUE text = rb_utf8_str_new(name.data(), static_cast<long>(name.size()));
            if (rb_enc_str_coderange(text) == ENC_CODERANGE_BROKEN)
                rb_enc_associate_index(text, rb_ascii8bit_encindex());
            return rb_str_intern(text);
        }
        case UserDataType::array:
        case UserDataType::hash:
            // Text the literal reader refuses is ignored (Qundef).
            return literal_value(m.all_bytes());
    }
    return Qundef;
}

// ---- Sending

// The id as the message number's offset: an unsigned number from 0 to 4095.
unsigned id_arg(VALUE id) {
    bool in_range;
    unsigned value = 0;
    if (RB_INTEGER_TYPE_P(id)) {
        // FIXNUM_P has to come first, as FIX2LONG is only meaningful for a Fixnum. A Bignum is out
        // of range by its size alone.
        in_range = FIXNUM_P(id) && FIX2LONG(id) >= 0 && FIX2LONG(id) <= static_cast<long>(kMaxId);
        if (in_range) value = static_cast<unsigned>(FIX2LONG(id));
    } else if (RB_FLOAT_TYPE_P(id)) {
        const double d = RFLOAT_VALUE(id);
        // The cast cuts toward zero, so the open bounds admit whatever truncates into range: -0.5
        // gives 0 and 4095.9 gives 4095, while -1.0 and 4096.0 are refused. NaN fails both
        // comparisons.
        in_range = d > -1.0 && d < kMaxId + 1.0;
        if (in_range) value = static_cast<unsigned>(d);
    } else {
        value = arg_u32(id);  // anything else converts as an unsigned number, or raises
        in_range = value <= kMaxId;
    }
    if (!in_range) rb_raise(rb_eRangeError, "ID must be a fixed value between %d and %d.", 0, static_cast<int>(kMaxId));
    return value;
}

// Only the member that belongs to the type is set. The struct does not keep its String alive by
// itself: whoever uses the bytes must guard it from the garbage collector.
struct Payload {
    UserDataType type;
    std::int32_t integer = 0;
    double real = 0.0;
    VALUE bytes = Qnil;  // types 5 to 9: a String
};

// The Hash pairs in a value the literal reader made (of plain Arrays and
// Hashes, nested no deeper than the reader reads).
long pairs_in(VALUE value);

int add_pairs(VALUE key, VALUE item, VALUE total) {
    *reinterpret_cast<long*>(total) += 1 + pairs_in(key) + pairs_in(item);
    return ST_CONTINUE;
}

long pairs_in(VALUE value) {
    long pairs = 0;
    if (RB_TYPE_P(value, T_ARRAY)) {
        for (long i = 0; i < RARRAY_LEN(value); ++i) pairs += pairs_in(RARRAY_AREF(value, i));
    } else if (RB_TYPE_P(value, T_HASH)) {
        rb_hash_foreach(value, add_pairs, reinterpret_cast<VALUE>(&pairs));
    }
    return pairs;
}

// Reads the text back as the receiver will, when the writer could not be sure
// it gives back what was written, and refuses what would not arrive so.
void check_arrival(VALUE text, const TransferNotes& notes) {
    VALUE error = Qnil;
    VALUE back = literal_value(std::string_view(RSTRING_PTR(text), static_cast<std::size_t>(RSTRING_LEN(text))),
                               &error);
    RB_GC_GUARD(text);
    if (!NIL_P(error)) rb_exc_raise(error);
    const long pairs = back == Qundef ? -1 : pairs_in(back);
    RB_GC_GUARD(back);
    if (pairs >= 0 && pairs < notes.pairs)
        rb_raise(rb_eArgError, "User data cannot be sent: a Hash in it holds keys that would arrive as one!");
    if (pairs != notes.pairs)
        rb_raise(rb_eArgError,
                 "User data cannot be sent: a String's own inspect gave text that would not arrive as it!");
}

// The record's type and payload for a Ruby value (may raise).
Payload payload_of(VALUE data) {
    if (NIL_P(data)) return Payload{UserDataType::nil};
    if (data == Qtrue) return Payload{UserDataType::true_};
    if (data == Qfalse) return Payload{UserDataType::false_};
    // Integers that a 64-bit Windows Ruby keeps as immediate values go as
    // 32-bit numbers; every other Integer as its decimal digits, so the
    // receiver gets the same number from either platform.
    if (RB_INTEGER_TYPE_P(data)) {
        if (is_small_integer(data)) {
            Payload p{UserDataType::integer};
            p.integer = static_cast<std::int32_t>(FIX2LONG(data));
            return p;
        }
        Payload p{UserDataType::big_integer};
        p.bytes = FIXNUM_P(data) ? rb_fix2str(data, 10) : rb_big2str(data, 10);
        return p;
    }
    if (RB_FLOAT_TYPE_P(data)) {
        Payload p{UserDataType::real};
        p.real = RFLOAT_VALUE(data);
        return p;
    }
    // Text goes in UTF-8, the encoding the receiver gives it (text without a
    // UTF-8 form raises Ruby's conversion error).
    if (RB_TYPE_P(data, T_STRING)) {
        Payload p{UserDataType::string};
        p.bytes = text_for_transfer(data);
        return p;
    }
    if (RB_SYMBOL_P(data)) {
        Payload p{UserDataType::symbol};
        p.bytes = text_for_transfer(rb_sym2str(data));
        // The receiver reads a Symbol's name up to its first zero byte.
        if (std::memchr(RSTRING_PTR(p.bytes), 0, static_cast<std::size_t>(RSTRING_LEN(p.bytes))) != nullptr)
            rb_raise(rb_eArgError,
                     "User data, a Symbol whose name holds a zero byte, cannot be sent alone! Send it in an "
                     "Array.");
        return p;
    }
    if (RB_TYPE_P(data, T_ARRAY) || RB_TYPE_P(data, T_HASH)) {
        Payload p{RB_TYPE_P(data, T_ARRAY) ? UserDataType::array : UserDataType::hash};
        TransferNotes notes;
        p.bytes = element_text_for_transfer(data, &notes);
        if (notes.unsure) check_arrival(p.bytes, notes);
        return p;
    }
    // Named without calling the value beyond its to_s (which may be missing or raise).
    VALUE text = describe_element(data);
    VALUE class_text = rb_obj_as_string(rb_obj_class(data));
    rb_raise(rb_eTypeError,
             "User data, '%" PRIsVALUE "', of type '%" PRIsVALUE
             "' is not supported! Supported types are Nil, Boolean, Fixnum, Float, Bignum, String, Symbol, Array, "
             "and Hash.",
             text, class_text);
}

VALUE send_user_message(VALUE, VALUE target_value, VALUE id_value, VALUE data) {
    HWND target = window_arg(target_value, true);
    const unsigned id = id_arg(id_value);
    Payload p = payload_of(data);
    const char* bytes = NIL_P(p.bytes) ? nullptr : RSTRING_PTR(p.bytes);
    const std::size_t length = NIL_P(p.bytes) ? 0 : static_cast<std::size_t>(RSTRING_LEN(p.bytes));
    if (length > kMaxUserMessageBytes)
        // %llu: some Ruby headers check these formats as Microsoft's printf,
        // which has no %zu; Ruby's own formatter reads either.
        rb_raise(rb_eRangeError, "User data of %llu bytes is too large! At most %llu bytes can be sent.",
                 static_cast<unsigned long long>(length), static_cast<unsigned long long>(kMaxUserMessageBytes));
    // The record lives in a String of its own, on this stack for the whole
    // send, during which the receiver reads it out of our memory.
    const std::size_t size = user_message_size(p.type, length);
    VALUE record = rb_str_buf_new(static_cast<long>(size));
    rb_obj_hide(record);
    write_user_message(RSTRING_PTR(record), p.type, p.integer, p.real, bytes, length);
    SendMessageW(target, kUserMessageFirst + id, reinterpret_cast<WPARAM>(catalogue.main_window),
                 reinterpret_cast<LPARAM>(RSTRING_PTR(record)));
    RB_GC_GUARD(record);
    RB_GC_GUARD(p.bytes);
    return Qtrue;
}

// ---- The other hosts

bool starts_with(const WCHAR* text, const WCHAR* prefix) { return StrCmpNW(text, prefix, lstrlenW(prefix)) == 0; }

bool is_host_executable(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE process = OpenProcess(kReadAccess, FALSE, pid);
    if (!process) return false;
    WCHAR name[20];
    const DWORD n = K32GetModuleBaseNameW(process, nullptr, name, 20);
    CloseHandle(process);
    // A name that fills the buffer may come without its terminator.
    name[n < 20 ? n : 19] = 0;
    return n > 0 && StrCmpW(name, KV_TEXT("SketchUp.exe")) == 0;
}

// The tests run from cheap to costly, so a process is opened only for a visible, unowned window
// with a matching class name. The handler spans the whole function because no C++ exception may
// pass through EnumWindows; FALSE ends the enumeration, and the windows found so far are still
// answered.
BOOL CALLBACK consider_other_host(HWND w, LPARAM param) try {
    auto* found = reinterpret_cast<std::vector<HWND>*>(param);
    if (w == catalogue.main_window || GetWindow(w, GW_OWNER) || !IsWindowVisible(w)) return TRUE;
    WCHAR name[128];
    if (GetClassNameW(w, name, 128) <= 0) return TRUE;
    if (!starts_with(name, KV_TEXT("Afx:")) || !StrStrW(name, KV_TEXT(":b:"))) return TRUE;
    if (is_host_executable(w)) found->push_back(w);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

// The Array is made while the list is still held here, protected, so an
// allocation that raises does not skip the list's release.
Protected other_main_windows() {
    std::vector<HWND> found;
    EnumWindows(consider_other_host, reinterpret_cast<LPARAM>(&found));
    // EnumWindows follows the stacking order, which changes as windows are activated; sorting by
    // handle value makes the answer independent of it.
    std::sort(found.begin(), found.end(),
              [](HWND a, HWND b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); });
    const std::vector<HWND>& list = found;
    return protect([&] {
        VALUE out = rb_ary_new_capa(static_cast<long>(list.size()));
        for (HWND w : list) rb_ary_push(out, handle_result(w));
        return out;
    });
}

VALUE get_other_main_windows(VALUE) {
    const Protected windows = other_main_windows();
    // Raised only here, once the function that owned the vector has returned, since a Ruby raise
    // jumps past C++ destructors.
    if (!windows.ok()) rb_exc_raise(windows.error);
    return windows.value;
}

const Function kFunctions[] = {
    fn<3>("send_user_message", send_user_message),
    fn<0>("get_other_main_windows", get_other_main_windows),
};

}  // namespace

// The cheap refusals come first: without an interested observer, or with a sender that is no
// window, no process is opened.
void deliver_user_message(UINT message, WPARAM sender_value, LPARAM address) {
    if (!interest.window_events) return;
    HWND sender = reinterpret_cast<HWND>(sender_value);
    if (!IsWindow(sender)) return;
    const std::optional<UserMessage> m = read_record(sender, address);
    if (!m) return;
    const UserMessage& record = *m;
    // The observers get the sender's handle, the id and the value, in that order; message 0x5005
    // gives id 5. The array sits on the stack, where Ruby's collector finds the values while they
    // are being made.
    VALUE argv[3] = {Qnil, INT2FIX(message - kUserMessageFirst), Qnil};
    // The record is owned outside the protected block, so a raise while the value is built cannot
    // skip its release.
    Protected made = protect([&] {
        argv[2] = value_of(record);
        argv[0] = ULL2NUM(static_cast<unsigned long long>(sender_value));
        return Qnil;
    });
    // Qundef is an internal marker and must not reach Ruby code, so an ignored record stops here,
    // as does one whose conversion raised.
    if (!made.ok() || argv[2] == Qundef) return;
    notify_all(Event::user_message, 3, argv);
}

void define_user_message_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
