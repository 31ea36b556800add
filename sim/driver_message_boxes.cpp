// KavroSim: the message boxes other threads of this process have open, and
// the user answering them.
//
//   message_boxes -> [[box, caption, text], ...]   visible "#32770" windows
//     of this process shown by other threads than the caller's
//   answer_message_box(box, button) -> true/false  the user presses the
//     button with that id (IDOK, IDYES, ...): its command is sent to the box
//   message_box_buttons(box) -> [ids]
#include "core/define.hpp"
#include "driver.hpp"

namespace kv::sim {
namespace {

struct Boxes {
    HWND list[64];
    int count;
};

BOOL CALLBACK collect_box(HWND w, LPARAM param) {
    auto* boxes = reinterpret_cast<Boxes*>(param);
    DWORD pid = 0;
    const DWORD tid = GetWindowThreadProcessId(w, &pid);
    if (pid != GetCurrentProcessId() || tid == GetCurrentThreadId() || !IsWindowVisible(w)) return TRUE;
    WCHAR name[16];
    if (GetClassNameW(w, name, 16) <= 0 || lstrlenW(name) != 6 || StrCmpW(name, KV_TEXT("#32770")) != 0) return TRUE;
    if (boxes->count < 64) boxes->list[boxes->count++] = w;
    return TRUE;
}

struct Text {
    WCHAR units[512];
    int count;
};

void read_text(HWND w, Text* out) {
    out->count = w ? GetWindowTextW(w, out->units, 512) : 0;
    if (out->count < 0) out->count = 0;
}

struct FirstStatic {
    HWND found;
};

// The text of a box is its static control with the id 0xFFFF; failing that,
// its first static control with text.
BOOL CALLBACK first_static_with_text(HWND w, LPARAM param) {
    WCHAR name[16];
    if (GetClassNameW(w, name, 16) > 0 && StrCmpIW(name, KV_TEXT("Static")) == 0 && GetWindowTextLengthW(w) > 0) {
        reinterpret_cast<FirstStatic*>(param)->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND text_control(HWND box) {
    HWND item = GetDlgItem(box, 0xFFFF);
    if (item) return item;
    FirstStatic f{nullptr};
    EnumChildWindows(box, first_static_with_text, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

VALUE message_boxes(VALUE) {
    Boxes boxes{};
    EnumWindows(collect_box, reinterpret_cast<LPARAM>(&boxes));
    VALUE out = rb_ary_new();
    for (int i = 0; i < boxes.count; ++i) {
        Text caption, text;
        read_text(boxes.list[i], &caption);
        read_text(text_control(boxes.list[i]), &text);
        rb_ary_push(out, rb_ary_new_from_args(3, handle_value(boxes.list[i]), string_value(caption.units, caption.count),
                                              string_value(text.units, text.count)));
    }
    return out;
}

struct Buttons {
    int ids[16];
    int count;
};

BOOL CALLBACK collect_button(HWND w, LPARAM param) {
    auto* buttons = reinterpret_cast<Buttons*>(param);
    WCHAR name[16];
    if (GetClassNameW(w, name, 16) > 0 && StrCmpIW(name, KV_TEXT("Button")) == 0 && IsWindowVisible(w) &&
        buttons->count < 16)
        buttons->ids[buttons->count++] = GetDlgCtrlID(w);
    return TRUE;
}

VALUE message_box_buttons(VALUE, VALUE box) {
    Buttons buttons{};
    EnumChildWindows(window_arg(box), collect_button, reinterpret_cast<LPARAM>(&buttons));
    VALUE out = rb_ary_new();
    for (int i = 0; i < buttons.count; ++i) rb_ary_push(out, INT2NUM(buttons.ids[i]));
    return out;
}

VALUE answer_message_box(VALUE, VALUE box, VALUE button) {
    HWND h = window_arg(box);
    const int id = int_arg(button);
    if (!IsWindow(h)) return Qfalse;
    SendMessageW(h, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)), 0);
    return Qtrue;
}

const Function kFunctions[] = {
    fn<0>("message_boxes", message_boxes),
    fn<1>("message_box_buttons", message_box_buttons),
    fn<2>("answer_message_box", answer_message_box),
};

}  // namespace

void define_message_boxes(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
