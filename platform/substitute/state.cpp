// The substitute's shared state: handle table, identities, lookups, metrics.
#include "state.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <exception>

namespace kv::sub {

// ---------------------------------------------------------------- handle table

HandleRange HandleTable::range(HandleKind kind) {
    // The ranges do not overlap, so a value can belong to one range only. Process and Thread share
    // a range and, since the cursor is kept per base, also share one cursor.
    switch (kind) {
        case HandleKind::Window:
            return {0x00010010, 0x00FFFFFC, 4, false};
        case HandleKind::Menu:
            return {0x01000011, 0x01FFFFFD, 4, false};
        case HandleKind::Process:
        case HandleKind::Thread:
            return {0x00000104, 0x0000FFFC, 4, true};
        case HandleKind::Icon:
            return {0x02000015, 0x02FFFFFD, 4, false};
        case HandleKind::InputContext:
            return {0x03000019, 0x03FFFFFD, 4, false};
    }
    return {0, 0, 0, false};
}

// Values are handed out in rising order: the first window gets 0x00010010, the second 0x00010014.
// The table takes a share of the object, and 0 tells the caller that nothing was registered.
uint64_t HandleTable::add(HandleKind kind, std::shared_ptr<void> object) {
    HandleRange r = range(kind);
    // The cursor of the range exists before the entry is made, so that a
    // failure to allocate leaves the table as it was.
    uint64_t& next = next_.try_emplace(r.base, r.base).first->second;
    uint64_t v = next;
    // The process and thread range holds (0xFFFC - 0x104) / 4 + 1 = 16319 values. This bound ends
    // the search when all of them are live; wrapping to the base happens within a try and uses
    // none up.
    const uint64_t slots = (r.limit - r.base) / r.step + 1;
    for (uint64_t tries = 0; tries <= slots; ++tries) {
        // A range without reuse ends here for good: the cursor stays past the limit, so later
        // calls fail too, even if earlier values were removed.
        if (v > r.limit) {
            if (!r.reuse) return 0;
            v = r.base;
        }
        // After a wrap the cursor can meet handles that are still open; those are stepped over.
        if (entries_.find(v) == entries_.end()) {
            entries_.emplace(v, Entry{kind, std::move(object)});
            // The cursor moves only once the entry is in, so an emplace that throws uses up no
            // value. The reference stays valid because map nodes do not move.
            next = v + r.step;
            return v;
        }
        v += r.step;
    }
    return 0;
}

// Drops the table's share of the object; an unknown value is ignored. The cursor is not moved
// back, which is what keeps a removed window's value from being given out again.
void HandleTable::remove(uint64_t value) { entries_.erase(value); }

// A handle of another kind is answered like an unknown one, which is what lets get() cast the
// result without a check of its own. The pointer is borrowed: it holds only while something still
// owns the object.
void* HandleTable::find(uint64_t value, HandleKind kind) const {
    auto it = entries_.find(value);
    if (it == entries_.end() || it->second.kind != kind) return nullptr;
    return it->second.object.get();
}

// ---------------------------------------------------------------- identity

namespace {
thread_local DWORD t_last_error = 0;
// The last exception of the application's code seen passing through this
// thread. Holding it keeps its address from being reused by a later one.
thread_local std::exception_ptr t_app_exception;
}  // namespace

// Has to run inside a catch handler, as in call_app; elsewhere there is no current exception and
// the mark would be cleared.
void mark_app_exception() noexcept { t_app_exception = std::current_exception(); }

// The pointers compare equal only for the same exception object, which a plain rethrow keeps. The
// first test matters outside a handler, where two null pointers would compare equal.
bool is_app_exception() noexcept { return t_app_exception && std::current_exception() == t_app_exception; }

// Every entry point asks who is calling; the process and thread ids are
// kept once read, so that the question costs no system call, and what a
// real thread keeps for it sits together in one record of plain values,
// which needs no initialisation when the thread first touches it: one
// look-up of the thread's storage reaches it. The identities that
// IdentityScope pushed beneath the one in force wait on a stack of their
// own, touched only as scopes begin and end. A forked child has ids of its
// own: the fork handler forgets the kept ones.
namespace {
struct ThreadIds {
    DWORD real_tid;
    bool acting;         // an identity is pushed: the thread acts as acting_as
    Identity acting_as;
    // The thread record current_thread answered last, and for which id.
    DWORD last_tid;
    ThreadRec* last;
};
static_assert(std::is_trivially_destructible_v<ThreadIds> && std::is_trivially_default_constructible_v<ThreadIds>,
              "reached with no initialisation guard");
thread_local ThreadIds t_ids{};
thread_local std::vector<Identity> t_identities_beneath;

// The calling thread's record. Its address comes from the dynamic linker (a
// call); it is asked for once and kept in a register, where the compiler
// would ask again at each use.
inline ThreadIds& this_thread() {
    ThreadIds* t = &t_ids;
    asm("" : "+r"(t));
    return *t;
}
std::atomic<DWORD> g_real_pid{0};

void forget_ids_after_fork() {
    this_thread().real_tid = 0;
    g_real_pid.store(0, std::memory_order_relaxed);
}

const int g_fork_handler = pthread_atfork(nullptr, nullptr, forget_ids_after_fork);

inline DWORD real_thread_id(ThreadIds& t) {
    if (t.real_tid == 0) t.real_tid = static_cast<DWORD>(syscall(SYS_gettid));
    return t.real_tid;
}

Identity current_identity(ThreadIds& t) {
    if (t.acting) return t.acting_as;
    DWORD pid = g_real_pid.load(std::memory_order_relaxed);
    if (pid == 0) {
        pid = static_cast<DWORD>(getpid());
        g_real_pid.store(pid, std::memory_order_relaxed);
    }
    return Identity{pid, real_thread_id(t)};
}
}  // namespace

DWORD real_thread_id() { return real_thread_id(this_thread()); }

Identity current_identity() { return current_identity(this_thread()); }

void push_identity(Identity id) {
    ThreadIds& t = this_thread();
    if (t.acting) t_identities_beneath.push_back(t.acting_as);  // may fail: nothing has changed yet
    t.acting_as = id;
    t.acting = true;
}

bool pop_identity() {
    ThreadIds& t = this_thread();
    if (!t.acting) return false;
    std::vector<Identity>& beneath = t_identities_beneath;
    if (beneath.empty()) {
        t.acting = false;
    } else {
        t.acting_as = beneath.back();
        beneath.pop_back();
    }
    return true;
}

// Pushes only when either id differs, and remembers it so that the destructor removes no entry it
// did not add. The destructor takes whatever is on top, so scopes must end in reverse order and
// pushes made inside one must be popped inside it.
IdentityScope::IdentityScope(DWORD pid, DWORD tid) {
    Identity cur = current_identity();
    if (cur.tid != tid || cur.pid != pid) {
        push_identity(Identity{pid, tid});
        pushed_ = true;
    }
}

IdentityScope::~IdentityScope() {
    if (pushed_) pop_identity();
}

// The error belongs to the real thread, not to the identity it acts as, so it outlasts an
// IdentityScope.
void set_error(DWORD error) { t_last_error = error; }

// ---------------------------------------------------------------- the state

namespace {

std::u16string real_exe_path() {
    char buf[4096];
    // readlink writes no terminator, so the length n is passed on to the conversion.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return u"";
    // UTF-8 never needs more UTF-16 units than it has bytes: two bytes give one unit, four give
    // two. The buffer is therefore large enough, and the final resize trims it, to empty if the
    // conversion fails.
    std::u16string out(static_cast<size_t>(n) + 1, u'\0');
    int got =
        MultiByteToWideChar(CP_UTF8, 0, buf, static_cast<int>(n), &out[0], static_cast<int>(out.size()));
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
}

// A window of the system process that other windows hang from.
HWND make_root(State& s, const char16_t* cls, DWORD style, RECT rect) {
    // Works on the state passed in and must not call st(), which is still initializing its static
    // at this point. The parent stays null, and that is where walks up the window tree end.
    auto w = std::make_shared<Window>();
    w->cls = s.classes[fold(cls)];
    w->proc = w->cls ? w->cls->proc : nullptr;
    w->style = style;
    w->rect = rect;
    w->client = rect;
    w->pid = s.system_pid;
    w->tid = s.system_tid;
    if (w->cls) w->cls->windows++;
    // The handle is known only after the table has taken the window over, so a plain pointer is
    // kept to write it back.
    Window* raw = w.get();
    raw->h = as_handle<HWND>(s.handles.add(HandleKind::Window, std::move(w)));
    return raw->h;
}

State* make_state() {
    auto* s = new State();
    s->real_pid = static_cast<DWORD>(getpid());
    auto self = std::make_shared<ProcessRec>();
    self->pid = s->real_pid;
    self->exe = real_exe_path();
    s->processes[self->pid] = self;

    // The system process that owns the desktop window.
    auto sys = std::make_shared<ProcessRec>();
    // With the initial counter the system process gets 0x00800000 and its thread 0x00800004. Both
    // lie above the highest process id Linux gives out, so they cannot clash with real ids.
    sys->pid = s->next_sim_id;
    s->next_sim_id += 4;
    sys->exe = u"C:\\Windows\\System32\\csrss.exe";
    sys->simulated = true;
    // Like a protected system process: it can be named, not read.
    sys->denied_access = PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION | PROCESS_QUERY_INFORMATION;
    auto sys_thread = std::make_shared<ThreadRec>();
    sys_thread->tid = s->next_sim_id;
    s->next_sim_id += 4;
    sys_thread->pid = sys->pid;
    sys_thread->simulated = true;
    sys->threads.push_back(sys_thread->tid);
    s->system_pid = sys->pid;
    s->system_tid = sys_thread->tid;
    s->processes[sys->pid] = sys;
    s->threads[sys_thread->tid] = sys_thread;

    // Must come before the root windows, which look their class up by folded name and copy its
    // procedure.
    register_system_classes(*s);
    s->desktop = make_root(*s, u"#32769", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           RECT{0, 0, s->screen_cx, s->screen_cy});
    s->message_root = make_root(*s, u"Message", WS_POPUP, RECT{0, 0, 100, 100});
    return s;
}

}  // namespace

State& st() {
    // Built once, even when threads race for the first call, and never deleted, so code that runs
    // during process exit can still use it.
    static State* s = make_state();
    return *s;
}

// ---------------------------------------------------------------- lookups

Window* find_window(HWND h) { return st().handles.get<Window>(hv(h), HandleKind::Window); }

Window* find_window(HWND h, DWORD error_if_missing) {
    Window* w = find_window(h);
    // The last error is left alone when the window exists.
    if (!w) set_error(error_if_missing);
    return w;
}

Menu* find_menu(HMENU h) { return st().handles.get<Menu>(hv(h), HandleKind::Menu); }

ThreadRec* find_thread(DWORD tid) {
    auto it = st().threads.find(tid);
    return it == st().threads.end() ? nullptr : it->second.get();
}

// Thread records are never removed, so the one last found for this real
// thread can be kept for as long as it acts as the same thread.
namespace {
ThreadRec* known_thread(ThreadIds& ids) {
    const DWORD tid = ids.acting ? ids.acting_as.tid : real_thread_id(ids);
    return ids.last && ids.last_tid == tid ? ids.last : nullptr;
}
}  // namespace

ThreadRec* known_current_thread() { return known_thread(this_thread()); }

ThreadRec& current_thread() {
    ThreadIds& ids = this_thread();
    if (ThreadRec* known = known_thread(ids)) return *known;
    const Identity id = current_identity(ids);
    State& s = st();
    ThreadRec* found = find_thread(id.tid);
    if (!found) {
        auto t = std::make_shared<ThreadRec>();
        t->tid = id.tid;
        t->pid = id.pid;
        found = t.get();
        s.threads[id.tid] = std::move(t);
        if (s.first_real_tid == 0 && id.pid == s.real_pid) s.first_real_tid = id.tid;
    }
    ids.last_tid = id.tid;
    ids.last = found;
    return *found;
}

ProcessRec* find_process(DWORD pid) {
    auto it = st().processes.find(pid);
    return it == st().processes.end() ? nullptr : it->second.get();
}

// Goes by the parent handle alone, whereas top_level_of also looks at WS_CHILD.
bool is_top_level(const Window& w) { return w.parent == st().desktop || w.parent == st().message_root; }

HWND top_level_of(HWND h) {
    Window* w = find_window(h);
    // Climbs while the window has WS_CHILD and stops below the desktop or at a missing parent,
    // answering the last window reached. A button in a child panel of a frame yields the frame;
    // null comes back only when h itself is unknown.
    while (w && w->is_child()) {
        Window* p = find_window(w->parent);
        if (!p || p->h == st().desktop) break;
        w = p;
    }
    return w ? w->h : nullptr;
}

static char16_t fold_char(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c < 0x80) return c;
    // 0xD7 is the multiplication sign, which has no case. Example: 0xC9 becomes 0xE9.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    // The code points left out are not half of an adjacent upper and lower case pair.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs: upper case at the even code points, except in
        // the ranges 0x139-0x148 and 0x179-0x17E, where it is at the odd ones.
        bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x100 is even and becomes 0x101, while 0x139 lies in an odd range and becomes 0x13A.
        // Lower case halves stay as they are.
        bool is_upper = odd_upper ? (c & 1) != 0 : (c & 1) == 0;
        return is_upper ? static_cast<char16_t>(c + 1) : c;
    }
    // Greek capitals, 0x391 to 0x3B1 for example; 0x3A2 is unassigned.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    // These Cyrillic capitals lie 80 below their small letters: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

