// Processes, threads, identities and the work of other real threads.
#include "recorder.hpp"

#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kvtest {
namespace {

// Posts messages from a second real thread and, outside Windows, checks the ids of real and
// simulated processes and who owns their windows. kvsub_push_identity makes the calling thread act
// as a simulated process and thread until the matching kvsub_pop_identity, and a window made in
// between belongs to them. Such a window is destroyed under its owner's process again before the
// test ends.
class Processes : public SubstituteTest {};

TEST_F(Processes, AnotherRealThreadCanPostToOurWindows) {
    HWND h = make(WS_POPUP);
    clear();
    // The join comes before the dispatching, so all 100 messages wait already and the result does
    // not depend on timing.
    std::thread([h] {
        for (int i = 0; i < 100; ++i) PostMessageW(h, WM_USER, static_cast<WPARAM>(i), 0);
    }).join();
    // Other messages may be waiting too, so this is a lower bound; the log of h gives the exact
    // number.
    EXPECT_GE(dispatch_waiting(), 100);
    std::vector<UINT> expected(100, WM_USER);
    EXPECT_EQ(expected, msgs(h));
    EXPECT_EQ(99u, message_log().back().wp);
}

#ifndef _WIN32
// Where the ids come from, and the simulated processes: the substitute's own.

TEST_F(Processes, RealIdsComeFromTheSystem) {
    EXPECT_EQ(static_cast<DWORD>(getpid()), GetCurrentProcessId());
    DWORD here = GetCurrentThreadId();
    DWORD there = 0;
    std::thread([&] { there = GetCurrentThreadId(); }).join();
    EXPECT_NE(0u, there);
    EXPECT_NE(here, there);
    EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(nullptr));
    EXPECT_NE(nullptr, GetModuleHandleW(nullptr));
}

TEST_F(Processes, SimulatedProcessesOwnTheWindowsCreatedAsThem) {
    DWORD pid = kvsub_create_process(KV_TEXT("C:\\Program Files\\Other\\other.exe"));
    ASSERT_GE(pid, 0x00800000u);
    EXPECT_EQ(0u, pid % 4);
    DWORD main_tid = kvsub_primary_thread(pid);
    DWORD extra_tid = kvsub_create_thread(pid);
    EXPECT_NE(main_tid, extra_tid);
    EXPECT_EQ(0u, kvsub_create_thread(12345));
    EXPECT_FALSE(kvsub_push_identity(getpid(), extra_tid));  // the thread is not the real process's

    ASSERT_TRUE(kvsub_push_identity(pid, extra_tid));
    EXPECT_EQ(pid, GetCurrentProcessId());
    EXPECT_EQ(extra_tid, GetCurrentThreadId());
    HWND h = make(WS_POPUP);
    EXPECT_TRUE(DestroyWindow(make(WS_POPUP)));
    // Thread 0 stands for the primary thread of the process. The pop below returns to extra_tid,
    // not to the real identity.
    ASSERT_TRUE(kvsub_push_identity(pid, 0));  // identities nest
    EXPECT_EQ(main_tid, GetCurrentThreadId());
    EXPECT_TRUE(kvsub_pop_identity());
    EXPECT_EQ(extra_tid, GetCurrentThreadId());
    EXPECT_TRUE(kvsub_pop_identity());
    // Two pushes were undone by two pops, so nothing is left to pop.
    EXPECT_FALSE(kvsub_pop_identity());
    EXPECT_EQ(static_cast<DWORD>(getpid()), GetCurrentProcessId());

    DWORD owner_pid = 0;
    EXPECT_EQ(extra_tid, GetWindowThreadProcessId(h, &owner_pid));
    EXPECT_EQ(pid, owner_pid);
    WCHAR path[64];
    EXPECT_EQ(32u, kvsub_process_path(pid, path, 64));
    EXPECT_EQ(std::u16string(u"C:\\Program Files\\Other\\other.exe"), u16(path));

    HANDLE own = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId());
    HANDLE other = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    ASSERT_NE(nullptr, own);
    ASSERT_NE(nullptr, other);
    EXPECT_NE(own, other);
    EXPECT_TRUE(CloseHandle(own));
    EXPECT_FALSE(CloseHandle(own));
    EXPECT_TRUE(CloseHandle(other));

    // Only the thread that made a window can destroy it, so TearDown, acting as the real thread,
    // could not.
    ASSERT_TRUE(kvsub_push_identity(pid, extra_tid));
    DestroyWindow(h);
    kvsub_pop_identity();
}

TEST_F(Processes, TheCaptionOfAnotherProcessIsReadWithoutAMessage) {
    DWORD pid = kvsub_create_process(KV_TEXT("C:\\x.exe"));
    ASSERT_TRUE(kvsub_push_identity(pid, 0));
    HWND h = make(WS_POPUP, nullptr, RECT{0, 0, 1, 1}, 0, 0, KV_TEXT("Other app"));
    kvsub_pop_identity();
    clear();
    WCHAR buf[32];
    EXPECT_EQ(9, GetWindowTextW(h, buf, 32));
    EXPECT_EQ(9, GetWindowTextLengthW(h));
    // The log was cleared after creation, so an empty one shows that neither call sent WM_GETTEXT
    // or WM_GETTEXTLENGTH.
    EXPECT_TRUE(msgs(h).empty());
    ASSERT_TRUE(kvsub_push_identity(pid, 0));
    DestroyWindow(h);
    kvsub_pop_identity();
}
#endif

}  // namespace
}  // namespace kvtest
