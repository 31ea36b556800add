// Input-method contexts: the default one of each thread and those windows
// are associated with.
#include "state.hpp"

#include <memory>

using namespace kv::sub;

namespace {

struct InputContext {
    DWORD conversion = IME_CMODE_ALPHANUMERIC;
    DWORD sentence = 0;
};

struct DefaultContext {
    HIMC h = nullptr;
};

const char kDefaultContextTag = 0;  // the key of a thread's default context among its records

// The default context of a thread, made on first use (lock held); NULL when
// no handle is left.
HIMC default_context(ThreadRec& t) {
    auto it = t.ext.find(&kDefaultContextTag);
    if (it != t.ext.end()) return static_cast<DefaultContext*>(it->second.get())->h;
    auto record = std::make_shared<DefaultContext>();
    const uint64_t h = st().handles.add(HandleKind::InputContext, std::make_shared<InputContext>());
    if (!h) return nullptr;
    record->h = as_handle<HIMC>(h);
    try {
        t.ext[&kDefaultContextTag] = std::move(record);
    } catch (...) {
        st().handles.remove(h);
        throw;
    }
    return as_handle<HIMC>(h);
}

// The context a window is associated with (lock held).
HIMC context_of(Window& w) {
    if (w.own_input_context) return w.input_context;
    ThreadRec* t = find_thread(w.tid);
    return t ? default_context(*t) : nullptr;
}

InputContext* find_context(HIMC himc) {  // lock held
    return st().handles.get<InputContext>(hv(himc), HandleKind::InputContext);
}

}  // namespace

extern "C" HIMC ImmGetContext(HWND hwnd) {
    return entry(static_cast<HIMC>(nullptr), [&]() -> HIMC {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        return w ? context_of(*w) : nullptr;
    });
}

extern "C" BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

extern "C" BOOL ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        InputContext* c = find_context(himc);
        if (!c) return FALSE;
        if (conversion) *conversion = c->conversion;
        if (sentence) *sentence = c->sentence;
        return TRUE;
    });
}

extern "C" BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        InputContext* c = find_context(himc);
        if (!c) return FALSE;
        c->conversion = conversion;
        c->sentence = sentence;
        return TRUE;
    });
}

extern "C" HIMC ImmAssociateContext(HWND hwnd, HIMC himc) {
    return entry(static_cast<HIMC>(nullptr), [&]() -> HIMC {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return nullptr;
        HIMC old = context_of(*w);
        w->own_input_context = true;
        w->input_context = himc;
        return old;
    });
}
