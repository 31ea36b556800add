// Shared state of the Win32 substitute. Internal: only the substitute's own
// sources include this header.
//
// Locking rule: every table below is guarded by the one mutex `st().m`.
// Functions documented "lock held" expect the caller to hold it; everything
// else takes it itself. The mutex is never held while a window procedure, a
// timer procedure, an enumeration callback or a hook runs: copy what is
// needed, unlock, call, then look the window up again, because the callee
// may have destroyed it. A few values that every keystroke reads are also
// kept in atomics, written with the lock held and read without it: a
// thread's published keyboard (PublishedKeys) and a hook's removed flag.
#pragma once

#include "sim_control.hpp"
#include "win32_substitute.hpp"

#include <cxxabi.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kv::sub {

using Lock = std::unique_lock<std::mutex>;

// ---------------------------------------------------------------- handles

// Every handle value the substitute gives out is registered here with its
// kind, so each handle argument can be checked before use. Each kind draws
// its values from its own range. User objects (windows, menus) are never
// reused within a run, so stale handles stay invalid; kernel handles are
// reused after CloseHandle, as on Windows.
enum class HandleKind : uint8_t {
    Window,
    Menu,
    Process,
    Thread,
    // Icons and input-method contexts.
    Icon,
    InputContext,
};

struct HandleRange {
    uint64_t base;
    uint64_t limit;
    uint64_t step;
    bool reuse;
};

class HandleTable {
  public:
    uint64_t add(HandleKind kind, std::shared_ptr<void> object);  // 0 when the range is exhausted
    void remove(uint64_t value);
    void* find(uint64_t value, HandleKind kind) const;
    template <class T>
    T* get(uint64_t value, HandleKind kind) const {
        return static_cast<T*>(find(value, kind));
    }
    template <class T>
    std::shared_ptr<T> shared(uint64_t value, HandleKind kind) const {
        auto it = entries_.find(value);
        if (it == entries_.end() || it->second.kind != kind) return nullptr;
        return std::static_pointer_cast<T>(it->second.object);
    }

  private:
    struct Entry {
        HandleKind kind;
        std::shared_ptr<void> object;
    };
    static HandleRange range(HandleKind kind);
    std::unordered_map<uint64_t, Entry> entries_;
    std::map<uint64_t, uint64_t> next_;  // range base -> next value to try
};

template <class H>
inline uint64_t hv(H h) {
    return reinterpret_cast<uint64_t>(h);
}
template <class H>
inline H as_handle(uint64_t v) {
    return reinterpret_cast<H>(v);
}

// ---------------------------------------------------------------- classes and windows

struct WndClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cls_extra = 0;
    int wnd_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON icon_small = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ULONG_PTR menu_name = 0;  // integer resource id or pointer given at registration
    bool system = false;      // built in: cannot be unregistered
    int windows = 0;          // live windows of the class
};

struct Surface;  // surface.hpp

struct Window {
    HWND h = nullptr;
    std::shared_ptr<WndClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr;  // the desktop (or the message-only root) for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // Z order, top first
    RECT rect{};                 // window rectangle, parent-client coordinates
    RECT client{};               // client rectangle, parent-client coordinates
    RECT normal{};               // restored rectangle while minimized or maximized
    bool restore_maximized = false;
    bool ever_minimized = false;
    POINT min_pos{-1, -1};
    HMENU menu = nullptr;  // top-level windows
    UINT_PTR id = 0;       // child windows
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    std::vector<uint8_t> extra;
    std::u16string text;
    DWORD pid = 0;
    DWORD tid = 0;
    HICON icon_small = nullptr;
    HICON icon_big = nullptr;
    bool destroying = false;
    bool need_size = false;  // WM_SIZE and WM_MOVE wait for the first ShowWindow
    // What a built-in control keeps of its own (the items of a tab control);
    // set by the control's procedure.
    std::shared_ptr<void> control;
    // The attributes SetLayeredWindowAttributes gave, while the window keeps
    // WS_EX_LAYERED (appearance.cpp).
    bool layered = false;
    COLORREF layered_key = 0;
    BYTE layered_alpha = 0;
    DWORD layered_flags = 0;
    // The input-method context associated with the window (imm.cpp): until
    // ImmAssociateContext changes it, the default context of its thread.
    bool own_input_context = false;
    HIMC input_context = nullptr;
    // The minimized position of the placement: the one SetWindowPlacement
    // gave with WPF_SETMINPOSITION, or where the window last was while
    // minimized; -1, -1 until then. (The maximized position is not kept:
    // GetWindowPlacement reads it from a maximized window.)
    POINT min_position{-1, -1};
    // ---- painting (surface.hpp): what is drawn on the window, created on
    // first use.
    std::shared_ptr<Surface> surface;
    bool is_child() const { return (style & WS_CHILD) != 0; }
};

