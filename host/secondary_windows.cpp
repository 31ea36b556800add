/*
 * Finds the host's dialogs, trays, floating toolbars and sliders by walking the Win32 window tree
 * and matching class names. A collect function puts its output set and flags into a Search on its
 * stack and passes the address through the LPARAM to a callback, which tests one window per call
 * and adds the matches. The tests read the main window, process id and panes from the catalogue,
 * the version from the host cache and the ignore sets from the shared lists, so these must be set
 * beforehand. Resetting empties the lists and loads the titles that captions are later compared
 * with.
 */
#include "host/secondary_windows.hpp"

#include <string>

#include "core/handles.hpp"
#include "core/host_cache.hpp"
#include "core/text.hpp"
#include "host/catalogue.hpp"

namespace kv::sketchup {

SecondaryLists lists;

namespace {

using WideString = std::basic_string<WCHAR>;

// The titles of the host's own tool dialogs, in English.
const char* const kToolDialogTitles[] = {
    "Model Info",      "Entity Info", "Materials",   "Components",   "Styles",
    "Layers",          "Outliner",    "Scenes",      "Shadow Settings", "Fog",
    "Match Photo",     "Soften Edges", "Instructor",
};

// The titles in the host's language (hosts before 16), from load to unload.
std::vector<WideString> tool_dialog_titles;

bool starts_with(const WCHAR* text, const WCHAR* prefix) {
    // The comparison stops after the prefix's length; a shorter text differs at its terminator and
    // gives false.
    return StrCmpNW(text, prefix, lstrlenW(prefix)) == 0;
}

bool contains(const WCHAR* text, const WCHAR* part) { return StrStrW(text, part) != nullptr; }

// The window's class read into a buffer of `units` characters ("" when
// there is none); the buffer holds at least 60.
const WCHAR* class_of(HWND w, WCHAR* buffer, int units) {
    // On failure the buffer's content can't be relied on, so it becomes an empty string, which
    // matches none of the prefixes tested here.
    if (GetClassNameW(w, buffer, units) <= 0) buffer[0] = 0;
    return buffer;
}

// ---- Enumeration

struct Search {
    HandleSet* out;
    bool visible_only;
    bool docked_test;
};

bool visible(HWND w) { return IsWindowVisible(w) == 1; }

BOOL CALLBACK consider_dialog(HWND w, LPARAM param) {
    const auto* s = reinterpret_cast<const Search*>(param);
    // TRUE is returned for rejected windows too, because FALSE would end the whole enumeration.
    if (!of_host_process(w) || lists.ignored_dialogs.contains(w)) return TRUE;
    // Ten units keep nine characters of the class name, enough for the longest prefix tested
    // below, "QWidget" with seven.
    WCHAR name[10];
    class_of(w, name, 10);
    if (!starts_with(name, KV_TEXT("#32770")) && !starts_with(name, KV_TEXT("QWidget")) &&
        !starts_with(name, KV_TEXT("QTool")))
        return TRUE;
    if (!s->visible_only || visible(w)) s->out->add(w);
    return TRUE;
}

// The page of a tray: a tab window or a dialog.
bool holds_tray_page(HWND control_bar) {
    WCHAR name[60];
    // A bar without a child gives a null window here; its class reads as "", so the bar is no
    // tray.
    class_of(GetWindow(control_bar, GW_CHILD), name, 60);
    return starts_with(name, KV_TEXT("Afx:TabWnd")) || starts_with(name, KV_TEXT("#32770"));
}

BOOL CALLBACK consider_floating_tray(HWND w, LPARAM param) {
    const auto* s = reinterpret_cast<const Search*>(param);
    if (!of_host_process(w)) return TRUE;
    WCHAR name[60];
    if (!starts_with(class_of(w, name, 60), KV_TEXT("Afx:MiniFrame"))) return TRUE;
    HWND bar = GetWindow(w, GW_CHILD);
    // The name buffer is reused: the frame's class is no longer needed once its test has passed.
    if (!bar || !starts_with(class_of(bar, name, 60), KV_TEXT("Afx:ControlBar")) || !holds_tray_page(bar))
        return TRUE;
    // Visibility is asked of the mini frame, but the control bar inside it is what gets stored.
    if (!s->visible_only || visible(w)) s->out->add(bar);
    return TRUE;
}

bool empty_rect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A hidden docked tray still counts when it lines up with a tray dock pane
// that holds something: along the pane's inner edge and its start.
bool lines_up_with_a_pane(HWND tray) {
    RECT t;
    if (!GetWindowRect(tray, &t)) return false;
    for (int p = 0; p < kPanes; ++p) {
        HWND pane = tray_pane(p);
        RECT r;
        // The order matters: the rectangle is filled by GetWindowRect before empty_rect reads it.
        // An empty or collapsed pane is passed over.
        if (!pane || !GetWindow(pane, GW_CHILD) || !GetWindowRect(pane, &r) || empty_rect(r)) continue;
        bool match = false;
        switch (p) {
            // For a top pane spanning (0,100) to (800,300), a tray matches when its bottom is 300
            // and its left is 0; its height and width play no part.
            case kTopPane: match = t.bottom == r.bottom && t.left == r.left; break;
            case kBottomPane: match = t.top == r.top && t.left == r.left; break;
            case kLeftPane: match = t.right == r.right && t.top == r.top; break;
            default: match = t.left == r.left && t.top == r.top; break;
        }
        if (match) return true;
    }
    return false;
}

BOOL CALLBACK consider_docked_tray(HWND d, LPARAM param) {
    const auto* s = reinterpret_cast<const Search*>(param);
    // EnumChildWindows also visits deeper descendants, so only direct children of the main window
    // are let through.
    if (GetAncestor(d, GA_PARENT) != catalogue.main_window) return TRUE;
    WCHAR name[60];
    if (!starts_with(class_of(d, name, 60), KV_TEXT("Afx:ControlBar")) || !holds_tray_page(d)) return TRUE;
    if (!s->visible_only || visible(d) || (s->docked_test && lines_up_with_a_pane(d))) s->out->add(d);
    return TRUE;
}

bool is_floating_toolbar(HWND w) {
    WCHAR name[60];
    class_of(w, name, 60);
    const int major = host.major_version;
    if (major >= 13 && starts_with(name, KV_TEXT("Afx:MiniFrame:"))) {
        // Hosts 13 to 15 need no look at the child; from 16 on, trays float in mini frames as well
        // and have to be told apart.
        if (major < 16) return true;
        HWND first = GetWindow(w, GW_CHILD);
        WCHAR child[60];
        // A frame without a first child is not counted as a toolbar.
        return first && !starts_with(class_of(first, child, 60), KV_TEXT("Afx:ControlBar:"));
    }
    if (major <= 12 && contains(name, KV_TEXT("Afx:")) && contains(name, KV_TEXT(":8:"))) return true;
    if (host_is_qt() && !starts_with(name, KV_TEXT("Afx:MiniFrame:")) && starts_with(name, KV_TEXT("Qt5155QWindow"))) {
        HWND main = catalogue.main_window;
        if (GetAncestor(w, GA_PARENT) != main && GetAncestor(w, GA_ROOTOWNER) != main) return false;
        const auto style = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
        const auto ex_style = static_cast<DWORD>(GetWindowLongW(w, GWL_EXSTYLE));
        // Both style words are compared whole, not by mask, so a single additional bit excludes
        // the window.
        return (style == 0x960B0000 || style == 0x96000000) && ex_style == WS_EX_TOOLWINDOW;
    }
    return false;
}

BOOL CALLBACK consider_toolbar(HWND w, LPARAM param) {
    const auto* s = reinterpret_cast<const Search*>(param);
    if (!of_host_process(w) || lists.ignored_toolbars.contains(w) || !is_floating_toolbar(w)) return TRUE;
    if (!s->visible_only || visible(w)) s->out->add(w);
    return TRUE;
}

BOOL CALLBACK consider_slider(HWND d, LPARAM param) {
    const auto* s = reinterpret_cast<const Search*>(param);
    // Visibility is required here outright; the visible_only flag is not consulted for sliders.
    if (GetAncestor(d, GA_PARENT) != catalogue.main_window || !visible(d)) return TRUE;
    WCHAR name[60];
    if (starts_with(class_of(d, name, 60), KV_TEXT("Afx:Slider"))) s->out->add(d);
    return TRUE;
}

// ---- The translated titles

WideString ascii_text(const char* text) {
    WideString out;
    while (*text) out.push_back(static_cast<WCHAR>(*text++));
    return out;
}

// The host's table of translations (LanguageHandler "Localizable.strings",
// its @strings), or nil when the host cannot give it.
VALUE translation_table() {
    const Protected table = protect([] {
        VALUE file = rb_utf8_str_new_cstr("Localizable.strings");
        VALUE handler = rb_class_new_instance(1, &file, host.classes.cLanguageHandler);
        return rb_ivar_get(handler, rb_intern("@strings"));
    });
    return table.ok() ? table.value : Qnil;
}

// The translation of one title as UTF-16 (a Ruby-owned buffer in *text),
// false when there is none or it cannot be read.
bool translation(VALUE table, const char* title, WideText* text) {
    // The pointer is captured by value, so the lambda still writes into the caller's WideText.
    const Protected found = protect([=] {
        VALUE t = rb_funcall(table, host.ids.aref, 1, rb_utf8_str_new_cstr(title));
        if (NIL_P(t)) return Qfalse;
        *text = text_arg(t);
        return Qtrue;
    });
    // A Ruby exception during the lookup or the conversion counts as no translation, and the
    // caller falls back to English.
    return found.ok() && found.value == Qtrue;
}

// Adds one entry per English title, translated or not, so a missing table still leaves a usable
// list.
void translate_titles() {
    tool_dialog_titles.clear();
    VALUE table = translation_table();
    for (const char* title : kToolDialogTitles) {
        WideText text;
        if (!NIL_P(table) && translation(table, title, &text))
            tool_dialog_titles.emplace_back(text.ptr, text.length);
        else
            tool_dialog_titles.push_back(ascii_text(title));
        // The characters belong to a Ruby object; the guard keeps it from being collected before
        // they have been copied.
        RB_GC_GUARD(text.holder);
    }
    RB_GC_GUARD(table);
}

}  // namespace

// ---- HandleSet

namespace {
std::uintptr_t key_of(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }
}  // namespace

bool HandleSet::add(HWND h) noexcept {
    try {
        // False therefore means either that the handle was already there or that no memory was
        // left for it.
        return handles_.insert(key_of(h)).second;
    } catch (...) {
        return false;
    }
}

bool HandleSet::remove(HWND h) noexcept { return handles_.erase(key_of(h)) != 0; }

bool HandleSet::contains(HWND h) const noexcept { return handles_.count(key_of(h)) != 0; }

std::vector<HWND> HandleSet::items() const noexcept {
    std::vector<HWND> out;
    try {
        out.reserve(handles_.size());
        for (std::uintptr_t v : handles_) out.push_back(reinterpret_cast<HWND>(v));
    } catch (...) {
        // A partial copy is dropped: the caller gets all the handles or none.
        out.clear();
    }
    return out;
}

// ---- Recognition

bool of_host_process(HWND w) {
    DWORD pid = 0;
    // The call gives 0 for a window that no longer exists, which then counts as foreign.
    return GetWindowThreadProcessId(w, &pid) != 0 && pid == catalogue.process_id;
}

// The pane must be 0 to 3; kLeftPane (2), for instance, reads index 6, the seventh container.
HWND tray_pane(int pane) { return catalogue.containers[4 + pane]; }

void collect_dialogs(HandleSet* out, bool visible_only) {
    // The Search may live on the stack because EnumWindows returns only after its last callback.
    Search s{out, visible_only, false};
    EnumWindows(consider_dialog, reinterpret_cast<LPARAM>(&s));
}

void collect_trays(HandleSet* out, bool visible_only, bool docked_test) {
    Search s{out, visible_only, docked_test};
    EnumWindows(consider_floating_tray, reinterpret_cast<LPARAM>(&s));
    if (catalogue.main_window) EnumChildWindows(catalogue.main_window, consider_docked_tray, reinterpret_cast<LPARAM>(&s));
}

bool is_docked(HWND tray) { return GetAncestor(tray, GA_PARENT) == catalogue.main_window; }

// A floating bar is a direct child of its mini frame, so its parent is the frame.
HWND shown_as(HWND tray) { return is_docked(tray) ? tray : GetAncestor(tray, GA_PARENT); }

void collect_toolbars(HandleSet* out, bool visible_only) {
    Search s{out, visible_only, false};
    EnumWindows(consider_toolbar, reinterpret_cast<LPARAM>(&s));
}

void collect_sliders(HandleSet* out) {
    Search s{out, true, false};
    if (catalogue.main_window) EnumChildWindows(catalogue.main_window, consider_slider, reinterpret_cast<LPARAM>(&s));
}

bool has_host_tool_title(HWND w) {
    const int length = GetWindowTextLengthW(w);
    if (length < 0) return false;
    WideString caption;
    try {
        // One unit more than the length leaves room for the terminator GetWindowTextW writes.
        caption.resize(static_cast<std::size_t>(length) + 1);
    } catch (...) {
        return false;
    }
    const int copied = GetWindowTextW(w, &caption[0], length + 1);
    // Cut back to what was copied: "Layers" needs 7 units but must end as 6, or the trailing null
    // would make the comparison fail.
    caption.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    for (const WideString& title : tool_dialog_titles)
        if (title == caption) return true;
    return false;
}

void reset_secondary_windows() {
    lists = SecondaryLists{};
    tool_dialog_titles.clear();
    // From host 16 on the title list stays empty, so has_host_tool_title answers false for any
    // window.
    if (host.major_version < 16) translate_titles();
}

// ---- Answers

Protected handle_array(const std::vector<HWND>& handles) {
    return protect([&] {
        VALUE out = rb_ary_new_capa(static_cast<long>(handles.size()));
        for (HWND h : handles) rb_ary_push(out, handle_result(h));
        return out;
    });
}

VALUE value_or_raise(const Protected& made) {
    // Raising jumps out of the function without running C++ destructors, so callers must have
    // released their vectors and sets by now.
    if (!made.ok()) rb_exc_raise(made.error);
    return made.value;
}

}  // namespace kv::sketchup