char16_t fold_unit(char16_t c) { return fold_char(c); }

// Folds unit by unit, so the length never changes and positions in the result match those in the
// input.
std::u16string fold(const std::u16string& s) {
    std::u16string out(s);
    for (auto& c : out) c = fold_char(c);
    return out;
}

std::u16string fold(LPCWSTR s) { return s ? fold(std::u16string(s)) : std::u16string(); }

std::shared_ptr<WndClass> find_class_shared(LPCWSTR name_or_atom) {
    State& s = st();
    // Null also passes IS_INTRESOURCE and would be taken for atom 0, so it is answered first.
    if (!name_or_atom) return nullptr;
    if (IS_INTRESOURCE(name_or_atom)) {
        ATOM atom = static_cast<ATOM>(hv(name_or_atom));
        // The table is keyed by name, so an atom takes a walk through all classes.
        for (auto& kv : s.classes)
            if (kv.second->atom == atom) return kv.second;
        return nullptr;
    }
    auto it = s.classes.find(fold(name_or_atom));
    return it == s.classes.end() ? nullptr : it->second;
}

// The shared pointer is gone when this returns; the class lives only as long as the table or a
// window holds it. Use find_class_shared to keep it across an unlock.
WndClass* find_class(LPCWSTR name_or_atom) { return find_class_shared(name_or_atom).get(); }

