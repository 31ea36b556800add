// KavroSim: what the simulated host itself does with its windows, beyond
// what every window does (the driver's windows otherwise answer messages as
// DefWindowProcW does).
//
//   host_dialogs_toggle(frame, command, dialogs)
//       the host frame answers WM_COMMAND `command` (the dialogs toggle of
//       hosts before 16) by putting away its tool dialogs `dialogs` (an
//       Array of handles; calling again replaces it) that are shown, or, when
//       it has put them away, by showing them again. The host keeps its own
//       idea of which it is doing: a dialog the user opens meanwhile does not
//       change it.
//   host_dialogs_hidden?(frame) -> whether the host thinks its dialogs are put away
//   host_dialog(dialog)
//       the host's code answers the dialog's Cancel button (WM_COMMAND
//       IDCANCEL, which a dialog asked to close sends itself) by destroying
//       it, as a modeless dialog's owner does.
//
// Each window is subclassed once; the procedure acts, then passes every
// message on.
#include "core/define.hpp"
#include "driver.hpp"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace kv::sim {
namespace {

struct HostFrame {
    WNDPROC next = nullptr;
    UINT command = 0;
    std::vector<HWND> dialogs;
    bool hidden = false;
    std::vector<HWND> put_away;
};

std::mutex g_mutex;
std::unordered_map<HWND, HostFrame> g_frames;

// What the frame does with its dialogs for the command (no lock held while
// the dialogs hear of it).
void toggle(HWND frame) {
    std::vector<HWND> dialogs;
    bool hide;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        HostFrame& f = g_frames[frame];
        hide = !f.hidden;
        f.hidden = hide;
        dialogs = hide ? f.dialogs : f.put_away;
        f.put_away.clear();
    }
    std::vector<HWND> hidden_now;
    for (HWND d : dialogs) {
        if (!IsWindow(d)) continue;
        if (hide) {
            if (!IsWindowVisible(d)) continue;
            ShowWindow(d, SW_HIDE);
            hidden_now.push_back(d);
        } else {
            ShowWindow(d, SW_SHOWNA);
        }
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    if (hide) g_frames[frame].put_away = hidden_now;
}

LRESULT CALLBACK host_frame_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC next = nullptr;
    bool toggles = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_frames.find(h);
        if (it != g_frames.end()) {
            next = it->second.next;
            toggles = msg == WM_COMMAND && LOWORD(wp) == it->second.command;
            if (msg == WM_NCDESTROY) g_frames.erase(it);
        }
    }
    if (toggles) toggle(h);
    return next ? CallWindowProcW(next, h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

VALUE host_dialogs_toggle(VALUE, VALUE frame, VALUE command, VALUE dialogs) {
    HWND h = window_arg(frame);
    const UINT cmd = u32_arg(command);
    Check_Type(dialogs, T_ARRAY);
    const long n = RARRAY_LEN(dialogs);
    // Every argument is checked before anything that owns memory exists;
    // converted again below, the handles cannot raise.
    for (long i = 0; i < n; ++i) window_arg(RARRAY_AREF(dialogs, i));
    if (!IsWindow(h)) rb_raise(rb_eArgError, "the frame is no window");
    std::vector<HWND> handles;
    for (long i = 0; i < n; ++i) handles.push_back(window_arg(RARRAY_AREF(dialogs, i)));
    bool installed;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        installed = g_frames.count(h) != 0;
        if (!installed) g_frames[h].next = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
        HostFrame& f = g_frames[h];
        f.command = cmd;
        f.dialogs = handles;
    }
    if (!installed) SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(host_frame_proc));
    return Qnil;
}

// The host's modeless dialogs: the procedures they had before.
std::unordered_map<HWND, WNDPROC> g_dialogs;

LRESULT CALLBACK host_dialog_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC next = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_dialogs.find(h);
        if (it != g_dialogs.end()) {
            next = it->second;
            if (msg == WM_NCDESTROY) g_dialogs.erase(it);
        }
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL && HIWORD(wp) == BN_CLICKED) {
        DestroyWindow(h);
        return 0;
    }
    return next ? CallWindowProcW(next, h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

VALUE host_dialog(VALUE, VALUE dialog) {
    HWND h = window_arg(dialog);
    if (!IsWindow(h)) rb_raise(rb_eArgError, "the dialog is no window");
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_dialogs.count(h)) return Qnil;
        g_dialogs[h] = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
    }
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(host_dialog_proc));
    return Qnil;
}

VALUE host_dialogs_hidden_p(VALUE, VALUE frame) {
    HWND h = window_arg(frame);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_frames.find(h);
    return it != g_frames.end() && it->second.hidden ? Qtrue : Qfalse;
}

const Function kFunctions[] = {
    fn<3>("host_dialogs_toggle", host_dialogs_toggle),
    fn<1>("host_dialogs_hidden?", host_dialogs_hidden_p),
    fn<1>("host_dialog", host_dialog),
};

}  // namespace

void define_host(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
