// KAVRO::Window: lists of windows and searches by caption or class name,
// in the system's enumeration order.
#include <new>
#include <vector>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/protect.hpp"
#include "core/window_search_args.hpp"
#include "win32/window.hpp"

namespace kv::window {
namespace {

// ---- Lists

enum class Filter { All, Process, Thread };

struct WindowList {
    Filter filter = Filter::All;
    DWORD id = 0;            // the process or thread
    bool direct_only = false;  // child lists without descendants: only children of parent
    HWND parent = nullptr;
    bool complete = true;    // false when the list could not grow
    std::vector<HWND> windows;
};

// Runs inside the enumeration: no Ruby, and no exception leaves it.
BOOL CALLBACK collect(HWND w, LPARAM param) {
    auto* list = reinterpret_cast<WindowList*>(param);
    // The null window (nil) is no window's parent.
    if (list->direct_only && GetAncestor(w, GA_PARENT) != list->parent) return TRUE;
    if (list->filter != Filter::All) {
        DWORD pid = 0;
        const DWORD tid = GetWindowThreadProcessId(w, &pid);
        if ((list->filter == Filter::Process ? pid : tid) != list->id) return TRUE;
    }
    try {
        list->windows.push_back(w);
    } catch (const std::bad_alloc&) {
        list->complete = false;
        return FALSE;
    }
    return TRUE;
}

// The windows as an Array of handles. The list is gone before anything is
// raised: the Array is made protected and its exception raised afterwards.
VALUE list_windows(Filter filter, DWORD id, bool children, HWND parent, bool descendants) {
    bool complete;
    Protected built;
    {
        WindowList list;
        list.filter = filter;
        list.id = id;
        list.direct_only = children && !descendants;
        list.parent = parent;
        if (children)
            EnumChildWindows(parent, collect, reinterpret_cast<LPARAM>(&list));
        else
            EnumWindows(collect, reinterpret_cast<LPARAM>(&list));
        complete = list.complete;
        if (complete) {
            built = protect([&] {
                VALUE array = rb_ary_new_capa(static_cast<long>(list.windows.size()));
                for (HWND w : list.windows) rb_ary_push(array, handle_result(w));
                return array;
            });
        }
    }
    if (!complete) rb_raise(rb_eNoMemError, "failed to allocate memory");
    if (!built.ok()) rb_exc_raise(built.error);
    return built.value;
}

// The last argument of the three top-level lists is accepted and changes nothing.
VALUE get_windows(int argc, VALUE*, VALUE) {
    check_argc(argc, 0, 1);
    return list_windows(Filter::All, 0, false, nullptr, false);
}

VALUE get_process_windows(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    return list_windows(Filter::Process, arg_u32(argv[0]), false, nullptr, false);
}

VALUE get_thread_windows(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    return list_windows(Filter::Thread, arg_u32(argv[0]), false, nullptr, false);
}

// The third argument is accepted and changes nothing.
VALUE get_child_windows(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 3);
    const HWND parent = window_arg(argv[0]);
    const bool descendants = argc > 1 && arg_flag(argv[1]);
    return list_windows(Filter::All, 0, true, parent, descendants);
}

// ---- Searches

VALUE find(int argc, VALUE* argv, bool children, bool by_class_name) {
    WindowSearchArgs args = window_search_args(argc, argv, children, by_class_name);
    const HWND found = run_window_search(args);
    RB_GC_GUARD(args.text);
    return handle_result(found);
}

VALUE find_window_by_caption(int argc, VALUE* argv, VALUE) { return find(argc, argv, false, false); }
VALUE find_window_by_class_name(int argc, VALUE* argv, VALUE) { return find(argc, argv, false, true); }
VALUE find_child_window_by_caption(int argc, VALUE* argv, VALUE) { return find(argc, argv, true, false); }
VALUE find_child_window_by_class_name(int argc, VALUE* argv, VALUE) { return find(argc, argv, true, true); }

const Function kFunctions[] = {
    fn<-1>("get_windows", get_windows),
    fn<-1>("get_process_windows", get_process_windows),
    fn<-1>("get_thread_windows", get_thread_windows),
    fn<-1>("get_child_windows", get_child_windows),
    fn<-1>("find_window_by_caption", find_window_by_caption),
    fn<-1>("find_window_by_class_name", find_window_by_class_name),
    fn<-1>("find_child_window_by_caption", find_child_window_by_caption),
    fn<-1>("find_child_window_by_class_name", find_child_window_by_class_name),
};

}  // namespace

void define_enumeration_functions(VALUE mWindow) { define_module_functions(mWindow, kFunctions); }

}  // namespace kv::window