// Recurses with parent_client_origin_on_screen up to a window without a parent, adding each client
// offset on the way. A child client at 10, 20 in a frame client at 108, 131 on the desktop gives
// 118, 151.
POINT client_origin_on_screen(const Window& w) {
    POINT p = parent_client_origin_on_screen(w);
    p.x += w.client.left;
    p.y += w.client.top;
    return p;
}

POINT parent_client_origin_on_screen(const Window& w) {
    Window* p = find_window(w.parent);
    if (!p) return POINT{0, 0};
    return client_origin_on_screen(*p);
}

void remove_window_messages(HWND h) {
    State& s = st();
    // Searches the queues of every thread, not just the window's own. A null h would match the
    // messages that carry no window.
    for (auto& kv : s.threads) {
        for (auto* q : {&kv.second->queue, &kv.second->input_queue}) {
            for (auto it = q->begin(); it != q->end();) {
                if (it->msg.hwnd == h)
                    it = q->erase(it);
                else
                    ++it;
            }
        }
    }
}

void kill_window_timers(HWND h) {
    auto& t = st().timers;
    // Drops the timers only; a WM_TIMER already queued stays until remove_window_messages takes it
    // out.
    for (auto it = t.begin(); it != t.end();) {
        if ((*it)->hwnd == h)
            it = t.erase(it);
        else
            ++it;
    }
}

