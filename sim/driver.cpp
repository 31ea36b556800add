// KavroSim: steers the Win32 the extension runs against, from Ruby.
//
// Module functions (handles are Integers, nil for none):
//   create_window(class, text = "", style:, ex_style:, parent:, owner:, x:, y:,
//                 width:, height:, id:, process:, thread:)      -> handle
//   destroy_window(h), show_window(h, cmd), set_menu(h, menu)    -> true/false
//   send_message(h, msg, wp = 0, lp = 0) -> Integer (a String lp is passed as UTF-16)
//   post_message(h, msg, wp = 0, lp = 0) -> true/false
//   pump(ms = 0), tick_count, set_timer(h, id, ms), kill_timer(h, id)
//   messages(h) -> [[msg, wparam, lparam], ...], clear_messages(h)
//   create_process(exe_path) -> pid, create_thread(pid) -> tid, primary_thread(pid),
//   process_id, thread_id
//   window?, class_name, text, style, ex_style, parent, owner, children, rect,
//   client_rect, visible?, thread_process, menu, desktop_window
//   create_menu_bar(["File", ["Edit", [["&Copy", 101], [nil, 0]]], ...]) -> menu
// and constants for the common messages, styles and flags.
//
// Ruby exceptions are longjmps, so every function here works in two phases:
// Ruby arguments are checked and converted to plain values first (which may
// raise), then the Win32 work runs in helpers whose C++ objects are gone by
// the time a Ruby value is made or an error raised. Strings handed back to
// Ruby are converted into Ruby-owned buffers.
#include <ruby.h>
#include <ruby/encoding.h>

#include <cstring>
#include <string>

#include "backend.hpp"
#include "core/export.hpp"
#include "driver_midi.hpp"
#include "message_log.hpp"

using kv::sim::backend;

namespace {

VALUE g_module = Qnil;

// ---------------------------------------------------------------- conversions (may raise)

uint64_t to_handle(VALUE v) {
    if (NIL_P(v)) return 0;
    if (!RB_INTEGER_TYPE_P(v)) rb_raise(rb_eTypeError, "a handle must be an Integer or nil");
    return rb_num2ull(v);
}

HWND to_hwnd(VALUE v) { return reinterpret_cast<HWND>(to_handle(v)); }

VALUE from_handle(const void* h) { return h ? ULL2NUM(reinterpret_cast<uint64_t>(h)) : Qnil; }

// Any Integer that fits 64 bits, signed or unsigned, as its 64-bit pattern.
uint64_t to_bits64(VALUE v) {
    if (!RB_INTEGER_TYPE_P(v)) rb_raise(rb_eTypeError, "expected an Integer");
    if (RTEST(rb_funcall(v, rb_intern("negative?"), 0))) return static_cast<uint64_t>(NUM2LL(v));
    return NUM2ULL(v);
}

uint32_t to_u32(VALUE v) {
    if (!RB_INTEGER_TYPE_P(v)) rb_raise(rb_eTypeError, "expected an Integer");
    uint64_t bits = to_bits64(v);
    int64_t as_signed = static_cast<int64_t>(bits);
    if (as_signed < INT32_MIN || (as_signed > 0 && bits > UINT32_MAX))
        rb_raise(rb_eRangeError, "out of 32-bit range");
    return static_cast<uint32_t>(bits);
}

int to_int(VALUE v) { return NUM2INT(v); }

// A UTF-8 copy of a String argument (kept alive by the caller's VALUE).
VALUE utf8(VALUE v) {
    StringValue(v);
    return rb_str_export_to_enc(v, rb_utf8_encoding());
}

// ---------------------------------------------------------------- UTF-16 out (Ruby-owned buffers)

// A Ruby String (UTF-8) from UTF-16 units that nothing in C++ owns.
VALUE string_from_utf16(const WCHAR* units, int count) {
    if (count <= 0) return rb_utf8_str_new("", 0);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, units, count, nullptr, 0, nullptr, nullptr);
    VALUE s = rb_utf8_str_new(nullptr, bytes);
    WideCharToMultiByte(CP_UTF8, 0, units, count, RSTRING_PTR(s), bytes, nullptr, nullptr);
    return s;
}

