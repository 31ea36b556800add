// Window classes: registration, lookup and class data.
#include "state.hpp"

#include <algorithm>

using namespace kv::sub;

// Keeps window classes in st().classes, keyed by folded name, and gives access to their fields.
// Registration builds a shared WndClass record there; unregistering removes it once no window uses
// it, and the query calls copy from it. The four class-long calls all pass through class_long,
// which reaches the record from a window instead of by name, so a change is seen by every window
// of that class. Table and records are touched under st().m.
extern "C" ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    return entry(0, [&]() -> ATOM {
        // IS_INTRESOURCE must be tested before the first character is read: such a value is a
        // small integer in pointer form, and dereferencing it would fault.
        if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName ||
            IS_INTRESOURCE(wc->lpszClassName) || !wc->lpszClassName[0] || wc->cbClsExtra < 0 ||
            wc->cbWndExtra < 0) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        Lock lk(st().m);
        State& s = st();
        // Names that fold to the same key are one class, while the record keeps the caller's
        // spelling for GetClassNameW. The duplicate check runs before an atom is taken, so a
        // refused registration uses none up.
        std::u16string key = fold(wc->lpszClassName);
        if (s.classes.count(key)) {
            set_error(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        auto c = std::make_shared<WndClass>();
        c->name = wc->lpszClassName;
        c->atom = s.next_atom++;
        c->style = wc->style;
        c->proc = wc->lpfnWndProc;
        c->cls_extra = wc->cbClsExtra;
        c->wnd_extra = wc->cbWndExtra;
        c->instance = wc->hInstance;
        c->icon = wc->hIcon;
        c->icon_small = wc->hIconSm;
        c->cursor = wc->hCursor;
        c->background = wc->hbrBackground;
        // The pointer's value is stored, not the text, so the caller's menu name has to stay valid
        // for as long as anyone reads it back.
        c->menu_name = hv(wc->lpszMenuName);
        // Read out before the move below, which leaves c empty.
        ATOM atom = c->atom;
        s.classes[key] = std::move(c);
        return atom;
    });
}

extern "C" BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        auto c = find_class_shared(className);
        if (!c) {
            set_error(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        // Tested before the window count, so a system class answers ERROR_ACCESS_DENIED whether or
        // not it has windows.
        if (c->system) {
            set_error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (c->windows > 0) {
            set_error(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        // The key is rebuilt from the record's own name with the same fold as at registration, so
        // it matches however className identified the class.
        st().classes.erase(fold(c->name));
        return TRUE;
    });
}

extern "C" BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc) {
    return entry(FALSE, [&]() -> BOOL {
        if (!wc) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lk(st().m);
        WndClass* c = find_class(className);
        if (!c) {
            set_error(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        wc->cbSize = sizeof(WNDCLASSEXW);
        wc->style = c->style;
        wc->lpfnWndProc = c->proc;
        wc->cbClsExtra = c->cls_extra;
        wc->cbWndExtra = c->wnd_extra;
        wc->hInstance = c->instance;
        wc->hIcon = c->icon;
        wc->hCursor = c->cursor;
        wc->hbrBackground = c->background;
        wc->lpszMenuName = as_handle<LPCWSTR>(c->menu_name);
        // The caller gets its own pointer back, not the registered spelling; GetClassNameW gives
        // that.
        wc->lpszClassName = className;
        wc->hIconSm = c->icon_small;
        // The atom doubles as the success value, so the BOOL is not simply TRUE.
        return c->atom;
    });
}

extern "C" int GetClassNameW(HWND hwnd, LPWSTR className, int maxCount) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return 0;
        if (!className || maxCount <= 0) {
            set_error(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        const std::u16string& name = w->cls->name;
        // One place is reserved for the terminator, and a longer name is cut without an error:
        // "Button" with maxCount 4 gives "But" and returns 3. The check above keeps maxCount - 1
        // from going negative before the cast to size_t.
        size_t n = std::min(name.size(), static_cast<size_t>(maxCount - 1));
        std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), className);
        className[n] = 0;
        return static_cast<int>(n);
    });
}

