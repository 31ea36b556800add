#include "host/catalogue.hpp"

#include "core/host_cache.hpp"
#include "core/ruby.hpp"

namespace kv::sketchup {

Catalogue catalogue;

namespace {

// ---- Discovery of the main window

struct MainWindowSearch {
    bool qt;
    HWND found;
    DWORD thread;
};

bool starts_with(const WCHAR* text, const WCHAR* prefix) {
    return StrCmpNW(text, prefix, lstrlenW(prefix)) == 0;
}

// Code unit for code unit: class names the host gives exactly.
bool same_text(const WCHAR* a, const WCHAR* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    // The loop stops at the first difference or at the end of a, so the units are equal here only
    // when both strings ended together; a mere prefix fails.
    return *a == *b;
}

// Judged by its owner's class when it has one, so that a dialog of the host
// leads to the frame as well.
BOOL CALLBACK consider_top_level(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<MainWindowSearch*>(param);
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(w, &pid);
    // Needs process_id to be set before the enumeration starts. Returning TRUE moves on to the
    // next window, FALSE ends the search.
    if (pid != catalogue.process_id) return TRUE;
    HWND owner = GetWindow(w, GW_OWNER);
    HWND c = owner ? owner : w;
    WCHAR name[64];
    if (GetClassNameW(c, name, 64) <= 0) return TRUE;
    if (!search->qt) {
        if (starts_with(name, KV_TEXT("Afx:")) && StrStrW(name, KV_TEXT(":b:")) != nullptr) {
            search->found = c;
            search->thread = tid;
            return FALSE;
        }
        return TRUE;
    }
    if (same_text(name, KV_TEXT("Qt5155QWindowIcon"))) {
        // A later match replaces an earlier one; the search ends at a window
        // that is its own root owner.
        search->found = c;
        search->thread = tid;
        if (GetAncestor(c, GA_ROOTOWNER) == c) return FALSE;
    }
    return TRUE;
}

// ---- Discovery of the bars

BOOL CALLBACK consider_descendant(HWND d, LPARAM) {
    Catalogue& c = catalogue;
    if (GetAncestor(d, GA_PARENT) != c.main_window && GetAncestor(d, GA_ROOTOWNER) != c.main_window) return TRUE;
    WCHAR name[60];
    if (GetClassNameW(d, name, 60) <= 0) return TRUE;
    if (host.major_version >= 13) {
        if (starts_with(name, KV_TEXT("Afx:DockPane"))) {
            if (host_is_qt()) return TRUE;
            if (c.container_count < kContainerSlots) c.containers[c.container_count] = d;
            // Counts on past the table: a ninth pane is not stored, yet the count becomes 9. A
            // reader must therefore bound its index by kContainerSlots, not by this count.
            ++c.container_count;
        } else if (starts_with(name, KV_TEXT("Afx:RibbonStatusBar"))) {
            c.status_bar = d;
        } else if (starts_with(name, KV_TEXT("msctls_statusbar32"))) {
            c.scenes_bar = d;
            c.scene_tabs = FindWindowExW(d, nullptr, KV_TEXT("SysTabControl32"), nullptr);
        }
    } else {
        if (c.container_count < 4 &&
            (starts_with(name, KV_TEXT("AfxControlBar70u")) || starts_with(name, KV_TEXT("AfxControlBar80u")))) {
            c.containers[c.container_count++] = d;
        } else if (starts_with(name, KV_TEXT("msctls_statusbar32"))) {
            HWND tabs = FindWindowExW(d, nullptr, KV_TEXT("SysTabControl32"), nullptr);
            // On these older hosts both bars have the same class, so the tab control inside is
            // what tells the scenes bar from the status bar.
            if (tabs) {
                c.scenes_bar = d;
                c.scene_tabs = tabs;
            } else {
                c.status_bar = d;
            }
        }
    }
    return TRUE;
}

// ---- The viewport

const WCHAR* viewport_class() {
    // Ranges are tested in ascending order, so each line covers what the earlier ones left: 7 and
    // 8 take the 80u name, 13 the 100u name, 17 the 140u name.
    const int major = host.major_version;
    if (major == 6) return KV_TEXT("AfxFrameOrView70u");
    if (major <= 8) return KV_TEXT("AfxFrameOrView80u");
    if (major <= 16) return KV_TEXT("AfxFrameOrView100u");
    return KV_TEXT("AfxFrameOrView140u");
}

bool is_qt_viewport_class(HWND w) {
    WCHAR name[64];
    if (GetClassNameW(w, name, 64) <= 0) return false;
    if (same_text(name, KV_TEXT("Qt5155QWindowIcon")) || same_text(name, KV_TEXT("Qt5155QWindowToolSaveBits")))
        return true;
#if !KAVRO_REDUCED
    if (same_text(name, KV_TEXT("Qt652QWindowIcon"))) return true;
#endif
    return false;
}

// On Qt hosts the viewport is a window at depth exactly 9 below the main
// window (its children are at depth 0); the last one met, depth first, wins.
void collect_qt_viewport(HWND parent, int depth, HWND* last) {
    for (HWND w = FindWindowExW(parent, nullptr, nullptr, nullptr); w; w = FindWindowExW(parent, w, nullptr, nullptr)) {
        if (depth == 9) {
            // Windows at this depth are tested but not descended into, which bounds the recursion.
            if (is_qt_viewport_class(w)) *last = w;
        } else {
            collect_qt_viewport(w, depth + 1, last);
        }
    }
}

}  // namespace

void discover_host() {
    Catalogue& c = catalogue;
    // Starts from an empty catalogue, so when no main window is found everything but the process
    // id stays null or zero.
    c = Catalogue{};
    c.process_id = static_cast<DWORD>(NUM2ULL(rb_funcall(rb_mProcess, rb_intern("pid"), 0)));

    MainWindowSearch search{host_is_qt(), nullptr, 0};
    EnumWindows(consider_top_level, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return;
    c.main_window = search.found;
    c.ui_thread = search.thread;
    c.instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(c.main_window, GWLP_HINSTANCE));
    c.menu_bar = GetMenu(c.main_window);
    c.container_count = 0;
    EnumChildWindows(c.main_window, consider_descendant, 0);
}

HWND find_viewport() {
    Catalogue& c = catalogue;
    if (c.viewport && IsWindow(c.viewport)) return c.viewport;
    // Drops the stale handle first, so a failed lookup leaves null and the next call searches
    // again.
    c.viewport = nullptr;
    if (!c.main_window) return nullptr;
    if (!host_is_qt()) {
        c.viewport = FindWindowExW(c.main_window, nullptr, viewport_class(), nullptr);
    } else {
        HWND last = nullptr;
        collect_qt_viewport(c.main_window, 0, &last);
        c.viewport = last;
    }
    return c.viewport;
}

bool viewport_client_rect(RECT* out) {
    HWND v = find_viewport();
    if (!v) return false;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(v, GWL_STYLE));
    const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(v, GWL_EXSTYLE));
    RECT w, client;
    if (!GetWindowRect(v, &w) || !GetClientRect(v, &client)) return false;
    RECT a = client;
    // Grows the client rectangle, whose origin is 0,0, to the outer frame, so a.left and a.top
    // become minus the border widths. With the window at x = 100 and a border of 2, a.left is -2
    // and the client area starts at 100 + 2 = 102.
    AdjustWindowRectEx(&a, style, FALSE, ex_style);
    out->left = w.left - a.left;
    out->top = w.top - a.top;
    out->right = out->left + client.right;
    out->bottom = out->top + client.bottom;
    return true;
}

namespace {

struct VisibleChildSearch {
    bool found;
};

BOOL CALLBACK visible_child(HWND d, LPARAM param) {
    HWND parent = GetAncestor(d, GA_PARENT);
    // Tests the child's own style bit, not IsWindowVisible, so toolbars inside a hidden container
    // still count. The grandparent test passes over deeper descendants, which EnumChildWindows
    // also visits.
    if (parent && GetAncestor(parent, GA_PARENT) == catalogue.main_window &&
        (GetWindowLongPtrW(d, GWL_STYLE) & WS_VISIBLE) != 0) {
        reinterpret_cast<VisibleChildSearch*>(param)->found = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool has_visible_child(HWND container) {
    if (!container || !catalogue.main_window) return false;
    VisibleChildSearch search{false};
    EnumChildWindows(container, visible_child, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool is_full_screen() {
    if (!catalogue.main_window) return false;  // no frame, no full screen
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(catalogue.main_window, GWL_STYLE));
    return (style & WS_CAPTION) != WS_CAPTION;
}

int container_index(HWND window) {
    for (int i = 0; i < kContainerSlots; ++i)
        if (window && catalogue.containers[i] == window) return i;
    return 0;
}

}  // namespace kv::sketchup
