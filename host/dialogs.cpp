// KAVRO::Sketchup: the host's dialogs (and with them its trays) listed,
// hidden and shown again, closed, and left alone on request.
//
// Hosts before 16 keep their own tool dialogs ("Entity Info", "Materials",
// ...) themselves: hidden behind the host's back they would come back on
// their own, so those are put away and brought back through the host's
// dialogs toggle command instead of being hidden directly.

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/handles.hpp"
#include "core/host_cache.hpp"
#include "host/catalogue.hpp"
#include "host/secondary_windows.hpp"

namespace kv::sketchup {
namespace {

constexpr WPARAM kToggleDialogsCommand = 21926;

bool old_host() { return host.major_version < 16; }

// The host's dialogs toggle command, and once more when a host dialog is
// still in the wrong state afterwards (the host's own idea of whether its
// dialogs are shown may differ from what is on the screen).
void toggle_host_dialogs(const HandleSet& host_dialogs, bool show) {
    if (host_dialogs.empty()) return;
    SendMessageW(catalogue.main_window, WM_COMMAND, kToggleDialogsCommand, 0);
    for (HWND d : host_dialogs.items()) {
        if (IsWindow(d) == 1 && (IsWindowVisible(d) == 1) != show) {
            SendMessageW(catalogue.main_window, WM_COMMAND, kToggleDialogsCommand, 0);
            return;
        }
    }
}

int hide_dialogs() {
    HandleSet shown;
    collect_dialogs(&shown, true);
    HandleSet host_dialogs;
    int count = 0;
    for (HWND d : shown.items()) {
        lists.hidden_dialogs.add(d);
        if (old_host() && has_host_tool_title(d))
            host_dialogs.add(d);
        else
            ShowWindow(d, SW_HIDE);
        ++count;
    }
    toggle_host_dialogs(host_dialogs, false);
    return count;
}

// Brings back what hide_dialogs put away, except what was closed or ignored
// meanwhile; the list is emptied, ignored members with it.
int unhide_dialogs() {
    HandleSet host_dialogs;
    int count = 0;
    for (HWND d : lists.hidden_dialogs.items()) {
        if (IsWindow(d) != 1 || lists.ignored_dialogs.contains(d) || IsWindowVisible(d) == 1) continue;
        if (old_host() && has_host_tool_title(d))
            host_dialogs.add(d);
        else
            ShowWindow(d, SW_SHOWNA);
        ++count;
    }
    toggle_host_dialogs(host_dialogs, true);
    lists.hidden_dialogs.clear();
    return count;
}

int close_all_dialogs() {
    int count = 0;
    for (HWND d : lists.hidden_dialogs.items()) {
        if (IsWindow(d) != 1 || lists.ignored_dialogs.contains(d)) continue;
        PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
        ++count;
    }
    lists.hidden_dialogs.clear();
    HandleSet shown;
    collect_dialogs(&shown, true);
    for (HWND d : shown.items()) {
        PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
        ++count;
    }
    return count;
}

// ---- Lists for Ruby

void add_trays(HandleSet* out, const HandleSet& trays) {
    for (HWND t : trays.items()) out->add(shown_as(t));
}

Protected all_dialogs() {
    HandleSet out, trays;
    collect_dialogs(&out, false);
    collect_trays(&trays, false, false);
    add_trays(&out, trays);
    return handle_array(out.items());
}

void add_visible_dialogs(HandleSet* out) {
    HandleSet trays;
    collect_dialogs(out, true);
    collect_trays(&trays, true, true);
    add_trays(out, trays);
}

Protected visible_dialogs() {
    HandleSet out;
    add_visible_dialogs(&out);
    return handle_array(out.items());
}

// The visible ones and those put away that still exist.
Protected active_dialogs() {
    HandleSet out, trays;
    add_visible_dialogs(&out);
    for (HWND d : lists.hidden_dialogs.items())
        if (IsWindow(d) == 1 && !lists.ignored_dialogs.contains(d)) out.add(d);
    for (HWND t : lists.hidden_trays.items())
        if (IsWindow(t) == 1) trays.add(t);
    add_trays(&out, trays);
    return handle_array(out.items());
}

// ---- Ruby functions

VALUE get_dialogs(VALUE) { return value_or_raise(all_dialogs()); }
VALUE get_visible_dialogs(VALUE) { return value_or_raise(visible_dialogs()); }
VALUE get_active_dialogs(VALUE) { return value_or_raise(active_dialogs()); }

VALUE show_dialogs(VALUE, VALUE state) {
    const bool show = arg_flag(state);
    const int count = show ? unhide_dialogs() : hide_dialogs();
    return INT2NUM(count + show_trays(show));
}

VALUE close_dialogs(VALUE) {
    const int count = close_all_dialogs();
    return INT2NUM(count + close_trays());
}

VALUE ignore_dialog(VALUE, VALUE handle) {
    HWND w = window_arg(handle, true);
    if (!of_host_process(w)) return Qfalse;
    lists.ignored_dialogs.add(w);
    return Qtrue;
}

VALUE include_dialog(VALUE, VALUE handle) {
    return lists.ignored_dialogs.remove(window_arg(handle, false)) ? Qtrue : Qfalse;
}

const Function kFunctions[] = {
    fn<0>("get_dialogs", get_dialogs),
    fn<0>("get_visible_dialogs", get_visible_dialogs),
    fn<0>("get_active_dialogs", get_active_dialogs),
    fn<1>("show_dialogs", show_dialogs),
    fn<0>("close_dialogs", close_dialogs),
    fn<1>("ignore_dialog", ignore_dialog),
    fn<1>("include_dialog", include_dialog),
};

}  // namespace

void define_dialog_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