namespace {

// Reads or writes one class field; `bytes` is 8 for the Ptr variants and 4
// for the 32-bit ones, which cannot reach pointer-sized fields.
bool class_long(HWND hwnd, int index, size_t bytes, bool set, LONG_PTR value, ULONG_PTR* old) {
    Lock lk(st().m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return false;
    WndClass& c = *w->cls;
    // These fields fit in 32 bits, so both widths may reach them; the others hold handles or
    // pointers.
    const bool narrow =
        index == GCL_CBWNDEXTRA || index == GCL_CBCLSEXTRA || index == GCL_STYLE || index == GCW_ATOM;
    const bool known = narrow || index == GCLP_MENUNAME || index == GCLP_HBRBACKGROUND ||
                       index == GCLP_HCURSOR || index == GCLP_HICON || index == GCLP_HICONSM ||
                       index == GCLP_HMODULE || index == GCLP_WNDPROC;
    // With 8-byte pointers, asking for GCLP_WNDPROC with bytes of 4 fails here with
    // ERROR_INVALID_INDEX instead of returning half an address. The atom can be read at either
    // width but not set.
    if (!known || (!narrow && bytes < sizeof(ULONG_PTR)) || (set && index == GCW_ATOM)) {
        set_error(ERROR_INVALID_INDEX);
        return false;
    }
    // The class of another process's window (the desktop's, for one) is
    // read but not written.
    if (set && w->pid != current_identity().pid) {
        set_error(ERROR_ACCESS_DENIED);
        return false;
    }
    const uint64_t u = static_cast<uint64_t>(value);
    // Each case stores the old value before writing the new one, so a set call returns what was
    // there before. Every index that passed the check above needs a case here, or *old would be
    // left untouched on success.
    switch (index) {
        case GCLP_MENUNAME:
            *old = c.menu_name;
            if (set) c.menu_name = u;
            break;
        case GCLP_HBRBACKGROUND:
            *old = hv(c.background);
            if (set) c.background = as_handle<HBRUSH>(u);
            break;
        case GCLP_HCURSOR:
            *old = hv(c.cursor);
            if (set) c.cursor = as_handle<HCURSOR>(u);
            break;
        case GCLP_HICON:
            *old = hv(c.icon);
            if (set) c.icon = as_handle<HICON>(u);
            break;
        case GCLP_HICONSM:
            *old = hv(c.icon_small);
            if (set) c.icon_small = as_handle<HICON>(u);
            break;
        case GCLP_HMODULE:
            *old = hv(c.instance);
            if (set) c.instance = as_handle<HINSTANCE>(u);
            break;
        case GCLP_WNDPROC:
            *old = reinterpret_cast<ULONG_PTR>(c.proc);
            if (set) c.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCL_CBWNDEXTRA:
            *old = static_cast<ULONG_PTR>(c.wnd_extra);
            if (set) c.wnd_extra = static_cast<int>(value);
            break;
        case GCL_CBCLSEXTRA:
            *old = static_cast<ULONG_PTR>(c.cls_extra);
            if (set) c.cls_extra = static_cast<int>(value);
            break;
        case GCL_STYLE:
            *old = c.style;
            if (set) c.style = static_cast<UINT>(value);
            break;
        case GCW_ATOM:
            *old = c.atom;
            break;
    }
    return true;
}

}  // namespace

extern "C" ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    return entry(0, [&]() -> ULONG_PTR {
        ULONG_PTR v = 0;
        // A result of 0 can mean a field that holds 0 or a failure, for which class_long has set
        // the error.
        return class_long(hwnd, index, 8, false, 0, &v) ? v : 0;
    });
}

extern "C" ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR newValue) {
    return entry(0, [&]() -> ULONG_PTR {
        ULONG_PTR v = 0;
        return class_long(hwnd, index, 8, true, newValue, &v) ? v : 0;
    });
}

extern "C" DWORD GetClassLongW(HWND hwnd, int index) {
    return entry(0, [&]() -> DWORD {
        ULONG_PTR v = 0;
        // The cast loses nothing, because a width of 4 lets only the 32-bit fields through.
        return class_long(hwnd, index, 4, false, 0, &v) ? static_cast<DWORD>(v) : 0;
    });
}

extern "C" DWORD SetClassLongW(HWND hwnd, int index, LONG newValue) {
    return entry(0, [&]() -> DWORD {
        ULONG_PTR v = 0;
        // newValue is sign-extended to LONG_PTR and cut back when stored: -1 for GCL_STYLE becomes
        // 0xFFFFFFFF.
        return class_long(hwnd, index, 4, true, newValue, &v) ? static_cast<DWORD>(v) : 0;
    });
}
