// Running out of memory: an entry point of the substitute that cannot get
// the memory it needs fails as Win32 fails for lack of memory, and leaves
// nothing half done. An exception of the application's own code passes
// through the substitute untouched.
//
// Substitute only: real Win32 cannot be made to run out of memory on cue.
// This test binary's operator new fails on request; the substitute, a shared
// library, allocates through it too.
#include "recorder.hpp"

#ifndef _WIN32

#include <cstdlib>
#include <new>
#include <string>

namespace {

thread_local long t_allocations_before_failure = -1;  // -1: none fails
thread_local bool t_failure_met = false;

void* allocate(std::size_t n) {
    if (t_allocations_before_failure >= 0 && t_allocations_before_failure-- == 0) {
        t_failure_met = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace kvtest {
namespace {

// Makes the allocation after `n` more of this thread fail, until the end of the scope.
class FailingAllocation {
  public:
    explicit FailingAllocation(long n) {
        t_failure_met = false;
        t_allocations_before_failure = n;
    }
    ~FailingAllocation() { t_allocations_before_failure = -1; }
    bool met() const { return t_failure_met; }
};

constexpr const WCHAR* kPlain = KV_TEXT("KvPlainWindow");
// Longer than any string keeps without allocating.
constexpr const WCHAR* kLongText = KV_TEXT("a caption long enough to live on the heap");

class OutOfMemory : public SubstituteTest {
  protected:
    void SetUp() override {
        SubstituteTest::SetUp();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;  // nothing of the test's own allocates during a call
        wc.lpszClassName = kPlain;
        RegisterClassExW(&wc);
    }

    HWND plain(DWORD style, const WCHAR* text = KV_TEXT("plain")) {
        HWND h = CreateWindowExW(0, kPlain, text, style, 10, 10, 100, 80, nullptr, nullptr, nullptr, nullptr);
        if (h) created_.push_back(h);
        return h;
    }
};

// What the test reads of the state a call may change, as one string.
std::string top_level_state() {
    std::string out;
    EnumWindows(
        [](HWND h, LPARAM lp) {
            *reinterpret_cast<std::string*>(lp) += std::to_string(reinterpret_cast<uintptr_t>(h)) + " ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    out += "active " + std::to_string(reinterpret_cast<uintptr_t>(GetActiveWindow()));
    out += " focus " + std::to_string(reinterpret_cast<uintptr_t>(GetFocus()));
    out += " foreground " + std::to_string(reinterpret_cast<uintptr_t>(GetForegroundWindow()));
    return out;
}

std::string text_of(HWND h) {
    WCHAR buf[128];
    GetWindowTextW(h, buf, 128);
    const std::u16string t = u16(buf);
    return std::string(t.begin(), t.end());
}

TEST_F(OutOfMemory, EveryAllocationThatFailsFailsTheCallAsWin32DoesAndChangesNothing) {
    HWND target = plain(WS_POPUP, KV_TEXT("before"));
    HMENU menu = CreateMenu();
    ASSERT_TRUE(target && menu);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = KV_TEXT("KvClassRegisteredWhileMemoryRunsOut");
    struct Case {
        const char* what;
        std::function<long long()> call;
        long long failure;
        std::function<std::string()> state;   // must read the same before and after a failed call
        std::function<void(long long)> undo;  // of the call that succeeds in the end
    };
    const Case cases[] = {
        {"RegisterClassExW", [&] { return static_cast<long long>(RegisterClassExW(&wc)); }, 0,
         [&] {
             WNDCLASSEXW out{};
             return std::string(GetClassInfoExW(nullptr, wc.lpszClassName, &out) ? "registered" : "absent");
         },
         [&](long long) { UnregisterClassW(wc.lpszClassName, nullptr); }},
        // Shown and activated: the window is linked, told, shown and activated
        // before the call returns; a failure anywhere leaves none of it.
        {"CreateWindowExW",
         [&] {
             return reinterpret_cast<long long>(CreateWindowExW(0, kPlain, kLongText, WS_POPUP | WS_VISIBLE,
                                                                10, 10, 100, 80, nullptr, nullptr, nullptr,
                                                                nullptr));
         },
         0, top_level_state, [&](long long h) { DestroyWindow(reinterpret_cast<HWND>(h)); }},
        // DefWindowProcW cannot keep the text: WM_SETTEXT answers FALSE.
        {"SetWindowTextW", [&] { return static_cast<long long>(SetWindowTextW(target, kLongText)); }, 0,
         [&] { return text_of(target); }, [](long long) {}},
        {"AppendMenuW", [&] { return static_cast<long long>(AppendMenuW(menu, MF_STRING, 5, kLongText)); }, 0,
         [&] { return std::to_string(GetMenuItemCount(menu)); }, [](long long) {}},
        {"SetTimer", [&] { return static_cast<long long>(SetTimer(target, 77, 100, nullptr)); }, 0,
         [&] { return std::string(KillTimer(target, 77) ? "a timer" : "no timer"); },
         [&](long long) { KillTimer(target, 77); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = c.state();
        long n = 0;
        for (;; ++n) {
            ASSERT_LT(n, 1000) << "the call never ran through";
            SetLastError(0);
            long long result;
            bool failed;
            {
                FailingAllocation failing(n);
                result = c.call();
                failed = failing.met();
            }
            if (!failed) {
                EXPECT_NE(c.failure, result);
                c.undo(result);
                break;
            }
            SCOPED_TRACE("allocation " + std::to_string(n));
            const DWORD error = GetLastError();
            EXPECT_EQ(c.failure, result);
            EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), error);
            EXPECT_EQ(before, c.state());
        }
        EXPECT_GT(n, 0) << "the call allocates nothing: the case shows nothing";
    }
    DestroyMenu(menu);
}

struct AppError {};

LRESULT CALLBACK throwing_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER + 1) throw std::bad_alloc();
    if (msg == WM_USER + 2) throw AppError{};
    return DefWindowProcW(h, msg, wp, lp);
}

TEST_F(OutOfMemory, TheApplicationsOwnExceptionsPassThroughUntouched) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = throwing_proc;
    wc.lpszClassName = KV_TEXT("KvThrowingWindow");
    RegisterClassExW(&wc);
    HWND h = CreateWindowExW(0, wc.lpszClassName, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_TRUE(h);
    created_.push_back(h);
    // The window procedure's std::bad_alloc is its own, not the substitute's
    // lack of memory: it reaches the caller as it was thrown.
    EXPECT_THROW(SendMessageW(h, WM_USER + 1, 0, 0), std::bad_alloc);
    // Through a posted message, the loop and a subclassing chain alike.
    ASSERT_TRUE(PostMessageW(h, WM_USER + 2, 0, 0));
    EXPECT_THROW(kvsub_pump(0), AppError);
    EXPECT_THROW(CallWindowProcW(throwing_proc, h, WM_USER + 2, 0, 0), AppError);
    EXPECT_THROW(EnumWindows([](HWND, LPARAM) -> BOOL { throw AppError{}; }, 0), AppError);
    // Nothing was left locked or half done, and a later lack of memory of the
    // substitute's own is still reported as one.
    EXPECT_TRUE(SetWindowTextW(h, KV_TEXT("still works")));
    {
        FailingAllocation failing(0);
        SetLastError(0);
        EXPECT_FALSE(SetWindowTextW(h, kLongText));
        EXPECT_TRUE(failing.met());
    }
    EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
    EXPECT_EQ("still works", text_of(h));
    DestroyWindow(h);
    UnregisterClassW(wc.lpszClassName, nullptr);
}

}  // namespace
}  // namespace kvtest

#endif  // _WIN32