// A NUL-terminated UTF-16 buffer held by a Ruby String; its pointer lives as
// long as the returned VALUE does.
VALUE utf16_buffer(VALUE utf8_string) {
    const char* p = RSTRING_PTR(utf8_string);
    int n = static_cast<int>(RSTRING_LEN(utf8_string));
    int units = n ? MultiByteToWideChar(CP_UTF8, 0, p, n, nullptr, 0) : 0;
    VALUE buf = rb_str_buf_new((units + 1) * 2);
    rb_str_set_len(buf, (units + 1) * 2);
    auto* out = reinterpret_cast<WCHAR*>(RSTRING_PTR(buf));
    if (units) MultiByteToWideChar(CP_UTF8, 0, p, n, out, units);
    out[units] = 0;
    return buf;
}

const WCHAR* units_of(VALUE buffer) { return reinterpret_cast<const WCHAR*>(RSTRING_PTR(buffer)); }

// Raises NotImplementedError unless the backend can simulate other processes.
void need_simulated_processes() {
    if (!backend().has_simulated_processes())
        rb_raise(rb_eNotImpError, "simulated processes are not available on real Win32");
}

// ---------------------------------------------------------------- window creation (no Ruby inside)

struct CreateRequest {
    const WCHAR* cls;
    const WCHAR* text;
    DWORD style, ex_style;
    HWND parent, owner;
    int x, y, width, height;
    UINT_PTR id;
    uint32_t pid, tid;  // 0: the caller's
};

struct CreateResult {
    HWND hwnd;
    DWORD error;
    const char* failure;  // a static message, or nullptr
};

CreateResult create_window(const CreateRequest& r) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    bool acting = false;
    if (r.pid || r.tid) {
        uint32_t pid = r.pid ? r.pid : GetCurrentProcessId();
        if (!backend().begin_as(pid, r.tid)) return CreateResult{nullptr, 0, "unknown process or thread"};
        acting = true;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    bool subclass = false;
    if (GetClassInfoExW(instance, r.cls, &wc)) {
        subclass = wc.lpfnWndProc != kv::sim::log_class_proc;
    } else {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = kv::sim::log_class_proc;
        wc.hInstance = instance;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(6));  // COLOR_WINDOW + 1
        wc.lpszClassName = r.cls;
        if (!RegisterClassExW(&wc)) {
            DWORD error = GetLastError();
            if (acting) backend().end_as();
            return CreateResult{nullptr, error, "the class could not be registered"};
        }
    }
    const bool child = (r.style & WS_CHILD) != 0;
    HWND parent = child ? r.parent : (r.owner ? r.owner : r.parent);
    HMENU menu = child ? reinterpret_cast<HMENU>(r.id) : nullptr;
    HWND h = CreateWindowExW(r.ex_style, r.cls, r.text, r.style, r.x, r.y, r.width, r.height, parent, menu,
                             instance, nullptr);
    DWORD error = h ? 0 : GetLastError();
    if (h && subclass) kv::sim::log_subclass(h);
    if (acting) backend().end_as();
    return CreateResult{h, error, h ? nullptr : "CreateWindowExW failed"};
}

// Runs `fn` as the thread that owns the window (no Ruby inside `fn`).
template <class Fn>
auto as_owner(HWND h, Fn fn) -> decltype(fn()) {
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(h, &pid);
    bool acting = tid && tid != GetCurrentThreadId() && backend().begin_as(pid, tid);
    auto result = fn();
    if (acting) backend().end_as();
    return result;
}

// ---------------------------------------------------------------- Ruby functions

ID id_of(const char* name) { return rb_intern(name); }