// ---------------------------------------------------------------- menus

struct MenuItem {
    UINT type = 0;   // MFT_ bits
    UINT state = 0;  // MFS_ bits
    UINT id = 0;
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;        // dwItemData
    ULONG_PTR type_value = 0;  // bitmap handle or owner-draw value
    std::u16string text;
};

struct Menu {
    HMENU h = nullptr;
    bool popup = false;
    std::vector<MenuItem> items;
};

// ---------------------------------------------------------------- threads, processes, timers

struct QueuedMsg {
    MSG msg{};
    uint64_t timer = 0;  // uid of the timer that generated a WM_TIMER
    // A keystroke's serial (keyboard.cpp): the queue is searched for it again
    // after the keyboard hooks ran without the lock. 0 for anything else.
    uint64_t keystroke = 0;
};

// A thread's keyboard as its last change left it, for the thread's own
// GetKeyboardState and ToUnicode to read without the lock (every keystroke
// that an observer watches asks for both): the count of changes, odd while
// one is being published, and the values. A reader that finds the same even
// count before and after reading them has a consistent copy; 0 changes means
// nothing published yet.
struct PublishedKeys {
    std::atomic<uint32_t> changes{0};
    std::atomic<uint64_t> state[32] = {};  // the key state, 8 keys a word
    std::atomic<uint16_t> dead{0};
    std::atomic<uint8_t> layout{0};  // the layout in use (layouts.cpp)
};

// A thread's keyboard (keyboard.cpp): its key state, as it took its key
// messages, and the dead key its layout keeps waiting for the next key.
// Changed with the lock held, and published after every change
// (publish_keys, keyboard_internal.hpp).
struct ThreadKeys {
    BYTE state[256] = {};
    WCHAR dead = 0;  // the dead key's accent; 0 when none waits
    PublishedKeys published;
};

// Per-thread input state. Keyboard and hook state of later areas go here too.
struct ThreadInput {
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND tracking = nullptr;  // the window TrackMouseEvent(TME_LEAVE) watches
    ThreadKeys keys;
};

struct ThreadRec {
    DWORD tid = 0;
    DWORD pid = 0;
    bool simulated = false;
    std::deque<QueuedMsg> queue;        // posted messages
    std::deque<QueuedMsg> input_queue;  // mouse input, read after the posted messages
    bool quit_pending = false;
    int quit_code = 0;
    DWORD last_message_time = 0;
    ThreadInput input;
    // Further per-thread records of other areas, keyed by a tag address.
    std::unordered_map<const void*, std::shared_ptr<void>> ext;
};

struct ProcessRec {
    DWORD pid = 0;
    std::u16string exe;
    bool simulated = false;
    std::vector<DWORD> threads;  // simulated threads; the first is the primary one
    DWORD denied_access = 0;     // rights OpenProcess refuses (ERROR_ACCESS_DENIED)
};

struct KernelObject {
    DWORD pid = 0;  // process handles: the process
    DWORD tid = 0;  // thread handles: the thread
    DWORD access = 0;
    std::shared_ptr<void> thread;  // thread handles of CreateThread: what the thread shares (threads.cpp)
};

struct Timer {
    uint64_t uid = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    DWORD tid = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
    bool pending = false;  // a WM_TIMER of it waits in the queue
};

struct Identity {
    DWORD pid;
    DWORD tid;
};

// ---------------------------------------------------------------- monitors (monitor.cpp)

// A monitor beyond the primary one: its handle, its area and its work area
// (virtual-screen coordinates). The primary monitor is the screen of the
// state (screen_cx, screen_cy, work).
struct MonitorRec {
    HMONITOR h = nullptr;
    RECT area{};
    RECT work{};
};

// ---------------------------------------------------------------- the state

