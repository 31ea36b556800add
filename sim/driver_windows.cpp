// KavroSim: windows — creation (of any class, process and thread),
// destruction, showing, and what a test reads of a window.
//
//   create_window(class, text = "", style:, ex_style:, parent:, owner:, x:, y:,
//                 width:, height:, id:, process:, thread:)      -> handle
//   destroy_window(h), show_window(h, cmd)                       -> true/false
//   move_window(h, x, y, width, height)                          -> true/false
//   set_style(h, style), set_ex_style(h, ex_style) -> the old one
//   window?, class_name, text, style, ex_style, parent, owner, children, rect,
//   client_rect, visible?, thread_process, desktop_window,
//   client_to_screen(h, x, y), screen_to_client(h, x, y) -> [x, y]
#include "core/define.hpp"
#include "driver.hpp"
#include "message_log.hpp"

namespace kv::sim {
namespace {

// ---- Creation (no Ruby inside)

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

// A class the driver has not seen is registered with the logging procedure;
// a window of a class registered elsewhere (a built-in control) is
// subclassed with it, so every window's messages are logged.
CreateResult create(const CreateRequest& r) {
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
        subclass = wc.lpfnWndProc != log_class_proc;
    } else {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = log_class_proc;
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
    if (h && subclass) log_subclass(h);
    if (acting) backend().end_as();
    return CreateResult{h, error, h ? nullptr : "CreateWindowExW failed"};
}

// ---- Ruby functions

VALUE create_window(int argc, VALUE* argv, VALUE) {
    VALUE cls, text, opts;
    rb_scan_args(argc, argv, "11:", &cls, &text, &opts);
    enum { kStyle, kExStyle, kParent, kOwner, kX, kY, kWidth, kHeight, kId, kProcess, kThread, kCount };
    static const char* const names[kCount] = {"style", "ex_style", "parent", "owner",   "x",     "y",
                                              "width", "height",   "id",     "process", "thread"};
    ID ids[kCount];
    for (int i = 0; i < kCount; ++i) ids[i] = rb_intern(names[i]);
    VALUE v[kCount];
    for (VALUE& x : v) x = Qundef;
    if (!NIL_P(opts)) rb_get_kwargs(opts, ids, 0, kCount, v);
    for (VALUE& x : v)
        if (x == Qundef) x = Qnil;

    WideText cls16 = wide_arg(cls);
    WideText text16 = wide_arg(NIL_P(text) ? rb_str_new("", 0) : text);
    if (cls16.length == 0) rb_raise(rb_eArgError, "the class name is empty");
    CreateRequest r{};
    r.cls = cls16.ptr;
    r.text = text16.ptr;
    r.style = u32_arg(v[kStyle], 0);
    r.ex_style = u32_arg(v[kExStyle], 0);
    r.parent = window_arg(v[kParent]);
    r.owner = window_arg(v[kOwner]);
    r.x = int_arg(v[kX], 0);
    r.y = int_arg(v[kY], 0);
    r.width = int_arg(v[kWidth], 0);
    r.height = int_arg(v[kHeight], 0);
    r.id = NIL_P(v[kId]) ? 0 : static_cast<UINT_PTR>(bits64_arg(v[kId]));
    r.pid = u32_arg(v[kProcess], 0);
    r.tid = u32_arg(v[kThread], 0);
    if (r.pid || r.tid) need_simulated_processes();

    CreateResult res = create(r);
    RB_GC_GUARD(cls16.holder);
    RB_GC_GUARD(text16.holder);
    if (!res.hwnd)
        rb_raise(rb_eArgError, "could not create a window of class %" PRIsVALUE ": %s (error %u)", cls, res.failure,
                 static_cast<unsigned>(res.error));
    return handle_value(res.hwnd);
}

VALUE destroy_window(VALUE, VALUE h) {
    HWND hwnd = window_arg(h);
    return as_owner(hwnd, [&] { return DestroyWindow(hwnd); }) ? Qtrue : Qfalse;
}

VALUE show_window(VALUE, VALUE h, VALUE cmd) {
    HWND hwnd = window_arg(h);
    int c = int_arg(cmd);
    return as_owner(hwnd, [&] { return ShowWindow(hwnd, c); }) ? Qtrue : Qfalse;
}

// Moves and sizes a window as its own code would (MoveWindow); x and y in
// its parent's client coordinates.
VALUE move_window(VALUE, VALUE h, VALUE x, VALUE y, VALUE width, VALUE height) {
    HWND hwnd = window_arg(h);
    const int left = int_arg(x), top = int_arg(y), w = int_arg(width), ht = int_arg(height);
    return as_owner(hwnd, [&] { return MoveWindow(hwnd, left, top, w, ht, TRUE); }) ? Qtrue : Qfalse;
}

VALUE is_window(VALUE, VALUE h) { return IsWindow(window_arg(h)) ? Qtrue : Qfalse; }

VALUE class_name(VALUE, VALUE h) {
    WCHAR name[257];
    int n = GetClassNameW(window_arg(h), name, 257);
    return n > 0 ? string_value(name, n) : Qnil;
}

VALUE text(VALUE, VALUE h) {
    HWND hwnd = window_arg(h);
    if (!IsWindow(hwnd)) return Qnil;
    // InternalGetWindowText reads the caption without sending WM_GETTEXT, so
    // asking does not add to the window's message log.
    for (int cap = 256;; cap *= 4) {
        VALUE buf = rb_str_buf_new(cap * 2);
        auto* units = reinterpret_cast<WCHAR*>(RSTRING_PTR(buf));
        int n = InternalGetWindowText(hwnd, units, cap);
        if (n < cap - 1) {
            VALUE s = string_value(units, n);
            RB_GC_GUARD(buf);
            return s;
        }
    }
}

VALUE window_long(VALUE h, int index) {
    HWND hwnd = window_arg(h);
    if (!IsWindow(hwnd)) return Qnil;
    return UINT2NUM(static_cast<DWORD>(GetWindowLongW(hwnd, index)));
}

VALUE style(VALUE, VALUE h) { return window_long(h, GWL_STYLE); }
VALUE ex_style(VALUE, VALUE h) { return window_long(h, GWL_EXSTYLE); }

// Sets a style as the window's own code would (SetWindowLongPtrW, with the
// style-change messages it sends); answers the old style, nil for no window.
VALUE set_window_long(VALUE h, int index, VALUE value) {
    HWND hwnd = window_arg(h);
    const LONG_PTR bits = static_cast<LONG_PTR>(u32_arg(value));
    if (!IsWindow(hwnd)) return Qnil;
    LONG_PTR old = as_owner(hwnd, [&] { return SetWindowLongPtrW(hwnd, index, bits); });
    return UINT2NUM(static_cast<DWORD>(old));
}

VALUE set_style(VALUE, VALUE h, VALUE v) { return set_window_long(h, GWL_STYLE, v); }
VALUE set_ex_style(VALUE, VALUE h, VALUE v) { return set_window_long(h, GWL_EXSTYLE, v); }

VALUE parent(VALUE, VALUE h) {
    HWND p = GetAncestor(window_arg(h), GA_PARENT);
    return p == GetDesktopWindow() ? Qnil : handle_value(p);
}

VALUE owner(VALUE, VALUE h) { return handle_value(GetWindow(window_arg(h), GW_OWNER)); }

VALUE rect(VALUE, VALUE h) {
    RECT r;
    return GetWindowRect(window_arg(h), &r) ? rect_value(r) : Qnil;
}

VALUE client_rect(VALUE, VALUE h) {
    RECT r;
    return GetClientRect(window_arg(h), &r) ? rect_value(r) : Qnil;
}

// A point from one window's client coordinates to the screen's and back.
VALUE map_point(VALUE h, VALUE x, VALUE y, bool to_screen) {
    HWND hwnd = window_arg(h);
    POINT p{int_arg(x), int_arg(y)};
    if (!IsWindow(hwnd)) return Qnil;
    if (to_screen ? !ClientToScreen(hwnd, &p) : !ScreenToClient(hwnd, &p)) return Qnil;
    return rb_ary_new_from_args(2, INT2NUM(p.x), INT2NUM(p.y));
}

VALUE client_to_screen(VALUE, VALUE h, VALUE x, VALUE y) { return map_point(h, x, y, true); }
VALUE screen_to_client(VALUE, VALUE h, VALUE x, VALUE y) { return map_point(h, x, y, false); }

VALUE is_visible(VALUE, VALUE h) { return IsWindowVisible(window_arg(h)) ? Qtrue : Qfalse; }

VALUE thread_process(VALUE, VALUE h) {
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(window_arg(h), &pid);
    return tid ? rb_ary_new_from_args(2, UINT2NUM(tid), UINT2NUM(pid)) : Qnil;
}

VALUE desktop_window(VALUE) { return handle_value(GetDesktopWindow()); }

// Direct children, top of the Z order first.
VALUE children(VALUE, VALUE h) {
    HWND hwnd = window_arg(h);
    VALUE out = rb_ary_new();
    if (!IsWindow(hwnd)) return out;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) rb_ary_push(out, handle_value(c));
    return out;
}

const Function kFunctions[] = {
    fn<-1>("create_window", create_window),
    fn<1>("destroy_window", destroy_window),
    fn<2>("show_window", show_window),
    fn<5>("move_window", move_window),
    fn<1>("window?", is_window),
    fn<1>("class_name", class_name),
    fn<1>("text", text),
    fn<1>("style", style),
    fn<1>("ex_style", ex_style),
    fn<2>("set_style", set_style),
    fn<2>("set_ex_style", set_ex_style),
    fn<1>("parent", parent),
    fn<1>("owner", owner),
    fn<1>("rect", rect),
    fn<1>("client_rect", client_rect),
    fn<1>("visible?", is_visible),
    fn<3>("client_to_screen", client_to_screen),
    fn<3>("screen_to_client", screen_to_client),
    fn<1>("thread_process", thread_process),
    fn<0>("desktop_window", desktop_window),
    fn<1>("children", children),
};

}  // namespace

void define_windows(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
