// The caret of each thread, kept with the thread's record.
#include "state.hpp"

#include <memory>

using namespace kv::sub;

namespace {

struct Caret {
    HWND hwnd = nullptr;
    POINT pos{0, 0};
    SIZE size{0, 0};
};

const char kCaretTag = 0;  // the key of a thread's caret among its records

// The calling thread's caret, or nullptr; a caret whose window is gone is
// dropped with it (lock held).
Caret* thread_caret() {
    ThreadRec& t = current_thread();
    auto it = t.ext.find(&kCaretTag);
    if (it == t.ext.end()) return nullptr;
    auto* caret = static_cast<Caret*>(it->second.get());
    if (!find_window(caret->hwnd)) {
        t.ext.erase(it);
        return nullptr;
    }
    return caret;
}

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
