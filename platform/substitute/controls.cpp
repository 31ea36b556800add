// Built-in (system) window classes. Each has a procedure of its own so that
// it can be told apart from DefWindowProcW and subclassed like the real
// control; behaviour beyond the default window procedure is added per control.
#include "state.hpp"

namespace kv::sub {

LRESULT CALLBACK tab_control_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // tab_control.cpp

namespace {

#define KV_CONTROL_PROC(name)                                                  \
    LRESULT CALLBACK name(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { \
        return DefWindowProcW(hwnd, msg, wParam, lParam);                      \
    }
KV_CONTROL_PROC(static_proc)
KV_CONTROL_PROC(button_proc)
KV_CONTROL_PROC(edit_proc)
KV_CONTROL_PROC(listbox_proc)
KV_CONTROL_PROC(combobox_proc)
KV_CONTROL_PROC(scrollbar_proc)
KV_CONTROL_PROC(statusbar_proc)
KV_CONTROL_PROC(toolbar_proc)
KV_CONTROL_PROC(rebar_proc)
KV_CONTROL_PROC(tooltips_proc)
KV_CONTROL_PROC(desktop_proc)
KV_CONTROL_PROC(message_proc)
#undef KV_CONTROL_PROC

// A dialog does not close itself: closing it (WM_CLOSE, also from the
// system menu's SC_CLOSE) clicks its Cancel button, which its owner's code
// answers. It has no controls here, so the click is posted from no window.
LRESULT CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

struct SystemClass {
    const char16_t* name;
    WNDPROC proc;
    int wnd_extra;
    ATOM atom;  // 0: next free atom
};

// DLGWINDOWEXTRA is 30 bytes on 64-bit Windows.
const SystemClass kSystemClasses[] = {
    {u"#32769", desktop_proc, 0, 32769},
    {u"#32770", dialog_proc, 30, 32770},
    {u"Message", message_proc, 0, 0},
    {u"Static", static_proc, 0, 0},
    {u"Button", button_proc, 0, 0},
    {u"Edit", edit_proc, 0, 0},
    {u"ListBox", listbox_proc, 0, 0},
    {u"ComboBox", combobox_proc, 0, 0},
    {u"ScrollBar", scrollbar_proc, 0, 0},
    {u"msctls_statusbar32", statusbar_proc, 0, 0},
    {u"SysTabControl32", tab_control_proc, 0, 0},
    {u"ToolbarWindow32", toolbar_proc, 0, 0},
    {u"ReBarWindow32", rebar_proc, 0, 0},
    {u"tooltips_class32", tooltips_proc, 0, 0},
};

}  // namespace

void register_system_classes(State& s) {
    for (const SystemClass& sc : kSystemClasses) {
        auto c = std::make_shared<WndClass>();
        c->name = sc.name;
        c->proc = sc.proc;
        c->wnd_extra = sc.wnd_extra;
        c->atom = sc.atom ? sc.atom : s.next_atom++;
        c->style = CS_GLOBALCLASS | CS_DBLCLKS;
        c->system = true;
        s.classes[fold(std::u16string(sc.name))] = std::move(c);
    }
}

}  // namespace kv::sub
