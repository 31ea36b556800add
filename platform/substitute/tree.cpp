// The window tree: parents, owners, ancestors, siblings, enumeration and lookup.
#include "window_internal.hpp"

#include <algorithm>

using namespace kv::sub;

extern "C" HWND GetDesktopWindow(void) {
    return entry(nullptr, [&]() -> HWND { return st().desktop; });
}

namespace {

// A child answers with its parent, but a parent of message_root is reported as null. A popup
// answers with its owner, and a window that is neither gets null even when it has an owner.
// GA_ROOTOWNER in GetAncestor climbs by this same rule.
HWND parent_of(const Window& w) {  // GetParent's rule (lock held)
    if (w.is_child()) return w.parent == st().message_root ? nullptr : w.parent;
    if (w.style & WS_POPUP) return w.owner;
    return nullptr;
}

}  // namespace

extern "C" HWND GetParent(HWND hwnd) {
    return entry(nullptr, [&]() -> HWND {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        return w ? parent_of(*w) : nullptr;
    });
}

// Returns the old parent, or null on failure. A null newParent means the desktop, and HWND_MESSAGE
// means message_root. Relinking happens under the lock; set_window_pos is called only after the
// inner block has released it. The style bits are left alone, so a WS_CHILD window moved to the
// desktop keeps WS_CHILD.
extern "C" HWND SetParent(HWND child, HWND newParent) {
    return entry(nullptr, [&]() -> HWND {
        State& s = st();
        HWND old;
        {
            Lock lk(s.m);
            Window* w = find_window(child, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return nullptr;
            HWND np = newParent == HWND_MESSAGE ? s.message_root : newParent ? newParent : s.desktop;
            Window* p = find_window(np, ERROR_INVALID_WINDOW_HANDLE);
            if (!p) return nullptr;
            if (child == s.desktop || child == s.message_root) {
                set_error(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            // Climbs from the new parent itself, so a window is also refused as its own parent. If
            // A holds B and B holds C, SetParent(A, C) visits C, B, A and fails; without the test
            // the parents would form a loop and later climbs would not end.
            for (Window* a = p; a; a = find_window(a->parent)) {
                if (a->h == child) {  // a window cannot become its own descendant
                    set_error(ERROR_INVALID_PARAMETER);
                    return nullptr;
                }
            }
            old = w->parent;
            if (old == np) return old;
            // The old parent is still named by w->parent here, so the unlinking has to come before
            // that field is overwritten. The window then enters at the front, which is the top of
            // its new siblings.
            unlink(*w);
            w->parent = np;
            p->children.insert(p->children.begin(), child);
            if (np != s.desktop && np != s.message_root) w->owner = nullptr;
            // The window keeps its position relative to the parent's client area.
        }
        set_window_pos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
                       false);
        return old;
    });
}

extern "C" HWND GetAncestor(HWND hwnd, UINT flags) {
    return entry(nullptr, [&]() -> HWND {
        State& s = st();
        Lock lk(s.m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w || hwnd == s.desktop) return nullptr;
        switch (flags) {
            case GA_PARENT:
                return w->parent;
            // Follows parents only, not owners, so a popup owned by another window is its own
            // root.
            case GA_ROOT:
                while (w->parent != s.desktop && w->parent != s.message_root) {
                    Window* p = find_window(w->parent);
                    if (!p) break;
                    w = p;
                }
                return w->h;
            case GA_ROOTOWNER: {
                // Climbs through parents and popup owners alike. From a button in a popup owned by
                // an overlapped main window it goes button, popup, main window, and stops there
                // because parent_of gives null; GA_ROOT would have stopped at the popup.
                for (;;) {
                    HWND p = parent_of(*w);
                    Window* pw = p ? find_window(p) : nullptr;
                    if (!pw || p == s.desktop) return w->h;
                    w = pw;
                }
            }
            default:
                set_error(ERROR_INVALID_PARAMETER);
                return nullptr;
        }
    });
}

extern "C" HWND GetWindow(HWND hwnd, UINT cmd) {
    return entry(nullptr, [&]() -> HWND {
        State& s = st();
        Lock lk(s.m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return nullptr;
        Window* p = find_window(w->parent);
        const std::vector<HWND> none;
        // The parent's child list is the Z order, front on top. When the parent is not found the
        // empty list stands in, so the four sibling commands return null.
        const std::vector<HWND>& sib = p ? p->children : none;
        auto at = std::find(sib.begin(), sib.end(), hwnd);
        switch (cmd) {
            case GW_HWNDFIRST:
                return sib.empty() ? nullptr : sib.front();
            case GW_HWNDLAST:
                return sib.empty() ? nullptr : sib.back();
            case GW_HWNDNEXT:
                return (at == sib.end() || at + 1 == sib.end()) ? nullptr : *(at + 1);
            case GW_HWNDPREV:
                return (at == sib.end() || at == sib.begin()) ? nullptr : *(at - 1);
            case GW_OWNER:
                return w->is_child() ? nullptr : w->owner;
            case GW_CHILD:
                return w->children.empty() ? nullptr : w->children.front();
            // Takes the first visible, enabled popup in Z order that hwnd owns directly. With
            // none, hwnd itself is returned, whatever its own state.
            case GW_ENABLEDPOPUP: {
                Window* desk = find_window(s.desktop);
                for (HWND t : desk->children) {
                    Window* o = find_window(t);
                    if (o && o->owner == hwnd && (o->style & WS_POPUP) && (o->style & WS_VISIBLE) &&
                        !(o->style & WS_DISABLED))
                        return t;
                }
                return hwnd;
            }
            default:
                set_error(ERROR_INVALID_PARAMETER);
                return nullptr;
        }
    });
}

extern "C" HWND GetTopWindow(HWND hwnd) {
    return entry(nullptr, [&]() -> HWND { return GetWindow(hwnd ? hwnd : st().desktop, GW_CHILD); });
}

extern "C" BOOL IsChild(HWND parent, HWND hwnd) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd);
        // The climb ends at the first window that is not a child, so owners do not count, and a
        // top-level window is not reported as a child of the desktop.
        while (w && w->is_child()) {
            if (w->parent == parent) return TRUE;
            w = find_window(w->parent);
        }
        return FALSE;
    });
}