VALUE kv_create_window(int argc, VALUE* argv, VALUE) {
    VALUE cls, text, opts;
    rb_scan_args(argc, argv, "11:", &cls, &text, &opts);
    static const char* const names[] = {"style", "ex_style", "parent", "owner",   "x",     "y",
                                        "width", "height",   "id",     "process", "thread"};
    ID ids[11];
    for (int i = 0; i < 11; ++i) ids[i] = id_of(names[i]);
    VALUE v[11];
    for (VALUE& x : v) x = Qundef;
    if (!NIL_P(opts)) rb_get_kwargs(opts, ids, 0, 11, v);
    auto opt = [&](int i) { return v[i] == Qundef ? Qnil : v[i]; };

    VALUE cls8 = utf8(cls);
    VALUE text8 = NIL_P(text) ? rb_utf8_str_new("", 0) : utf8(text);
    if (RSTRING_LEN(cls8) == 0) rb_raise(rb_eArgError, "the class name is empty");
    CreateRequest r{};
    r.style = NIL_P(opt(0)) ? 0 : to_u32(opt(0));
    r.ex_style = NIL_P(opt(1)) ? 0 : to_u32(opt(1));
    r.parent = to_hwnd(opt(2));
    r.owner = to_hwnd(opt(3));
    r.x = NIL_P(opt(4)) ? 0 : to_int(opt(4));
    r.y = NIL_P(opt(5)) ? 0 : to_int(opt(5));
    r.width = NIL_P(opt(6)) ? 0 : to_int(opt(6));
    r.height = NIL_P(opt(7)) ? 0 : to_int(opt(7));
    r.id = NIL_P(opt(8)) ? 0 : static_cast<UINT_PTR>(to_bits64(opt(8)));
    r.pid = NIL_P(opt(9)) ? 0 : to_u32(opt(9));
    r.tid = NIL_P(opt(10)) ? 0 : to_u32(opt(10));
    if (r.pid || r.tid) need_simulated_processes();
    VALUE cls16 = utf16_buffer(cls8);
    VALUE text16 = utf16_buffer(text8);
    r.cls = units_of(cls16);
    r.text = units_of(text16);

    CreateResult res = create_window(r);
    RB_GC_GUARD(cls16);
    RB_GC_GUARD(text16);
    if (!res.hwnd)
        rb_raise(rb_eArgError, "could not create a window of class %" PRIsVALUE ": %s (error %u)", cls8,
                 res.failure, static_cast<unsigned>(res.error));
    return from_handle(res.hwnd);
}

VALUE kv_destroy_window(VALUE, VALUE h) {
    HWND hwnd = to_hwnd(h);
    BOOL ok = as_owner(hwnd, [&] { return DestroyWindow(hwnd); });
    return ok ? Qtrue : Qfalse;
}

// lParam: an Integer, or a String passed as a pointer to its UTF-16 copy
// (alive for the duration of the call).
VALUE kv_send_message(int argc, VALUE* argv, VALUE) {
    VALUE h, msg, wp, lp;
    rb_scan_args(argc, argv, "22", &h, &msg, &wp, &lp);
    HWND hwnd = to_hwnd(h);
    UINT m = to_u32(msg);
    WPARAM w = NIL_P(wp) ? 0 : to_bits64(wp);
    VALUE text16 = Qnil;
    LPARAM l = 0;
    if (RB_TYPE_P(lp, T_STRING)) {
        text16 = utf16_buffer(utf8(lp));
        l = reinterpret_cast<LPARAM>(units_of(text16));
    } else if (!NIL_P(lp)) {
        l = static_cast<LPARAM>(to_bits64(lp));
    }
    LRESULT result = SendMessageW(hwnd, m, w, l);
    RB_GC_GUARD(text16);
    return LL2NUM(result);
}

VALUE kv_post_message(int argc, VALUE* argv, VALUE) {
    VALUE h, msg, wp, lp;
    rb_scan_args(argc, argv, "22", &h, &msg, &wp, &lp);
    HWND hwnd = to_hwnd(h);
    UINT m = to_u32(msg);
    WPARAM w = NIL_P(wp) ? 0 : to_bits64(wp);
    LPARAM l = NIL_P(lp) ? 0 : static_cast<LPARAM>(to_bits64(lp));
    return PostMessageW(hwnd, m, w, l) ? Qtrue : Qfalse;
}

VALUE kv_pump(int argc, VALUE* argv, VALUE) {
    VALUE ms;
    rb_scan_args(argc, argv, "01", &ms);
    uint32_t n = NIL_P(ms) ? 0 : to_u32(ms);
    return INT2NUM(backend().pump(n));
}

VALUE kv_tick_count(VALUE) { return ULL2NUM(backend().tick_count()); }

