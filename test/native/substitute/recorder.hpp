// A recording window class for the substitute's tests: every message that
// reaches the class procedure is logged, and a test can answer chosen
// messages itself. The fixture destroys what a test created, drains the
// queue and kills its timers, since the substitute's state lasts for the
// whole test binary.
//
// The same tests are built for Windows and run against real Win32
// (test/conformance). What only the substitute has — the virtual clock,
// simulated processes, acting as another thread — is compiled only where
// _WIN32 is not defined; let_time_pass and dispatch_waiting below stand for
// the clock in tests that run on both.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.hpp"
#ifdef _WIN32
#include <commctrl.h>  // the tab control
#include <windowsx.h>  // GET_X_LPARAM, GET_Y_LPARAM
#else
#include "platform/substitute/sim_control.hpp"
#endif

namespace kvtest {

// UTF-16 text as a std::u16string, and a u"" literal where a WCHAR pointer
// is expected: WCHAR is char16_t in the substitute and wchar_t on Windows.
inline std::u16string u16(const WCHAR* s) {
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}
inline const WCHAR* W(const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); }

// Lets at least `ms` milliseconds pass without running the message loop:
// the virtual clock moves in the substitute, real time on Windows.
inline void let_time_pass(DWORD ms) {
#ifdef _WIN32
    Sleep(ms);
#else
    kvsub_advance(ms);
#endif
}

// Dispatches every message waiting for this thread (and, in the substitute,
// for its simulated threads); answers how many were dispatched.
inline int dispatch_waiting() {
#ifdef _WIN32
    int n = 0;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
        ++n;
    }
    return n;
#else
    return kvsub_pump(0);
#endif
}

// Dispatches what arrives for this thread during at least `ms` milliseconds
// of real time on Windows, where input from SendInput reaches the queue a
// little later; in the substitute, what waits now.
inline void dispatch_arriving(DWORD ms = 60) {
#ifdef _WIN32
    const DWORD start = GetTickCount();
    do {
        dispatch_waiting();
        Sleep(5);
    } while (GetTickCount() - start < ms);
    dispatch_waiting();
#else
    (void)ms;
    dispatch_waiting();
#endif
}

// The user's mouse: the pointer goes to (x, y) on the screen, then the
// buttons or the wheel of `flags` (MOUSEEVENTF_) act there. Real input on
// Windows (SendInput); kvsub_mouse_input in the substitute. The messages it
// gives are not dispatched yet.
inline void queue_mouse(DWORD flags, int x, int y, DWORD data = 0) {
#ifdef _WIN32
    INPUT in{};
    in.type = INPUT_MOUSE;
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = (x * 65535 + cx / 2) / (cx - 1);
    in.mi.dy = (y * 65535 + cy / 2) / (cy - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in.mi.mouseData = data;
    ASSERT_EQ(1u, SendInput(1, &in, sizeof in));
#else
    ASSERT_EQ(1u, kvsub_mouse_input(flags, x, y, data));
#endif
}

// The same, and what it gives is dispatched.
inline void user_mouse(DWORD flags, int x, int y, DWORD data = 0) {
    queue_mouse(flags, x, y, data);
    dispatch_arriving();
}

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    WINDOWPOS pos;  // a copy, for WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED
};

// A handler answers a message by returning true and setting *result;
// returning false passes the message on to DefWindowProcW.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

inline std::vector<Logged>& message_log() {
    static std::vector<Logged> log;
    return log;
}

// Messages of what the substitute does not model are left out of the log:
// painting (and whatever its default handling sends, like the WM_GETTEXT of a
// caption being drawn), the input method and the palette. Drawing the
// non-client area on activation belongs to painting too.
inline bool unmodelled(UINT msg) {
    switch (msg) {
        case WM_PAINT:
        case WM_NCPAINT:
        case WM_ERASEBKGND:
        case WM_SYNCPAINT:
        case WM_IME_SETCONTEXT:
        case WM_IME_NOTIFY:
        case WM_QUERYNEWPALETTE:
        case WM_PALETTEISCHANGING:
        case WM_PALETTECHANGED:
            return true;
        default:
            return false;
    }
}

inline bool draws(UINT msg) {
    return msg == WM_PAINT || msg == WM_NCPAINT || msg == WM_ERASEBKGND || msg == WM_SYNCPAINT ||
           msg == WM_NCACTIVATE;
}

inline int& drawing_depth() {
    static int depth = 0;
    return depth;
}