struct State {
    std::mutex m;
    HandleTable handles;
    std::unordered_map<std::u16string, std::shared_ptr<WndClass>> classes;  // key: folded name
    std::map<DWORD, std::shared_ptr<ThreadRec>> threads;
    std::map<DWORD, std::shared_ptr<ProcessRec>> processes;
    std::vector<DWORD> simulated_threads;  // in creation order
    std::vector<std::shared_ptr<Timer>> timers;
    uint64_t clock = 1000000;
    uint64_t next_timer_uid = 1;
    UINT_PTR next_thread_timer_id = 0x7FFF;
    DWORD next_sim_id = 0x00800000;
    ATOM next_atom = 0xC000;
    DWORD real_pid = 0;
    DWORD system_pid = 0;
    DWORD system_tid = 0;
    DWORD first_real_tid = 0;
    HWND desktop = nullptr;
    HWND message_root = nullptr;
    HWND foreground = nullptr;
    HWND locked_update = nullptr;
    int screen_cx = 1920;
    int screen_cy = 1080;
    RECT work{0, 0, 1920, 1040};
    POINT cursor{0, 0};
    UINT mouse_buttons = 0;  // MK_ bits of the buttons held down
    UINT double_click_time = 500;
    // ---- monitors (monitor.cpp)
    std::vector<MonitorRec> secondary_monitors;
};

// The state; created on first use together with the desktop window.
State& st();

// ---------------------------------------------------------------- identity (no lock needed)

DWORD real_thread_id();
Identity current_identity();
void push_identity(Identity id);
bool pop_identity();

// Acts as another thread for the lifetime of the object, when it differs.
class IdentityScope {
  public:
    IdentityScope(DWORD pid, DWORD tid);
    ~IdentityScope();
    IdentityScope(const IdentityScope&) = delete;
    IdentityScope& operator=(const IdentityScope&) = delete;

  private:
    bool pushed_ = false;
};

void set_error(DWORD error);
DWORD last_error();

// ---------------------------------------------------------------- lookups (lock held)

Window* find_window(HWND h);
Window* find_window(HWND h, DWORD error_if_missing);  // sets the error when missing
Menu* find_menu(HMENU h);
ThreadRec* find_thread(DWORD tid);
ThreadRec& current_thread();  // creates the record of a real thread on first use
// The calling thread's record when current_thread has already found it for
// the identity in force, else null. No lock needed: records are never
// removed, and what is kept for finding them belongs to the calling thread.
ThreadRec* known_current_thread();
ProcessRec* find_process(DWORD pid);
bool is_top_level(const Window& w);  // a child of the desktop or of the message-only root
HWND top_level_of(HWND h);           // follows WS_CHILD parents
char16_t fold_unit(char16_t c);      // simple case folding for case-insensitive compares
// Text in the ANSI code page (Windows-1252) to and from UTF-16 (no lock needed).
std::u16string from_ansi(const char* s);
std::string to_ansi(const std::u16string& s);
std::u16string fold(const std::u16string& s);
std::u16string fold(LPCWSTR s);
WndClass* find_class(LPCWSTR name_or_atom);
std::shared_ptr<WndClass> find_class_shared(LPCWSTR name_or_atom);
POINT client_origin_on_screen(const Window& w);  // client top-left in screen coordinates
POINT parent_client_origin_on_screen(const Window& w);
void remove_window_messages(HWND h);  // posted and input messages
// Posts a message to a thread's queue; false (and the last error) when the
// queue is full.
bool post(ThreadRec& t, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void kill_window_timers(HWND h);

// ---------------------------------------------------------------- metrics (lock held)

int metric(int index);
// The box around every monitor's area (monitor.cpp).
RECT virtual_screen();
// The work area of the monitor that shares most of r, or of the nearest
// monitor when none does; *met tells whether one shares some of r.
RECT work_area_for(const RECT& r, bool* met);
// Frame thickness around the client area for a style: a window rectangle is
// the client rectangle grown by these amounts (left, top, right, bottom).
RECT frame_insets(DWORD style, DWORD ex_style, bool menu);
// WS_EX_WINDOWEDGE follows the style: a window with a dialog or sizing frame
// has it, any other window loses it.
DWORD with_window_edge(DWORD style, DWORD ex_style);
// Whether DefWindowProcW asks for WM_GETMINMAXINFO when the window is sized:
// windows with a sizing frame, and overlapped windows.
inline bool tracks_size(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)); }
inline int width(const RECT& r) { return r.right - r.left; }
inline int height(const RECT& r) { return r.bottom - r.top; }

