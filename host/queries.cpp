// KAVRO::Sketchup: what the catalogue knows of the host process and its
// windows, the host's executable and registry root, the viewport's
// geometry, activation, the window searches within the host process, and
// the main window's caption and closing.

#include <cstdio>
#include <vector>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/handles.hpp"
#include "core/host_cache.hpp"
#include "core/text.hpp"
#include "core/window_search_args.hpp"
#include "host/catalogue.hpp"
#include "host/layout.hpp"
#include "host/queries.hpp"

namespace kv::sketchup {
namespace {

VALUE get_module_handle(VALUE) { return handle_result(catalogue.instance); }
VALUE get_process_id(VALUE) { return UINT2NUM(catalogue.process_id); }
// Found with the host main window: without one there is no thread to name
// (0 is no thread id), as there is no handle.
VALUE get_thread_id(VALUE) { return catalogue.main_window ? UINT2NUM(catalogue.ui_thread) : Qnil; }
VALUE get_main_window(VALUE) { return handle_result(catalogue.main_window); }
VALUE get_menu_bar(VALUE) { return handle_result(catalogue.menu_bar); }
VALUE get_viewport(VALUE) { return handle_result(find_viewport()); }
VALUE get_status_bar(VALUE) { return handle_result(catalogue.status_bar); }
VALUE get_scenes_bar(VALUE) { return handle_result(catalogue.scenes_bar); }

// Slots 1 to 4: top, bottom, left, right.
VALUE get_toolbar_containers(VALUE) {
    const HWND* c = catalogue.containers;
    return rb_ary_new_from_args(4, handle_result(c[0]), handle_result(c[1]), handle_result(c[2]),
                                handle_result(c[3]));
}

// ---- The executable and the registry root

// The host executable's path (or file name) as Win32 gives it, or nothing
// when the process cannot be opened.
int executable_text(bool whole_path, WCHAR* out, int capacity) {
    // Reading module names needs both access rights. The null module below stands for the
    // executable itself. A failed query gives 0 and a failed opening -1, so callers test for n <=
    // 0. The process handle is closed before the result is used.
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, catalogue.process_id);
    if (!process) return -1;
    const DWORD n = whole_path ? K32GetModuleFileNameExW(process, nullptr, out, static_cast<DWORD>(capacity))
                               : K32GetModuleBaseNameW(process, nullptr, out, static_cast<DWORD>(capacity));
    CloseHandle(process);
    return static_cast<int>(n);
}

VALUE get_executable_path(VALUE) {
    WCHAR path[4096];
    const int n = executable_text(true, path, 4096);
    if (n <= 0) return Qnil;
    // Ruby writes paths with forward slashes: C:\Apps\host.exe becomes C:/Apps/host.exe. The
    // string is then made from the count, not from a terminator.
    for (int i = 0; i < n; ++i)
        if (path[i] == '\\') path[i] = '/';
    return string_from_counted_utf16(path, n);
}

VALUE get_executable_name(VALUE) {
    WCHAR name[256];
    const int n = executable_text(false, name, 256);
    return n <= 0 ? Qnil : string_from_counted_utf16(name, n);
}

// Where the host keeps its settings, by major version: the Google-era keys
// of versions 5 to 8, then one key per yearly release (23 is SketchUp 2023).
VALUE get_registry_path(VALUE) {
    // The longest text, that of version 5, has 51 characters, and a two-digit version gives 50, so
    // 64 holds each with its terminator.
    char text[64];
    const int major = host.major_version;
    if (major == 5)
        snprintf(text, sizeof text, "HKEY_CURRENT_USER/Software/Google/Google SketchUp5/");
    else if (major >= 6 && major <= 8)
        snprintf(text, sizeof text, "HKEY_CURRENT_USER/Software/Google/SketchUp%d/", major);
    else
        snprintf(text, sizeof text, "HKEY_CURRENT_USER/Software/SketchUp/SketchUp 20%d/", major);
    return string_from_bytes(text);
}

// ---- The viewport's geometry: nil while there is no viewport window.

VALUE get_viewport_rect(VALUE) {
    // The four numbers are edges in screen coordinates, not a position and a size; on_wheel
    // subtracts the same left and top from screen positions.
    RECT r;
    if (!viewport_client_rect(&r)) return Qnil;
    return rb_ary_new_from_args(4, INT2NUM(r.left), INT2NUM(r.top), INT2NUM(r.right), INT2NUM(r.bottom));
}

VALUE get_viewport_origin(VALUE) {
    RECT r;
    if (!viewport_client_rect(&r)) return Qnil;
    return rb_ary_new_from_args(2, INT2NUM(r.left), INT2NUM(r.top));
}

VALUE get_viewport_size(VALUE) {
    RECT r;
    if (!viewport_client_rect(&r)) return Qnil;
    return rb_ary_new_from_args(2, INT2NUM(r.right - r.left), INT2NUM(r.bottom - r.top));
}

// Relative to the viewport's own origin.
VALUE get_viewport_center(VALUE) {
    RECT r;
    if (!viewport_client_rect(&r)) return Qnil;
    // Whole-number division rounds down: a viewport 801 wide and 600 high has its centre at 400,
    // 300. Add get_viewport_origin to get the point on the screen.
    return rb_ary_new_from_args(2, INT2NUM((r.right - r.left) / 2), INT2NUM((r.bottom - r.top) / 2));
}

// ---- Activation

// With no host main window nothing of the host is active.
VALUE is_main_window_active(VALUE) {
    const HWND active = GetActiveWindow();
    // GetActiveWindow gives null when no window of this thread is active. Without the first test a
    // missing main window would equal that null and count as active.
    return catalogue.main_window && active == catalogue.main_window ? Qtrue : Qfalse;
}

VALUE is_active(VALUE) {
    // Wider than is_main_window_active: a dialog or tool window counts too, as long as it belongs
    // to the host's process.
    const HWND active = GetActiveWindow();
    if (!active) return Qfalse;
    DWORD pid = 0;
    GetWindowThreadProcessId(active, &pid);
    return pid == catalogue.process_id ? Qtrue : Qfalse;
}

// ---- Window searches within the host process

// The search of KAVRO::Window, within the host process: a parent of
// another process has no child of the host.
VALUE find(int argc, VALUE* argv, bool children, bool by_class_name) {
    WindowSearchArgs args = window_search_args(argc, argv, children, by_class_name);
    args.search.only_process = catalogue.process_id;
    if (children) {
        DWORD pid = 0;
        GetWindowThreadProcessId(args.parent, &pid);
        if (!args.parent || pid != catalogue.process_id) return Qnil;
    }
    VALUE found = handle_result(run_window_search(args));
    RB_GC_GUARD(args.text);
    return found;
}

VALUE find_window_by_caption(int argc, VALUE* argv, VALUE) { return find(argc, argv, false, false); }
VALUE find_window_by_class_name(int argc, VALUE* argv, VALUE) { return find(argc, argv, false, true); }
VALUE find_child_window_by_caption(int argc, VALUE* argv, VALUE) { return find(argc, argv, true, false); }
VALUE find_child_window_by_class_name(int argc, VALUE* argv, VALUE) { return find(argc, argv, true, true); }

// ---- The main window's caption and closing

// nil while there is no host main window.
VALUE get_caption(VALUE) {
    HWND main = catalogue.main_window;
    if (!IsWindow(main)) return Qnil;
    const int length = GetWindowTextLengthW(main);
    // Two bytes for each UTF-16 unit and one unit for the terminator: 10 characters take 22 bytes.
    // The buffer is a Ruby string so that the collector frees it even if making the caption
    // raises, which would jump past a manual release.
    VALUE buffer = rb_str_buf_new((static_cast<long>(length < 0 ? 0 : length) + 1) * 2);
    auto* units = reinterpret_cast<WCHAR*>(RSTRING_PTR(buffer));
    if (!units) return Qnil;
    units[0] = 0;
    const int n = GetWindowTextW(main, units, (length < 0 ? 0 : length) + 1);
    // GetWindowTextLengthW may answer more than is then copied, so the text ends at the count
    // really copied. A count of 0 gives an empty string, not nil.
    units[n > 0 ? n : 0] = 0;
    VALUE caption = string_from_utf16(units);
    RB_GC_GUARD(buffer);
    return caption;
}

VALUE set_caption(VALUE, VALUE text) {
    WideText caption = text_arg(text);
    // This sends WM_SETTEXT to the main window, so main_window_proc reports a caption set from
    // Ruby as caption_changed, like one set by the host.
    const BOOL done = SetWindowTextW(catalogue.main_window, caption.ptr);
    RB_GC_GUARD(caption.holder);
    return bool_result(done);
}

// The host lays its frame out again. Without a host main window there is
// nothing to lay out: false, where the send to no window would read as the
// host's 0.
VALUE refresh(VALUE) { return IsWindow(catalogue.main_window) && refresh_layout() ? Qtrue : Qfalse; }

// The host decides whether it closes; without a host main window nothing
// was asked, so the answer is false.
VALUE close(VALUE) {
    HWND main = catalogue.main_window;
    if (!IsWindow(main)) return Qfalse;
    // The same command as the window's close button. SendMessageW returns only after the host has
    // handled it, by which time the window may be gone, so main is not used afterwards. True means
    // that the command was processed, not that the host closed.
    return SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0) == 0 ? Qtrue : Qfalse;
}

