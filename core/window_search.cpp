#include "core/window_search.hpp"

#include <new>
#include <vector>

namespace kv {
namespace {

bool texts_match(const WindowSearch& s, const WCHAR* window_text) {
    if (s.full_match)
        return (s.case_sensitive ? StrCmpW(s.text, window_text) : StrCmpIW(s.text, window_text)) == 0;
    if (window_text[0] == 0) return false;
    return (s.case_sensitive ? StrStrW(s.text, window_text) : StrStrIW(s.text, window_text)) != nullptr;
}

struct Enumeration {
    const WindowSearch* search;
    bool direct_only;  // a child search without descendants: only children of parent
    HWND parent;
    HWND found;
};

// No exception may cross the enumeration: a caption that cannot be read
// for lack of memory is no match.
BOOL CALLBACK consider(HWND w, LPARAM param) try {
    auto* e = reinterpret_cast<Enumeration*>(param);
    // The null window (nil) is no window's parent: a top-level window's is
    // the desktop window.
    if (e->direct_only && GetAncestor(w, GA_PARENT) != e->parent) return TRUE;
    if (!window_matches(*e->search, w)) return TRUE;
    e->found = w;
    return FALSE;
} catch (const std::bad_alloc&) {
    return TRUE;
}

}  // namespace

bool window_matches(const WindowSearch& search, HWND window) {
    if (search.only_process != 0) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != search.only_process) return false;
    }
    if (search.by_class_name) {
        WCHAR name[256];
        if (GetClassNameW(window, name, 256) <= 0) name[0] = 0;
        return texts_match(search, name);
    }
    // The caption's length can change between asking and reading: the text
    // read is always terminated within the buffer.
    const int length = GetWindowTextLengthW(window);
    std::vector<WCHAR> caption(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, 0);
    GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()));
    return texts_match(search, caption.data());
}

HWND find_top_level_window(const WindowSearch& search) {
    Enumeration e{&search, false, nullptr, nullptr};
    EnumWindows(consider, reinterpret_cast<LPARAM>(&e));
    return e.found;
}

HWND find_child_window(const WindowSearch& search, HWND parent, bool include_descendants) {
    Enumeration e{&search, !include_descendants, parent, nullptr};
    EnumChildWindows(parent, consider, reinterpret_cast<LPARAM>(&e));
    return e.found;
}

}  // namespace kv