// ---------------------------------------------------------------- entry points

// The application's own code that the substitute calls — window procedures,
// timer procedures, enumeration callbacks — is called through call_app. An
// exception it throws is the application's: call_app marks it, and every
// entry point lets a marked exception pass on to its caller untouched.
void mark_app_exception() noexcept;
bool is_app_exception() noexcept;  // while handling: the exception was marked

template <class F>
decltype(auto) call_app(F&& code) {
    try {
        return std::forward<F>(code)();
    } catch (...) {
        mark_app_exception();
        throw;
    }
}

// Every function the substitute hands out — its extern "C" entry points and
// the window procedures of its built-in classes — runs its work through
// `entry`, so that no exception of the substitute's own reaches the caller.
// What the substitute's work can throw is a lack of memory: std::bad_alloc
// when a table, a string or a queue cannot grow, std::length_error when one
// would outgrow its limit (or, in theory, std::system_error when a mutex
// lacks a resource). The entry point then fails the way Win32 fails for lack
// of memory: it answers `failure`, the answer the function documents for
// failure, with ERROR_NOT_ENOUGH_MEMORY as the last error. The work is
// written so that such a failure leaves nothing half done: what it needs is
// allocated before anything is changed, or what was changed is undone.
template <class F>
std::invoke_result_t<F&> entry(std::invoke_result_t<F&> failure, F&& work) {
    try {
        return work();
    } catch (abi::__forced_unwind&) {
        throw;  // the thread is being cancelled
    } catch (...) {
        if (is_app_exception()) throw;
        set_error(ERROR_NOT_ENOUGH_MEMORY);
        return failure;
    }
}

// The same for an entry point that answers nothing.
template <class F>
void entry(F&& work) {
    try {
        work();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        if (is_app_exception()) throw;
        set_error(ERROR_NOT_ENOUGH_MEMORY);
    }
}

// ---------------------------------------------------------------- calls out (lock NOT held)

// Sends a message the way SendMessageW does: to the window's current
// procedure, acting as the window's thread. 0 when the window is gone.
LRESULT send(HWND h, UINT msg, WPARAM wp, LPARAM lp);
bool alive(HWND h);

// Internal steps shared between areas (lock NOT held).
BOOL destroy_window(HWND h, bool notify_parent);
BOOL set_window_pos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags, bool state_change);
void activate(HWND h, WORD how);  // h NULL deactivates the thread's active window
HWND set_focus(HWND h);
void default_minmax(HWND h, MINMAXINFO* mmi);
void destroy_menu_tree(HMENU h);  // lock held
// Sets the calling thread's mouse capture (NULL releases it); the window that
// loses it hears WM_CAPTURECHANGED. Answers the previous capture window.
HWND set_capture(HWND h);
// A point of the screen moved to the nearest point the cursor may reach:
// within the rectangle ClipCursor confined it to, else within the virtual
// screen (lock held).
POINT cursor_within_clip(POINT p);
// The modal loops that DefWindowProcW runs for WM_SYSCOMMAND: moving and
// sizing (SC_MOVE, SC_SIZE), and the menu bar (SC_KEYMENU, SC_MOUSEMENU).
void size_move_loop(HWND h, WPARAM command);
void menu_loop(HWND h, WPARAM command);
// Queues a WM_TIMER for each due timer of the thread that has none waiting
// (lock held); answers whether any was queued.
bool generate_timers(ThreadRec& t);
// The earliest due time of a timer of the listed threads that has no
// WM_TIMER waiting; false when there is none (lock held).
bool next_timer_due(const std::vector<DWORD>& tids, uint64_t* due);

// Internal flags that SetWindowPos adds to the WINDOWPOS of
// WM_WINDOWPOSCHANGED when the client area kept its size or position;
// DefWindowProcW reads them to decide on WM_SIZE and WM_MOVE.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;
// Added to the WINDOWPOS flags when ShowWindow minimizes, maximizes or restores.
constexpr UINT kStateChanged = 0x8000;

// Built-in window classes (controls.cpp); runs while the state is built.
void register_system_classes(State& s);

}  // namespace kv::sub
