// Window data (Get/SetWindowLongPtrW and kin) and window text.
#include "window_internal.hpp"

#include <cstring>

using namespace kv::sub;

namespace {

// Whether a field of `bytes` bytes at `index` lies wholly inside the extra memory. With 12 extra
// bytes an 8-byte field fits at 4 (4 + 8 = 12) but not at 5, and a 4-byte field still fits at 8.
// The sign is tested first, so a negative index is never converted to a huge size_t.
bool valid_window_index(const Window& w, int index, size_t bytes) {
    return index >= 0 && static_cast<size_t>(index) + bytes <= w.extra.size();
}

// Reads (and, with `set`, writes) a window field. `bytes` is 8 for the Ptr
// variants and 4 for the 32-bit ones. Lock NOT held: style changes send
// WM_STYLECHANGING and WM_STYLECHANGED.
bool window_long(HWND hwnd, int index, size_t bytes, bool set, LONG_PTR value, LONG_PTR* old) {
    State& s = st();
    // Styles take their own path because the window procedure hears of the change before and after
    // it. The lock is released around both messages, since a handler may call back into these
    // functions.
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT ss;
        {
            Lock lk(s.m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return false;
            DWORD cur = index == GWL_STYLE ? w->style : w->ex_style;
            *old = static_cast<LONG_PTR>(static_cast<LONG>(cur));
            if (!set) return true;
            // One structure serves both messages. The handler of WM_STYLECHANGING gets its address
            // and may edit styleNew; what it leaves there is what the second block stores.
            ss.styleOld = cur;
            ss.styleNew = static_cast<DWORD>(value);
        }
        send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(static_cast<LONG_PTR>(index)),
             reinterpret_cast<LPARAM>(&ss));
        {
            Lock lk(s.m);
            // Looked up afresh: the handler may have destroyed the window, and the pointer from
            // the first block does not outlive its lock.
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return false;
            if (index == GWL_STYLE) {
                // A top-level window keeps clipping its siblings, and a minimized
                // window stays minimized: neither bit can be taken away here.
                if (w->parent == s.desktop) ss.styleNew |= WS_CLIPSIBLINGS;
                ss.styleNew |= w->style & WS_MINIMIZE;
                w->style = ss.styleNew;
                // The extended style depends on the style through with_window_edge, so a change of
                // either one computes it again.
                w->ex_style = with_window_edge(w->style, w->ex_style);
            } else {
                ss.styleNew = with_window_edge(w->style, ss.styleNew);
                w->ex_style = ss.styleNew;
                // A window that stops being layered forgets its attributes.
                if (!(w->ex_style & WS_EX_LAYERED)) w->layered = false;
            }
        }
        // styleNew now holds the value that was stored, forced bits included, so the handler sees
        // the final style and not the one the caller asked for.
        send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<LONG_PTR>(index)),
             reinterpret_cast<LPARAM>(&ss));
        return true;
    }

    // No message is sent from here on, so a single lock covers the lookup, the read and the write.
    Lock lk(s.m);
    Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    if (!w) return false;
    // Indexes from 0 up are byte offsets into the window's extra memory; the named fields have
    // negative indexes and are handled by the switch.
    if (index >= 0) {
        if (!valid_window_index(*w, index, bytes)) {
            set_error(ERROR_INVALID_INDEX);
            return false;
        }
        uint8_t* p = w->extra.data() + index;
        if (bytes == 8) {
            int64_t v;
            // Copied with memcpy because the caller's offset need not be a multiple of the field
            // size.
            std::memcpy(&v, p, 8);
            *old = v;
            if (set) std::memcpy(p, &value, 8);
        } else {
            // Widening from int32_t keeps the sign: four bytes of 0xFF come back as -1.
            int32_t v;
            std::memcpy(&v, p, 4);
            *old = v;
            int32_t nv = static_cast<int32_t>(value);
            if (set) std::memcpy(p, &nv, 4);
        }
        return true;
    }
    switch (index) {
        case GWLP_WNDPROC:
            // A procedure address does not fit in 32 bits, so the 4-byte variants leave the switch
            // and end in ERROR_INVALID_INDEX.
            if (bytes < 8) break;
            // Another process may read the address but not replace it.
            if (set && w->pid != current_identity().pid) {
                set_error(ERROR_ACCESS_DENIED);
                return false;
            }
            *old = reinterpret_cast<LONG_PTR>(w->proc);
            if (set) w->proc = reinterpret_cast<WNDPROC>(value);
            return true;
        case GWLP_HINSTANCE:
            *old = static_cast<LONG_PTR>(hv(w->instance));
            if (set) w->instance = as_handle<HINSTANCE>(static_cast<uint64_t>(value));
            return true;
        case GWLP_HWNDPARENT:
            // For a child this field is the parent and is only reported: a new value is ignored
            // and the call still succeeds.
            if (w->is_child()) {
                *old = static_cast<LONG_PTR>(hv(w->parent));
                return true;
            }
            *old = static_cast<LONG_PTR>(hv(w->owner));
            if (set) {
                // An owner is kept as a top-level window, so naming a control makes the window
                // around it the owner. Null, the desktop and the window itself all clear the
                // owner.
                HWND o = as_handle<HWND>(static_cast<uint64_t>(value));
                if (o && !find_window(o, ERROR_INVALID_WINDOW_HANDLE)) return false;
                o = o ? top_level_of(o) : nullptr;
                w->owner = (o == hwnd || o == s.desktop) ? nullptr : o;
            }
            return true;
        case GWLP_ID:
            if (w->is_child()) {
                *old = static_cast<LONG_PTR>(w->id);
                if (set) w->id = static_cast<UINT_PTR>(value);
            } else {
                // A top-level window keeps its menu where a child keeps its id.
                *old = static_cast<LONG_PTR>(hv(w->menu));
                if (set) w->menu = as_handle<HMENU>(static_cast<uint64_t>(value));
            }
            return true;
        case GWLP_USERDATA:
            *old = w->user_data;
            if (set) w->user_data = value;
            return true;
        default:
            break;
    }
    // Reached by a negative index that names no field and by a 4-byte access to the window
    // procedure.
    set_error(ERROR_INVALID_INDEX);
    return false;
}

}  // namespace