namespace {

// Lists each window before its own descendants: if P holds A and B, and A holds A1, the result is
// A, A1, B. The caller must hold the lock, as the live child lists are walked.
void collect_descendants(const Window& w, std::vector<HWND>& out) {
    for (HWND c : w.children) {
        out.push_back(c);
        if (Window* cw = find_window(c)) collect_descendants(*cw, out);
    }
}

// Works on a copied list after the callers have released the lock, so the callback may create or
// destroy windows. Handles that died meanwhile are skipped and new windows are not visited. A
// FALSE from the callback stops the walk and becomes the result; an empty list gives TRUE.
BOOL enum_list(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam) {
    for (HWND h : list) {
        if (!alive(h)) continue;
        if (!call_app([&] { return proc(h, lParam); })) return FALSE;
    }
    return TRUE;
}

}  // namespace

extern "C" BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    return entry(FALSE, [&]() -> BOOL {
        if (!proc) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<HWND> list;
        {
            Lock lk(st().m);
            list = find_window(st().desktop)->children;
        }
        return enum_list(list, proc, lParam);
    });
}

extern "C" BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    return entry(FALSE, [&]() -> BOOL {
        // Without a parent only the top-level windows are visited, not their descendants.
        if (!parent) return EnumWindows(proc, lParam);
        if (!proc) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<HWND> list;
        {
            Lock lk(st().m);
            Window* w = find_window(parent, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return FALSE;
            collect_descendants(*w, list);
        }
        return enum_list(list, proc, lParam);
    });
}

extern "C" BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    return entry(FALSE, [&]() -> BOOL {
        if (!proc) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<HWND> list;
        {
            Lock lk(st().m);
            for (HWND t : find_window(st().desktop)->children) {
                Window* w = find_window(t);
                if (w && w->tid == threadId) list.push_back(t);
            }
        }
        return enum_list(list, proc, lParam);
    });
}

// Searches the direct children of one parent, top first, and a null filter accepts every window.
// Passing each result back as childAfter walks through all the matches.
extern "C" HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    return entry(nullptr, [&]() -> HWND {
        State& s = st();
        Lock lk(s.m);
        HWND ph = parent == HWND_MESSAGE ? s.message_root : parent ? parent : s.desktop;
        Window* p = find_window(ph, ERROR_INVALID_WINDOW_HANDLE);
        if (!p) return nullptr;
        std::u16string cls_key;
        bool by_atom = false;
        ATOM atom = 0;
        if (className) {
            // An atom travels in the pointer argument itself, so this test must come before the
            // name is read as text.
            if (IS_INTRESOURCE(className)) {
                by_atom = true;
                atom = static_cast<ATOM>(hv(className));
            } else {
                cls_key = fold(className);
            }
        }
        std::u16string title_key = windowName ? fold(windowName) : std::u16string();
        auto it = p->children.begin();
        if (childAfter) {
            it = std::find(p->children.begin(), p->children.end(), childAfter);
            if (it == p->children.end()) {
                set_error(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            ++it;
        }
        for (; it != p->children.end(); ++it) {
            Window* w = find_window(*it);
            if (!w) continue;
            if (className && (by_atom ? w->cls->atom != atom : fold(w->cls->name) != cls_key)) continue;
            if (windowName && fold(w->text) != title_key) continue;
            return *it;
        }
        return nullptr;
    });
}

extern "C" HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    return entry(nullptr, [&]() -> HWND { return FindWindowExW(nullptr, nullptr, className, windowName); });
}

extern "C" DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    return entry(0, [&]() -> DWORD {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return 0;
        // For an unknown handle the function has already returned 0, and *processId keeps its old
        // value.
        if (processId) *processId = w->pid;
        return w->tid;
    });
}
