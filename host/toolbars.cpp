// KAVRO::Sketchup: the host's floating toolbars listed, hidden and shown
// again, closed, and left alone on request. get_toolbars applies every
// recognition rule, the Qt tool windows of hosts from 23 included (they are
// recognised by a style that holds WS_VISIBLE, so only shown ones are met).

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/handles.hpp"
#include "host/secondary_windows.hpp"

namespace kv::sketchup {
namespace {

Protected toolbars(bool visible_only) {
    HandleSet out;
    collect_toolbars(&out, visible_only);
    return handle_array(out.items());
}

// The visible toolbars in ascending order, then those put away that are not
// ignored and not listed yet (whether they still exist or not).
Protected active_toolbars() {
    HandleSet shown;
    collect_toolbars(&shown, true);
    std::vector<HWND> out = shown.items();
    try {
        for (HWND t : lists.hidden_toolbars.items())
            if (!lists.ignored_toolbars.contains(t) && !shown.contains(t)) out.push_back(t);
    } catch (...) {
        // No memory for more: the visible ones are answered.
    }
    return handle_array(out);
}

int hide_toolbars() {
    HandleSet shown;
    collect_toolbars(&shown, true);
    int count = 0;
    for (HWND t : shown.items()) {
        lists.hidden_toolbars.add(t);
        ShowWindow(t, SW_HIDE);
        ++count;
    }
    return count;
}

int unhide_toolbars() {
    int count = 0;
    for (HWND t : lists.hidden_toolbars.items()) {
        if (IsWindow(t) != 1 || lists.ignored_toolbars.contains(t)) continue;
        ShowWindow(t, SW_SHOWNA);
        ++count;
    }
    lists.hidden_toolbars.clear();
    return count;
}

int close_all_toolbars() {
    int count = 0;
    for (HWND t : lists.hidden_toolbars.items()) {
        if (IsWindow(t) != 1 || lists.ignored_toolbars.contains(t)) continue;
        PostMessageW(t, WM_SYSCOMMAND, SC_CLOSE, 0);
        ++count;
    }
    lists.hidden_toolbars.clear();
    HandleSet shown;
    collect_toolbars(&shown, true);
    for (HWND t : shown.items()) {
        PostMessageW(t, WM_SYSCOMMAND, SC_CLOSE, 0);
        ++count;
    }
    return count;
}

VALUE get_toolbars(VALUE) { return value_or_raise(toolbars(false)); }
VALUE get_visible_toolbars(VALUE) { return value_or_raise(toolbars(true)); }
VALUE get_active_toolbars(VALUE) { return value_or_raise(active_toolbars()); }

VALUE show_toolbars(VALUE, VALUE state) { return INT2NUM(arg_flag(state) ? unhide_toolbars() : hide_toolbars()); }
VALUE close_toolbars(VALUE) { return INT2NUM(close_all_toolbars()); }

VALUE ignore_toolbar(VALUE, VALUE handle) {
    HWND w = window_arg(handle, true);
    if (!of_host_process(w)) return Qfalse;
    lists.ignored_toolbars.add(w);
    return Qtrue;
}

VALUE include_toolbar(VALUE, VALUE handle) {
    return lists.ignored_toolbars.remove(window_arg(handle, false)) ? Qtrue : Qfalse;
}

const Function kFunctions[] = {
    fn<0>("get_toolbars", get_toolbars),
    fn<0>("get_visible_toolbars", get_visible_toolbars),
    fn<0>("get_active_toolbars", get_active_toolbars),
    fn<1>("show_toolbars", show_toolbars),
    fn<0>("close_toolbars", close_toolbars),
    fn<1>("ignore_toolbar", ignore_toolbar),
    fn<1>("include_toolbar", include_toolbar),
};

}  // namespace

void define_toolbar_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