inline Handler& handler() {
    static Handler h;
    return h;
}

inline LRESULT CALLBACK record_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WINDOWPOS pos{};
    if ((msg == WM_WINDOWPOSCHANGING || msg == WM_WINDOWPOSCHANGED) && lp)
        pos = *reinterpret_cast<WINDOWPOS*>(lp);
    if (drawing_depth() == 0 && !unmodelled(msg)) message_log().push_back(Logged{hwnd, msg, wp, lp, pos});
    LRESULT result = 0;
    if (handler() && handler()(hwnd, msg, wp, lp, &result)) return result;
    const bool drawing = draws(msg);
    if (drawing) ++drawing_depth();
    result = DefWindowProcW(hwnd, msg, wp, lp);
    if (drawing) --drawing_depth();
    return result;
}

// True under Wine, where a few answers differ from those Windows documents;
// the tests name each such place.
inline bool running_on_wine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// The work area of the primary screen.
inline RECT work_area() {
    RECT r{};
#ifdef _WIN32
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
#else
    kvsub_get_work_area(&r);
#endif
    return r;
}

// How far the window rectangle of a style reaches beyond its client area
// (left, top, right, bottom), as AdjustWindowRectEx tells.
inline RECT frame_of(DWORD style, DWORD ex = 0, BOOL menu = FALSE) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, menu, ex);
    return RECT{-r.left, -r.top, r.right, r.bottom};
}

constexpr const WCHAR* kRecorder = KV_TEXT("KvRecorder");

inline void register_recorder() {
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = record_proc;
    wc.cbWndExtra = 16;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kRecorder;
    ASSERT_NE(0, RegisterClassExW(&wc));
    done = true;
}

class SubstituteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        register_recorder();
        message_log().clear();
        handler() = nullptr;
    }

    void TearDown() override {
        handler() = nullptr;
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        for (UINT_PTR id : thread_timers_) KillTimer(nullptr, id);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        message_log().clear();
    }

    // A recorder window; tracked so that TearDown destroys it.
    HWND make(DWORD style, HWND parent = nullptr, RECT r = RECT{10, 20, 210, 170}, DWORD ex = 0,
              UINT_PTR id = 0, const WCHAR* text = KV_TEXT("rec")) {
        HWND h =
            CreateWindowExW(ex, kRecorder, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            parent, reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
        if (h) created_.push_back(h);
        return h;
    }

    UINT_PTR thread_timer(UINT elapse, TIMERPROC proc = nullptr) {
        UINT_PTR id = SetTimer(nullptr, 0, elapse, proc);
        thread_timers_.push_back(id);
        return id;
    }

    static void clear() { message_log().clear(); }

    // Messages of one window, in order.
    static std::vector<UINT> msgs(HWND h) {
        std::vector<UINT> out;
        for (const Logged& l : message_log())
            if (l.hwnd == h) out.push_back(l.msg);
        return out;
    }

    // (window, message) pairs of the whole log, restricted to `only` when given.
    static std::vector<std::pair<HWND, UINT>> trace(const std::vector<UINT>& only = {}) {
        std::vector<std::pair<HWND, UINT>> out;
        for (const Logged& l : message_log()) {
            if (!only.empty() && std::find(only.begin(), only.end(), l.msg) == only.end()) continue;
            out.emplace_back(l.hwnd, l.msg);
        }
        return out;
    }

    static const Logged* find(HWND h, UINT msg) {
        for (const Logged& l : message_log())
            if (l.hwnd == h && l.msg == msg) return &l;
        return nullptr;
    }

    // The first `msg` that reached a window; when none did, a failure and a
    // blank entry (the message may be missing on another Win32).
    static const Logged& got(HWND h, UINT msg) {
        if (const Logged* l = find(h, msg)) return *l;
        ADD_FAILURE() << "message 0x" << std::hex << msg << " never reached the window";
        static const Logged none{};
        return none;
    }

    static RECT window_rect(HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r;
    }

    static RECT client_rect(HWND h) {
        RECT r{};
        GetClientRect(h, &r);
        return r;
    }

    std::vector<HWND> created_;
    std::vector<UINT_PTR> thread_timers_;
};

}  // namespace kvtest

// RECT and POINT comparison and printing for EXPECT_EQ (both live in the
// global namespace).
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

inline std::ostream& operator<<(std::ostream& os, const POINT& p) { return os << "{" << p.x << ", " << p.y << "}"; }