const Function kCatalogueFunctions[] = {
    fn<0>("get_module_handle", get_module_handle),
    fn<0>("get_process_id", get_process_id),
    fn<0>("get_thread_id", get_thread_id),
    fn<0>("get_main_window", get_main_window),
    fn<0>("get_menu_bar", get_menu_bar),
    fn<0>("get_viewport", get_viewport),
    fn<0>("get_status_bar", get_status_bar),
    fn<0>("get_scenes_bar", get_scenes_bar),
    fn<0>("get_toolbar_containers", get_toolbar_containers),
};

const Function kProcessFunctions[] = {
    fn<0>("get_executable_path", get_executable_path),
    fn<0>("get_executable_name", get_executable_name),
    fn<0>("get_registry_path", get_registry_path),
};

const Function kViewportFunctions[] = {
    fn<0>("get_viewport_rect", get_viewport_rect),
    fn<0>("get_viewport_origin", get_viewport_origin),
    fn<0>("get_viewport_size", get_viewport_size),
    fn<0>("get_viewport_center", get_viewport_center),
};

const Function kWindowFunctions[] = {
    fn<0>("is_main_window_active?", is_main_window_active),
    fn<0>("is_active?", is_active),
    fn<-1>("find_window_by_caption", find_window_by_caption),
    fn<-1>("find_window_by_class_name", find_window_by_class_name),
    fn<-1>("find_child_window_by_caption", find_child_window_by_caption),
    fn<-1>("find_child_window_by_class_name", find_child_window_by_class_name),
    fn<0>("get_caption", get_caption),
    fn<1>("set_caption", set_caption),
    fn<0>("refresh", refresh),
    fn<0>("close", close),
};

}  // namespace

// Registering needs no window, because the functions read the catalogue when they are called.
void define_query_functions(VALUE mSketchup) {
    define_module_functions(mSketchup, kCatalogueFunctions);
    define_module_functions(mSketchup, kProcessFunctions);
    define_module_functions(mSketchup, kViewportFunctions);
    define_module_functions(mSketchup, kWindowFunctions);
}

}  // namespace kv::sketchup