// ---------------------------------------------------------------- metrics

// One fixed metric set: Windows 10 at 96 DPI.
int metric(int index) {
    const State& s = st();
    const int frame = 4, padded = 4;
    switch (index) {
        case SM_CXSCREEN:
            return s.screen_cx;
        case SM_CYSCREEN:
            return s.screen_cy;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
            return 17;
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return 17;
        case SM_CYCAPTION:
            return 23;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 20;
        case SM_CXFULLSCREEN:
            return width(s.work);
        case SM_CYFULLSCREEN:
            // The work area less the caption: 1040 - 23 = 1017 with the initial state.
            return height(s.work) - 23;
        case SM_CXMIN:
            return 136;
        case SM_CYMIN:
            return 39;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return 36;
        // SM_CXSIZEFRAME and SM_CYSIZEFRAME are other names for these two values, so frame_insets
        // arrives here.
        case SM_CXFRAME:
        case SM_CYFRAME:
            return frame;
        case SM_CXMINTRACK:
            return 136;
        case SM_CYMINTRACK:
            return 39;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return 23;
        case SM_CXMINIMIZED:
            return 160;
        case SM_CYMINIMIZED:
            return 28;
        // The tracking limits span the whole virtual screen.
        case SM_CXMAXTRACK:
            // A virtual screen 1920 wide gives 1920 + 2 * 8 + 4 = 1940.
            return width(virtual_screen()) + 2 * (frame + padded) + 4;
        case SM_CYMAXTRACK:
            return height(virtual_screen()) + 2 * (frame + padded) + 4;
        case SM_CXMAXIMIZED:
            // A maximized window reaches past the work area by its 8 pixel frame on both sides:
            // 1920 + 16 = 1936.
            return width(s.work) + 2 * (frame + padded);
        case SM_CYMAXIMIZED:
            return height(s.work) + 2 * (frame + padded);
        case SM_XVIRTUALSCREEN:
            return virtual_screen().left;
        case SM_YVIRTUALSCREEN:
            return virtual_screen().top;
        case SM_CXVIRTUALSCREEN:
            return width(virtual_screen());
        case SM_CYVIRTUALSCREEN:
            return height(virtual_screen());
        case SM_CMONITORS:
            // The primary monitor is not in the list, hence the added one.
            return 1 + static_cast<int>(s.secondary_monitors.size());
        case SM_CXPADDEDBORDER:
            return padded;
        default:
            return 0;
    }
}

