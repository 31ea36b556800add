// A recording window class for the substitute's tests: every message that
// reaches the class procedure is logged, and a test can answer chosen
// messages itself. The fixture destroys what a test created, drains the
// queue and kills its timers, since the substitute's state lasts for the
// whole test binary.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.hpp"
#include "platform/substitute/sim_control.hpp"

namespace kvtest {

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

inline Handler& handler() {
    static Handler h;
    return h;
}

inline LRESULT CALLBACK record_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WINDOWPOS pos{};
    if ((msg == WM_WINDOWPOSCHANGING || msg == WM_WINDOWPOSCHANGED) && lp)
        pos = *reinterpret_cast<WINDOWPOS*>(lp);
    message_log().push_back(Logged{hwnd, msg, wp, lp, pos});
    LRESULT result = 0;
    if (handler() && handler()(hwnd, msg, wp, lp, &result)) return result;
    return DefWindowProcW(hwnd, msg, wp, lp);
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

// RECT comparison and printing for EXPECT_EQ (RECT lives in the global namespace).
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