extern "C" LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    return entry(0, [&]() -> LONG_PTR {
        LONG_PTR v = 0;
        return window_long(hwnd, index, 8, false, 0, &v) ? v : 0;
    });
}

extern "C" LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR newValue) {
    return entry(0, [&]() -> LONG_PTR {
        LONG_PTR v = 0;
        return window_long(hwnd, index, 8, true, newValue, &v) ? v : 0;
    });
}

extern "C" LONG GetWindowLongW(HWND hwnd, int index) {
    return entry(0, [&]() -> LONG {
        LONG_PTR v = 0;
        // The cast keeps the low 32 bits of a field that is wider than a LONG.
        return window_long(hwnd, index, 4, false, 0, &v) ? static_cast<LONG>(v) : 0;
    });
}

extern "C" LONG SetWindowLongW(HWND hwnd, int index, LONG newValue) {
    return entry(0, [&]() -> LONG {
        LONG_PTR v = 0;
        // A style such as 0x80000000 arrives here as a negative LONG and is sign-extended on the
        // way to window_long, whose cast to DWORD gives back the same 32 bits.
        return window_long(hwnd, index, 4, true, newValue, &v) ? static_cast<LONG>(v) : 0;
    });
}

// ---------------------------------------------------------------- text

extern "C" BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    return entry(FALSE, [&]() -> BOOL {
        {
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return FALSE;
            // The text of a control of another process cannot be changed.
            if (w->is_child() && w->pid != current_identity().pid) {
                set_error(ERROR_ACCESS_DENIED);
                return FALSE;
            }
        }
        // Sent after the lock is released. The window procedure stores the text or refuses it, and
        // its answer becomes the result.
        return send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
    });
}

extern "C" int InternalGetWindowText(HWND hwnd, LPWSTR text, int maxCount) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w || !text || maxCount <= 0) return 0;
        // With maxCount 5 the caption "Window" yields "Wind", a NUL and the result 4.
        return static_cast<int>(
            copy_text(w->text, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
    });
}

extern "C" int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount) {
    return entry(0, [&]() -> int {
        {
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w || !text || maxCount <= 0) return 0;
            // The caption of another process's window is read without a message.
            if (w->pid != current_identity().pid)
                return static_cast<int>(
                    copy_text(w->text, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
        }
        // Emptied first, so a procedure that ignores WM_GETTEXT still leaves a terminated string
        // in the buffer.
        text[0] = 0;
        LRESULT n = send(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text));
        // The count comes from the window procedure, so it is held to 0..maxCount - 1: with
        // maxCount 10, an answer of 50 becomes 9.
        if (n < 0) n = 0;
        if (n > maxCount - 1) n = maxCount - 1;
        return static_cast<int>(n);
    });
}

extern "C" int GetWindowTextLengthW(HWND hwnd) {
    return entry(0, [&]() -> int {
        {
            Lock lk(st().m);
            Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
            if (!w) return 0;
            // The same split as in GetWindowTextW: no message goes to a window of another process.
            if (w->pid != current_identity().pid) return static_cast<int>(w->text.size());
        }
        return static_cast<int>(send(hwnd, WM_GETTEXTLENGTH, 0, 0));
    });
}
