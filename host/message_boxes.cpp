#include "host/message_boxes.hpp"

#include <memory>
#include <new>
#include <vector>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/gc_root.hpp"
#include "core/handles.hpp"
#include "core/protect.hpp"
#include "core/text.hpp"
#include "platform/win32.hpp"

namespace kv::sketchup {
namespace {

// Posted by a box's thread to the answer window: wParam the request's id,
// lParam the button the box answered.
constexpr UINT kAnswered = WM_APP + 0x2D7;

constexpr DWORD kDefaultFlags = 0x2030;  // MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK

// What a box's thread owns: everything it needs, copied, and no Ruby value.
struct Request {
    HWND owner = nullptr;
    std::vector<WCHAR> text;
    std::vector<WCHAR> caption;
    UINT flags = 0;
    HWND answer_window = nullptr;
    UINT_PTR id = 0;
    bool cancelled = false;  // set before the thread is resumed: show nothing
};

// A box whose block has not run yet: its request id and its thread's handle
// (closed once the block has run, or at teardown). pending_boxes[i] belongs
// to the procedure at index i of the pending procedures.
struct PendingBox {
    UINT_PTR id;
    HANDLE thread;
};

GcRoot pending_procedures;
std::vector<PendingBox> pending_boxes;
CRITICAL_SECTION lock;
bool lock_alive = false;
HWND answer_window = nullptr;
WNDPROC answer_window_saved = nullptr;
UINT_PTR next_id = 1;

DWORD WINAPI box_thread(LPVOID parameter) {
    std::unique_ptr<Request> r(static_cast<Request*>(parameter));
    if (r->cancelled) return 0;
    const int answer = MessageBoxW(r->owner, r->text.data(), r->caption.data(), r->flags);
    // The answer window is gone after teardown: the post fails, nothing runs.
    PostMessageW(r->answer_window, kAnswered, r->id, answer);
    return 0;
}

// The index of a pending box, or -1 (the lock is held).
long index_of(UINT_PTR id) {
    for (std::size_t i = 0; i < pending_boxes.size(); ++i)
        if (pending_boxes[i].id == id) return static_cast<long>(i);
    return -1;
}

// Takes a box out of the pending ones and closes its thread's handle.
void forget(UINT_PTR id) {
    if (!lock_alive) return;
    EnterCriticalSection(&lock);
    const long i = index_of(id);
    HANDLE thread = nullptr;
    if (i >= 0) {
        thread = pending_boxes[static_cast<std::size_t>(i)].thread;
        pending_boxes.erase(pending_boxes.begin() + i);
        VALUE procedures = pending_procedures.get();
        if (!NIL_P(procedures)) rb_ary_delete_at(procedures, i);
    }
    LeaveCriticalSection(&lock);
    if (thread) CloseHandle(thread);
}

// On the host UI thread: the block runs with the answer, then the box is
// forgotten. The block may run the loop (and so other answers) or end the
// integration; the box is looked up again afterwards.
void on_answer(UINT_PTR id, int answer) {
    VALUE procedure = Qnil;
    if (!lock_alive) return;
    EnterCriticalSection(&lock);
    const long i = index_of(id);
    VALUE procedures = pending_procedures.get();
    if (i >= 0 && !NIL_P(procedures)) procedure = rb_ary_entry(procedures, i);
    LeaveCriticalSection(&lock);
    if (NIL_P(procedure)) return;
    VALUE argument = INT2NUM(answer);
    Protected run = protect([=] { return rb_proc_call(procedure, rb_ary_new_from_values(1, &argument)); });
    report_failure(run, "a message box block");
    forget(id);
    RB_GC_GUARD(procedure);
}

LRESULT CALLBACK answer_window_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kAnswered) {
        on_answer(static_cast<UINT_PTR>(wp), static_cast<int>(lp));
        return 0;
    }
    return answer_window_saved ? CallWindowProcW(answer_window_saved, h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

// ---- threaded_messagebox(caption, text, flags = 8240, owner = nil) { |answer| ... }

// The request, made once every Ruby conversion is done; null for lack of memory.
Request* new_request(HWND owner, const WideText& caption, const WideText& text, UINT flags) {
    try {
        auto r = std::make_unique<Request>();
        r->owner = owner;
        r->text.assign(text.ptr, text.ptr + text.length + 1);
        r->caption.assign(caption.ptr, caption.ptr + caption.length + 1);
        r->flags = flags;
        r->answer_window = answer_window;
        r->id = next_id++;
        return r.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Under the lock: the procedure and its box join the pending ones, both or
// neither. Answers the exception that stopped it, or nil.
VALUE add_pending(VALUE procedure, UINT_PTR id, HANDLE thread) {
    EnterCriticalSection(&lock);
    bool reserved = true;
    try {
        pending_boxes.reserve(pending_boxes.size() + 1);
    } catch (const std::bad_alloc&) {
        reserved = false;
    }
    Protected pushed = protect([=] {
        if (!reserved) rb_memerror();
        rb_ary_push(pending_procedures.get(), procedure);
        return Qnil;
    });
    if (pushed.ok()) pending_boxes.push_back(PendingBox{id, thread});
    LeaveCriticalSection(&lock);
    return pushed.error;
}

VALUE threaded_messagebox(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 4);
    const UINT flags = argc >= 3 ? arg_u32(argv[2]) : kDefaultFlags;
    HWND owner = argc >= 4 ? window_arg(argv[3], true) : nullptr;
    if (!rb_block_given_p())
        rb_raise(rb_eArgError, "Expected a block, a messagebox procedure, in addition to all the parameters!");
    WideText caption = text_arg(argv[0]);
    WideText text = text_arg(argv[1]);
    VALUE procedure = rb_block_proc();
    // Once the integration has ended no answer can reach a block.
    if (!lock_alive || NIL_P(pending_procedures.get())) return Qnil;

    Request* r = new_request(owner, caption, text, flags);
    RB_GC_GUARD(caption.holder);
    RB_GC_GUARD(text.holder);
    if (!r) rb_memerror();
    const UINT_PTR id = r->id;
    HANDLE thread = CreateThread(nullptr, 0, box_thread, r, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        delete r;
        return Qnil;
    }
    VALUE error = add_pending(procedure, id, thread);
    if (!NIL_P(error)) r->cancelled = true;  // the thread ends at once and frees the request
    ResumeThread(thread);
    if (!NIL_P(error)) {
        CloseHandle(thread);
        rb_exc_raise(error);
    }
    return handle_result(thread);
}

const Function kFunctions[] = {
    fn<-1>("threaded_messagebox", threaded_messagebox),
};

}  // namespace

void start_message_boxes() {
    pending_procedures.set(rb_ary_new());
    pending_boxes.clear();
    if (!lock_alive) {
        InitializeCriticalSection(&lock);
        lock_alive = true;
    }
    // A message-only window of this thread, subclassed with our procedure.
    answer_window = CreateWindowExW(0, KV_TEXT("Static"), KV_TEXT(""), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
    if (answer_window)
        answer_window_saved = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(answer_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(answer_window_proc)));
}

void release_message_boxes() {
    std::vector<PendingBox> boxes;
    if (lock_alive) {
        EnterCriticalSection(&lock);
        VALUE procedures = pending_procedures.get();
        if (!NIL_P(procedures)) rb_ary_clear(procedures);
        pending_procedures.clear();
        boxes.swap(pending_boxes);
        LeaveCriticalSection(&lock);
    }
    for (const PendingBox& b : boxes) CloseHandle(b.thread);
    if (answer_window) DestroyWindow(answer_window);
    answer_window = nullptr;
}

void delete_message_box_lock() {
    if (!lock_alive) return;
    lock_alive = false;
    DeleteCriticalSection(&lock);
}

void define_message_box_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