DWORD with_window_edge(DWORD style, DWORD ex_style) {
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (ex_style & WS_EX_DLGMODALFRAME))
        return ex_style | WS_EX_WINDOWEDGE;
    // Clears the bit even if the caller passed it in.
    return ex_style & ~static_cast<DWORD>(WS_EX_WINDOWEDGE);
}

// The widest frame the style asks for wins; they do not add up. WS_OVERLAPPEDWINDOW gives 4 + 4 =
// 8 on each side and 8 + 23 = 31 on top, or 51 with a menu.
RECT frame_insets(DWORD style, DWORD ex_style, bool menu) {
    int b = 0;
    if (style & WS_THICKFRAME)
        b = metric(SM_CXSIZEFRAME) + metric(SM_CXPADDEDBORDER);
    else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
        b = metric(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        b = metric(SM_CXBORDER);
    RECT r{b, b, b, b};
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; testing for
    // either would give a caption to a window with just a border.
    if ((style & WS_CAPTION) == WS_CAPTION) r.top += metric(SM_CYCAPTION);
    if (menu) r.top += metric(SM_CYMENU);
    // The edges lie inside the frame and add up: with both styles each side grows by 2 + 1 = 3.
    int edge = 0;
    if (ex_style & WS_EX_CLIENTEDGE) edge += metric(SM_CXEDGE);
    if (ex_style & WS_EX_STATICEDGE) edge += metric(SM_CXBORDER);
    r.left += edge;
    r.top += edge;
    r.right += edge;
    r.bottom += edge;
    return r;
}

// ---------------------------------------------------------------- calls out

LRESULT send(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC proc;
    DWORD pid, tid;
    {
        // The window pointer must not outlive this block, so the call below works from copies. If
        // the procedure is replaced meanwhile, this message still goes to the one read here.
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return 0;
        proc = w->proc;
        pid = w->pid;
        tid = w->tid;
    }
    if (!proc) return 0;
    IdentityScope scope(pid, tid);
    return call_app([&] { return proc(h, msg, wp, lp); });
}

// The answer holds for the moment of the check; once the lock is released another thread may
// destroy the window.
bool alive(HWND h) {
    Lock lk(st().m);
    return find_window(h) != nullptr;
}

}  // namespace kv::sub

// ---------------------------------------------------------------- last error

namespace kv::sub {
DWORD last_error() { return t_last_error; }
}  // namespace kv::sub

// The last error itself: a thread-local value, nothing that can fail.
extern "C" DWORD GetLastError(void) { return kv::sub::last_error(); }
extern "C" void SetLastError(DWORD error) { kv::sub::set_error(error); }