VALUE kv_messages(VALUE, VALUE h) {
    HWND hwnd = to_hwnd(h);
    size_t n = kv::sim::log_size(hwnd);
    VALUE out = rb_ary_new_capa(static_cast<long>(n));
    for (size_t i = 0; i < n; ++i) {
        kv::sim::LogEntry e;
        if (!kv::sim::log_entry(hwnd, i, &e)) break;
        rb_ary_push(out, rb_ary_new_from_args(3, UINT2NUM(e.msg), ULL2NUM(e.wparam), LL2NUM(e.lparam)));
    }
    return out;
}

VALUE kv_clear_messages(VALUE, VALUE h) {
    kv::sim::log_clear(to_hwnd(h));
    return Qnil;
}

VALUE kv_set_timer(VALUE, VALUE h, VALUE id, VALUE ms) {
    HWND hwnd = to_hwnd(h);
    UINT_PTR event = static_cast<UINT_PTR>(to_bits64(id));
    UINT elapse = to_u32(ms);
    UINT_PTR result = as_owner(hwnd, [&] { return SetTimer(hwnd, event, elapse, nullptr); });
    return result ? ULL2NUM(result) : Qnil;
}

VALUE kv_kill_timer(VALUE, VALUE h, VALUE id) {
    HWND hwnd = to_hwnd(h);
    UINT_PTR event = static_cast<UINT_PTR>(to_bits64(id));
    BOOL ok = as_owner(hwnd, [&] { return KillTimer(hwnd, event); });
    return ok ? Qtrue : Qfalse;
}

VALUE kv_capability_p(VALUE, VALUE name) {
    ID id = rb_sym2id(rb_to_symbol(name));
    if (id == rb_intern("virtual_clock")) return backend().has_virtual_clock() ? Qtrue : Qfalse;
    if (id == rb_intern("simulated_processes")) return backend().has_simulated_processes() ? Qtrue : Qfalse;
    if (id == rb_intern("substitute")) return backend().has_virtual_clock() ? Qtrue : Qfalse;
    rb_raise(rb_eArgError, "unknown capability");
}

VALUE kv_create_process(VALUE, VALUE path) {
    need_simulated_processes();
    VALUE path16 = utf16_buffer(utf8(path));
    uint32_t pid = backend().create_process(units_of(path16));
    RB_GC_GUARD(path16);
    if (!pid) rb_raise(rb_eArgError, "could not create a process for that path");
    return UINT2NUM(pid);
}

VALUE kv_create_thread(VALUE, VALUE pid) {
    need_simulated_processes();
    uint32_t tid = backend().create_thread(to_u32(pid));
    if (!tid) rb_raise(rb_eArgError, "no such process");
    return UINT2NUM(tid);
}

VALUE kv_primary_thread(VALUE, VALUE pid) {
    uint32_t tid = backend().primary_thread(to_u32(pid));
    return tid ? UINT2NUM(tid) : Qnil;
}

VALUE kv_process_id(VALUE) { return UINT2NUM(GetCurrentProcessId()); }
VALUE kv_thread_id(VALUE) { return UINT2NUM(GetCurrentThreadId()); }

// ---------------------------------------------------------------- queries

VALUE kv_is_window(VALUE, VALUE h) { return IsWindow(to_hwnd(h)) ? Qtrue : Qfalse; }

VALUE kv_class_name(VALUE, VALUE h) {
    WCHAR name[257];
    int n = GetClassNameW(to_hwnd(h), name, 257);
    return n > 0 ? string_from_utf16(name, n) : Qnil;
}

VALUE kv_text(VALUE, VALUE h) {
    HWND hwnd = to_hwnd(h);
    if (!IsWindow(hwnd)) return Qnil;
    // InternalGetWindowText reads the caption without sending WM_GETTEXT, so
    // asking does not add to the window's message log.
    int cap = 256;
    for (;;) {
        VALUE buf = rb_str_buf_new(cap * 2);
        auto* units = reinterpret_cast<WCHAR*>(RSTRING_PTR(buf));
        int n = InternalGetWindowText(hwnd, units, cap);
        if (n < cap - 1) {
            VALUE s = string_from_utf16(units, n);
            RB_GC_GUARD(buf);
            return s;
        }
        cap *= 4;
    }
}

VALUE kv_style(VALUE, VALUE h) {
    HWND hwnd = to_hwnd(h);
    if (!IsWindow(hwnd)) return Qnil;
    return UINT2NUM(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)));
}

