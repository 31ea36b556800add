// The caret of each thread, kept with the thread's record.
#include "state.hpp"

#include <memory>

using namespace kv::sub;

namespace {

// Keeps at most one caret per thread as a record in that thread's ext map, under the address of
// kCaretTag. Creating a caret stores a new record over the old one, and moving or querying it
// first goes through caret_of, which drops a record whose window no longer exists. The map is read
// and changed only while st().m is held.
struct Caret {
    HWND hwnd = nullptr;
    POINT pos{0, 0};
    SIZE size{0, 0};
};

const char kCaretTag = 0;  // the key of a thread's caret among its records

// A thread's caret, or nullptr; a caret whose window is gone is dropped
// with it (lock held).
Caret* caret_of(ThreadRec& t) {
    auto it = t.ext.find(&kCaretTag);
    if (it == t.ext.end()) return nullptr;
    auto* caret = static_cast<Caret*>(it->second.get());
    // Nothing here is told when a window is destroyed, so the stale record is found at the next
    // lookup. Callers must not keep the pointer past the lock, since the erase frees the caret.
    if (!find_window(caret->hwnd)) {
        t.ext.erase(it);
        return nullptr;
    }
    return caret;
}

Caret* thread_caret() { return caret_of(current_thread()); }

}  // namespace

extern "C" BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (w->tid != current_identity().tid) {
            set_error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        auto caret = std::make_shared<Caret>();
        caret->hwnd = hwnd;
        caret->size = SIZE{width, height};
        // Assigning through the key replaces an earlier caret, so its position is lost and the new
        // one starts at (0, 0).
        current_thread().ext[&kCaretTag] = std::move(caret);
        return TRUE;
    });
}

extern "C" BOOL DestroyCaret(void) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        current_thread().ext.erase(&kCaretTag);
        return TRUE;
    });
}

extern "C" BOOL SetCaretPos(int x, int y) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        if (Caret* caret = thread_caret()) caret->pos = POINT{x, y};
        return TRUE;
    });
}

extern "C" BOOL GetCaretPos(LPPOINT point) {
    return entry(FALSE, [&]() -> BOOL {
        if (!point) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lk(st().m);
        const Caret* caret = thread_caret();
        *point = caret ? caret->pos : POINT{0, 0};
        return TRUE;
    });
}

extern "C" BOOL GetGUIThreadInfo(DWORD threadId, LPGUITHREADINFO info) {
    return entry(FALSE, [&]() -> BOOL {
        if (!info || info->cbSize != sizeof(GUITHREADINFO)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lk(st().m);
        // With another thread's id, caret_of below may erase a stale caret from that thread's map,
        // which the shared lock permits.
        ThreadRec* t = threadId == 0 ? &current_thread() : find_thread(threadId);
        if (!t) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *info = GUITHREADINFO{};
        info->cbSize = sizeof(GUITHREADINFO);
        info->hwndActive = t->input.active;
        info->hwndFocus = t->input.focus;
        info->hwndCapture = t->input.capture;
        if (const Caret* caret = caret_of(*t)) {
            info->hwndCaret = caret->hwnd;
            // Right and bottom are exclusive: a 2 by 16 caret at (10, 4) gives {10, 4, 12, 20}.
            info->rcCaret = RECT{caret->pos.x, caret->pos.y, caret->pos.x + caret->size.cx, caret->pos.y + caret->size.cy};
        }
        return TRUE;
    });
}
