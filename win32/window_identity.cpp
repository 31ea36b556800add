// KAVRO::Window: a window's relatives, class name and caption, the thread,
// process and module behind it, and its menu.
#include "core/args.hpp"
#include "core/define.hpp"
#include "core/text.hpp"
#include "win32/window.hpp"

namespace kv::window {
namespace {

// ---- Relatives

VALUE get_parent(VALUE, VALUE w) { return handle_result(GetParent(window_arg(w))); }

VALUE set_parent(VALUE, VALUE w, VALUE parent) {
    const HWND new_parent = window_arg(parent);
    return handle_result(SetParent(window_arg(w), new_parent));
}

VALUE get_ancestor(VALUE, VALUE w, VALUE flags) {
    const HWND h = window_arg(w);
    return handle_result(GetAncestor(h, arg_u32(flags)));
}

VALUE get_related(VALUE, VALUE w, VALUE command) {
    const HWND h = window_arg(w);
    return handle_result(GetWindow(h, arg_u32(command)));
}

// ---- Class name and caption

VALUE get_class_name(VALUE, VALUE w) {
    WCHAR name[256] = {};
    if (GetClassNameW(window_arg(w), name, 256) <= 0) name[0] = 0;
    return string_from_utf16(name);
}

// The caption is read into a buffer the garbage collector owns, so that
// nothing is left behind should making the String raise.
VALUE get_caption(VALUE, VALUE w) {
    const HWND h = window_arg(w);
    const int length = GetWindowTextLengthW(h);
    const long units = (length > 0 ? length : 0) + 1;
    VALUE buffer = rb_str_new(nullptr, units * static_cast<long>(sizeof(WCHAR)));
    auto* text = reinterpret_cast<WCHAR*>(RSTRING_PTR(buffer));
    if (!text) return rb_utf8_str_new("", 0);
    text[0] = 0;
    // The caption may have changed since its length was asked: what is read
    // ends within the buffer all the same.
    const int copied = GetWindowTextW(h, text, static_cast<int>(units));
    text[copied > 0 && copied < units ? copied : 0] = 0;
    text[units - 1] = 0;
    VALUE caption = string_from_utf16(text);
    RB_GC_GUARD(buffer);
    return caption;
}

VALUE set_caption(VALUE, VALUE w, VALUE text) {
    const HWND h = window_arg(w);
    WideText caption = text_arg(text);
    const BOOL done = SetWindowTextW(h, caption.ptr);
    RB_GC_GUARD(caption.holder);
    return bool_result(done);
}

// ---- Thread, process and module

VALUE get_thread_id(VALUE, VALUE w) { return UINT2NUM(GetWindowThreadProcessId(window_arg(w), nullptr)); }

VALUE get_process_id(VALUE, VALUE w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window_arg(w), &pid);
    return UINT2NUM(pid);
}

VALUE get_module_handle(VALUE, VALUE w) {
    return handle_result(reinterpret_cast<void*>(GetWindowLongPtrW(window_arg(w), GWLP_HINSTANCE)));
}

// The path (or file name) of the main module of the window's process, as
// Win32 gives it; -1 when the process cannot be opened.
int executable_text(HWND h, bool whole_path, WCHAR* out, int capacity) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return -1;
    const DWORD n = whole_path ? K32GetModuleFileNameExW(process, nullptr, out, static_cast<DWORD>(capacity))
                               : K32GetModuleBaseNameW(process, nullptr, out, static_cast<DWORD>(capacity));
    CloseHandle(process);
    return static_cast<int>(n);
}

VALUE get_executable_name(VALUE, VALUE w) {
    const HWND h = window_arg(w);
    WCHAR name[256];
    const int n = executable_text(h, false, name, 256);
    return n <= 0 ? Qnil : string_from_counted_utf16(name, n);
}

// With "/" for every backslash.
VALUE get_executable_path(VALUE, VALUE w) {
    const HWND h = window_arg(w);
    WCHAR path[4096];
    const int n = executable_text(h, true, path, 4096);
    if (n <= 0) return Qnil;
    for (int i = 0; i < n; ++i)
        if (path[i] == '\\') path[i] = '/';
    return string_from_counted_utf16(path, n);
}

// ---- Menu

VALUE get_menu(VALUE, VALUE w) { return handle_result(GetMenu(window_arg(w))); }

VALUE set_menu(VALUE, VALUE w, VALUE menu) {
    const HWND h = window_arg(w);
    return bool_result(SetMenu(h, kv::menu_arg(menu, true)));
}

const Function kFunctions[] = {
    fn<1>("get_parent", get_parent),
    fn<2>("set_parent", set_parent),
    fn<2>("get_ancestor", get_ancestor),
    fn<2>("get_related", get_related),
    fn<1>("get_class_name", get_class_name),
    fn<1>("get_caption", get_caption),
    fn<2>("set_caption", set_caption),
    fn<1>("get_thread_id", get_thread_id),
    fn<1>("get_process_id", get_process_id),
    fn<1>("get_module_handle", get_module_handle),
    fn<1>("get_executable_name", get_executable_name),
    fn<1>("get_executable_path", get_executable_path),
    fn<1>("get_menu", get_menu),
    fn<2>("set_menu", set_menu),
};

}  // namespace

void define_identity_functions(VALUE mWindow) { define_module_functions(mWindow, kFunctions); }

}  // namespace kv::window