VALUE kv_ex_style(VALUE, VALUE h) {
    HWND hwnd = to_hwnd(h);
    if (!IsWindow(hwnd)) return Qnil;
    return UINT2NUM(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
}

VALUE kv_parent(VALUE, VALUE h) {
    HWND p = GetAncestor(to_hwnd(h), GA_PARENT);
    return p == GetDesktopWindow() ? Qnil : from_handle(p);
}

VALUE kv_owner(VALUE, VALUE h) { return from_handle(GetWindow(to_hwnd(h), GW_OWNER)); }

VALUE rect_array(const RECT& r) {
    return rb_ary_new_from_args(4, INT2NUM(r.left), INT2NUM(r.top), INT2NUM(r.right), INT2NUM(r.bottom));
}

VALUE kv_rect(VALUE, VALUE h) {
    RECT r;
    return GetWindowRect(to_hwnd(h), &r) ? rect_array(r) : Qnil;
}

VALUE kv_client_rect(VALUE, VALUE h) {
    RECT r;
    return GetClientRect(to_hwnd(h), &r) ? rect_array(r) : Qnil;
}

VALUE kv_is_visible(VALUE, VALUE h) { return IsWindowVisible(to_hwnd(h)) ? Qtrue : Qfalse; }

VALUE kv_thread_process(VALUE, VALUE h) {
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(to_hwnd(h), &pid);
    return tid ? rb_ary_new_from_args(2, UINT2NUM(tid), UINT2NUM(pid)) : Qnil;
}

VALUE kv_show_window(VALUE, VALUE h, VALUE cmd) {
    HWND hwnd = to_hwnd(h);
    int c = to_int(cmd);
    BOOL was_visible = as_owner(hwnd, [&] { return ShowWindow(hwnd, c); });
    return was_visible ? Qtrue : Qfalse;
}

VALUE kv_menu(VALUE, VALUE h) { return from_handle(GetMenu(to_hwnd(h))); }

VALUE kv_set_menu(VALUE, VALUE h, VALUE menu) {
    HWND hwnd = to_hwnd(h);
    HMENU m = reinterpret_cast<HMENU>(to_handle(menu));
    BOOL ok = as_owner(hwnd, [&] { return SetMenu(hwnd, m); });
    return ok ? Qtrue : Qfalse;
}

// One popup of a menu bar: its title and its items as [text, id] pairs.
bool append_popup(HMENU bar, const WCHAR* title, const WCHAR* const* items, const UINT* ids, long count) {
    HMENU popup = CreatePopupMenu();
    if (!popup) return false;
    for (long i = 0; i < count; ++i)
        AppendMenuW(popup, items[i] ? MF_STRING : MF_SEPARATOR, ids[i], items[i]);
    if (!AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title)) {
        DestroyMenu(popup);
        return false;
    }
    return true;
}

// create_menu_bar(["File", "Edit", ...]) gives each popup two items; an entry
// may also be [title, [[text, id], ...]], where a nil text is a separator.
VALUE kv_create_menu_bar(VALUE, VALUE titles) {
    Check_Type(titles, T_ARRAY);
    const long n = RARRAY_LEN(titles);
    // Convert everything first: UTF-16 buffers are Ruby Strings kept in `keep`.
    VALUE keep = rb_ary_new();
    VALUE plan = rb_ary_new();  // per popup: [title16, [item16 or nil, ...], [id, ...]]
    for (long i = 0; i < n; ++i) {
        VALUE entry = rb_ary_entry(titles, i);
        VALUE title, items;
        if (RB_TYPE_P(entry, T_ARRAY)) {
            title = rb_ary_entry(entry, 0);
            items = rb_ary_entry(entry, 1);
            Check_Type(items, T_ARRAY);
        } else {
            title = entry;
            items = rb_ary_new();
            VALUE t8 = utf8(title);
            rb_ary_push(items, rb_ary_new_from_args(2, rb_str_plus(t8, rb_str_new_cstr(" Item 1")),
                                                    INT2NUM(static_cast<int>((i + 1) * 100 + 1))));
            rb_ary_push(items, rb_ary_new_from_args(2, rb_str_plus(t8, rb_str_new_cstr(" Item 2")),
                                                    INT2NUM(static_cast<int>((i + 1) * 100 + 2))));
        }
        VALUE item_texts = rb_ary_new();
        VALUE item_ids = rb_ary_new();
        for (long k = 0; k < RARRAY_LEN(items); ++k) {
            VALUE item = rb_ary_entry(items, k);
            Check_Type(item, T_ARRAY);
            VALUE text = rb_ary_entry(item, 0);
            rb_ary_push(item_texts, NIL_P(text) ? Qnil : utf16_buffer(utf8(text)));
            rb_ary_push(item_ids, UINT2NUM(NIL_P(rb_ary_entry(item, 1)) ? 0 : to_u32(rb_ary_entry(item, 1))));
        }
        rb_ary_push(plan, rb_ary_new_from_args(3, utf16_buffer(utf8(title)), item_texts, item_ids));
    }
    rb_ary_push(keep, plan);

    HMENU bar = CreateMenu();
    if (!bar) return Qnil;
    for (long i = 0; i < n; ++i) {
        VALUE p = rb_ary_entry(plan, i);
        VALUE texts = rb_ary_entry(p, 1), ids = rb_ary_entry(p, 2);
        const long count = RARRAY_LEN(texts);
        // Plain arrays for the Win32 calls, in a Ruby-owned buffer.
        VALUE scratch = rb_str_buf_new(count * static_cast<long>(sizeof(WCHAR*) + sizeof(UINT)) + 16);
        auto** item_ptrs = reinterpret_cast<const WCHAR**>(RSTRING_PTR(scratch));
        auto* id_values =
            reinterpret_cast<UINT*>(RSTRING_PTR(scratch) + count * static_cast<long>(sizeof(WCHAR*)));
        for (long k = 0; k < count; ++k) {
            VALUE t = rb_ary_entry(texts, k);
            item_ptrs[k] = NIL_P(t) ? nullptr : units_of(t);
            id_values[k] = NUM2UINT(rb_ary_entry(ids, k));
        }
        if (!append_popup(bar, units_of(rb_ary_entry(p, 0)), item_ptrs, id_values, count)) {
            DestroyMenu(bar);
            rb_raise(rb_eRuntimeError, "could not build the menu bar");
        }
        RB_GC_GUARD(scratch);
    }
    RB_GC_GUARD(keep);
    return from_handle(bar);
}

VALUE kv_desktop_window(VALUE) { return from_handle(GetDesktopWindow()); }

// Direct children, top of the Z order first.
VALUE kv_children(VALUE, VALUE h) {
    HWND hwnd = to_hwnd(h);
    VALUE out = rb_ary_new();
    if (!IsWindow(hwnd)) return out;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        rb_ary_push(out, from_handle(c));
    return out;
}

// ---------------------------------------------------------------- constants

struct Constant {
    const char* name;
    unsigned long long value;
};

#define KV_C(name) \
    { #name, static_cast < unsigned long long>(static_cast <DWORD>(name)) }
const Constant kConstants[] = {
    // Messages.
    KV_C(WM_NULL),
    KV_C(WM_CREATE),
    KV_C(WM_DESTROY),
    KV_C(WM_MOVE),
    KV_C(WM_SIZE),
    KV_C(WM_ACTIVATE),
    KV_C(WM_SETFOCUS),
    KV_C(WM_KILLFOCUS),
    KV_C(WM_ENABLE),
    KV_C(WM_SETTEXT),
    KV_C(WM_GETTEXT),
    KV_C(WM_GETTEXTLENGTH),
    KV_C(WM_PAINT),
    KV_C(WM_CLOSE),
    KV_C(WM_QUIT),
    KV_C(WM_SHOWWINDOW),
    KV_C(WM_ACTIVATEAPP),
    KV_C(WM_CANCELMODE),
    KV_C(WM_GETMINMAXINFO),
    KV_C(WM_WINDOWPOSCHANGING),
    KV_C(WM_WINDOWPOSCHANGED),
    KV_C(WM_NOTIFY),
    KV_C(WM_STYLECHANGING),
    KV_C(WM_STYLECHANGED),
    KV_C(WM_GETICON),
    KV_C(WM_SETICON),
    KV_C(WM_NCCREATE),
    KV_C(WM_NCDESTROY),
    KV_C(WM_NCCALCSIZE),
    KV_C(WM_NCACTIVATE),
    KV_C(WM_KEYDOWN),
    KV_C(WM_KEYUP),
    KV_C(WM_CHAR),
    KV_C(WM_SYSKEYDOWN),
    KV_C(WM_SYSKEYUP),
    KV_C(WM_COMMAND),
    KV_C(WM_SYSCOMMAND),
    KV_C(WM_TIMER),
    KV_C(WM_MOUSEMOVE),
    KV_C(WM_LBUTTONDOWN),
    KV_C(WM_LBUTTONUP),
    KV_C(WM_LBUTTONDBLCLK),
    KV_C(WM_RBUTTONDOWN),
    KV_C(WM_RBUTTONUP),
    KV_C(WM_MBUTTONDOWN),
    KV_C(WM_MBUTTONUP),
    KV_C(WM_MOUSEWHEEL),
    KV_C(WM_MOUSEHWHEEL),
    KV_C(WM_PARENTNOTIFY),
    KV_C(WM_ENTERMENULOOP),
    KV_C(WM_EXITMENULOOP),
    KV_C(WM_SIZING),
    KV_C(WM_MOVING),
    KV_C(WM_ENTERSIZEMOVE),
    KV_C(WM_EXITSIZEMOVE),
    KV_C(WM_USER),
    KV_C(WM_APP),
    // Styles.
    KV_C(WS_OVERLAPPED),
    KV_C(WS_POPUP),
    KV_C(WS_CHILD),
    KV_C(WS_MINIMIZE),
    KV_C(WS_VISIBLE),
    KV_C(WS_DISABLED),
    KV_C(WS_CLIPSIBLINGS),
    KV_C(WS_CLIPCHILDREN),
    KV_C(WS_MAXIMIZE),
    KV_C(WS_CAPTION),
    KV_C(WS_BORDER),
    KV_C(WS_DLGFRAME),
    KV_C(WS_VSCROLL),
    KV_C(WS_HSCROLL),
    KV_C(WS_SYSMENU),
    KV_C(WS_THICKFRAME),
    KV_C(WS_MINIMIZEBOX),
    KV_C(WS_MAXIMIZEBOX),
    KV_C(WS_OVERLAPPEDWINDOW),
    KV_C(WS_POPUPWINDOW),
    KV_C(WS_EX_DLGMODALFRAME),
    KV_C(WS_EX_NOPARENTNOTIFY),
    KV_C(WS_EX_TOPMOST),
    KV_C(WS_EX_TOOLWINDOW),
    KV_C(WS_EX_WINDOWEDGE),
    KV_C(WS_EX_CLIENTEDGE),
    KV_C(WS_EX_STATICEDGE),
    KV_C(WS_EX_APPWINDOW),
    KV_C(WS_EX_LAYERED),
    KV_C(WS_EX_NOACTIVATE),
    KV_C(WS_EX_CONTROLPARENT),
    // ShowWindow, SetWindowPos, WM_SIZE, WM_ACTIVATE, WM_SYSCOMMAND.
    KV_C(SW_HIDE),
    KV_C(SW_SHOWNORMAL),
    KV_C(SW_SHOWMINIMIZED),
    KV_C(SW_SHOWMAXIMIZED),
    KV_C(SW_MAXIMIZE),
    KV_C(SW_SHOWNOACTIVATE),
    KV_C(SW_SHOW),
    KV_C(SW_MINIMIZE),
    KV_C(SW_SHOWMINNOACTIVE),
    KV_C(SW_SHOWNA),
    KV_C(SW_RESTORE),
    KV_C(SWP_NOSIZE),
    KV_C(SWP_NOMOVE),
    KV_C(SWP_NOZORDER),
    KV_C(SWP_NOACTIVATE),
    KV_C(SWP_FRAMECHANGED),
    KV_C(SWP_SHOWWINDOW),
    KV_C(SWP_HIDEWINDOW),
    KV_C(SIZE_RESTORED),
    KV_C(SIZE_MINIMIZED),
    KV_C(SIZE_MAXIMIZED),
    KV_C(WA_INACTIVE),
    KV_C(WA_ACTIVE),
    KV_C(WA_CLICKACTIVE),
    KV_C(SC_MINIMIZE),
    KV_C(SC_MAXIMIZE),
    KV_C(SC_RESTORE),
    KV_C(SC_CLOSE),
    // Menu flags.
    KV_C(MF_STRING),
    KV_C(MF_GRAYED),
    KV_C(MF_DISABLED),
    KV_C(MF_CHECKED),
    KV_C(MF_POPUP),
    KV_C(MF_SEPARATOR),
    KV_C(MF_BYPOSITION),
};
#undef KV_C

// Negative window data indexes, as the Integers Win32 code passes.
const std::pair<const char*, int> kIndexes[] = {
    {"GWLP_WNDPROC", GWLP_WNDPROC},
    {"GWLP_HINSTANCE", GWLP_HINSTANCE},
    {"GWLP_HWNDPARENT", GWLP_HWNDPARENT},
    {"GWLP_ID", GWLP_ID},
    {"GWL_STYLE", GWL_STYLE},
    {"GWL_EXSTYLE", GWL_EXSTYLE},
    {"GWLP_USERDATA", GWLP_USERDATA},
};

}  // namespace

KV_EXPORT void Init_kavro_sim(void) {
    backend();  // sets the backend up before the first window is made
    g_module = rb_define_module("KavroSim");
    rb_gc_register_address(&g_module);
    rb_define_module_function(g_module, "create_window", kv_create_window, -1);
    rb_define_module_function(g_module, "destroy_window", kv_destroy_window, 1);
    rb_define_module_function(g_module, "send_message", kv_send_message, -1);
    rb_define_module_function(g_module, "post_message", kv_post_message, -1);
    rb_define_module_function(g_module, "capability?", kv_capability_p, 1);
    rb_define_module_function(g_module, "pump", kv_pump, -1);
    rb_define_module_function(g_module, "tick_count", kv_tick_count, 0);
    rb_define_module_function(g_module, "messages", kv_messages, 1);
    rb_define_module_function(g_module, "clear_messages", kv_clear_messages, 1);
    rb_define_module_function(g_module, "set_timer", kv_set_timer, 3);
    rb_define_module_function(g_module, "kill_timer", kv_kill_timer, 2);
    rb_define_module_function(g_module, "create_process", kv_create_process, 1);
    rb_define_module_function(g_module, "create_thread", kv_create_thread, 1);
    rb_define_module_function(g_module, "primary_thread", kv_primary_thread, 1);
    rb_define_module_function(g_module, "process_id", kv_process_id, 0);
    rb_define_module_function(g_module, "thread_id", kv_thread_id, 0);
    rb_define_module_function(g_module, "window?", kv_is_window, 1);
    rb_define_module_function(g_module, "class_name", kv_class_name, 1);
    rb_define_module_function(g_module, "text", kv_text, 1);
    rb_define_module_function(g_module, "style", kv_style, 1);
    rb_define_module_function(g_module, "ex_style", kv_ex_style, 1);
    rb_define_module_function(g_module, "parent", kv_parent, 1);
    rb_define_module_function(g_module, "owner", kv_owner, 1);
    rb_define_module_function(g_module, "rect", kv_rect, 1);
    rb_define_module_function(g_module, "client_rect", kv_client_rect, 1);
    rb_define_module_function(g_module, "visible?", kv_is_visible, 1);
    rb_define_module_function(g_module, "thread_process", kv_thread_process, 1);
    rb_define_module_function(g_module, "show_window", kv_show_window, 2);
    rb_define_module_function(g_module, "menu", kv_menu, 1);
    rb_define_module_function(g_module, "set_menu", kv_set_menu, 2);
    rb_define_module_function(g_module, "create_menu_bar", kv_create_menu_bar, 1);
    rb_define_module_function(g_module, "desktop_window", kv_desktop_window, 0);
    rb_define_module_function(g_module, "children", kv_children, 1);
    for (const Constant& c : kConstants) rb_define_const(g_module, c.name, ULL2NUM(c.value));
    for (const auto& c : kIndexes) rb_define_const(g_module, c.first, INT2NUM(c.second));
    kv::sim::define_midi(g_module);

    rb_require("sketchup");
    rb_require("kavro_sim/desktop");
}
