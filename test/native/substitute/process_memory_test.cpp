// The module names and the memory of a process: what the executable queries
// and the user message delivery rely on.
#include "recorder.hpp"

#include <cstring>

namespace kvtest {
namespace {

// Exercises the module name queries and ReadProcessMemory through handles opened with chosen
// rights, first on the running process and then, outside Windows, on simulated ones. A test gets
// its handles from open and, where it needs a border between two protections, its memory from
// two_pages. Both record what they obtain, so TearDown releases it however the test ends. Tests
// that check GetLastError set it to 0 first, so an earlier failure cannot supply the expected
// code.
class ProcessMemory : public SubstituteTest {
  protected:
    void TearDown() override {
        // MEM_RELEASE takes the address VirtualAlloc returned together with size 0; another size
        // makes the call fail and the pages stay allocated.
        for (void* p : pages_) VirtualFree(p, 0, MEM_RELEASE);
        for (HANDLE h : handles_) CloseHandle(h);
        SubstituteTest::TearDown();
    }

    HANDLE open(DWORD access, DWORD pid = GetCurrentProcessId()) {
        HANDLE h = OpenProcess(access, FALSE, pid);
        // OpenProcess reports failure as null, not INVALID_HANDLE_VALUE. Nothing is recorded then,
        // and the last error is left for the test to check.
        if (h) handles_.push_back(h);
        return h;
    }

    // Two pages: the first readable and writable, the second as `second`.
    char* two_pages(DWORD second) {
        auto* p = static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!p) return nullptr;
        // Recorded before the protection changes, so the pages are freed even when VirtualProtect
        // fails and the test gets null.
        pages_.push_back(p);
        DWORD old = 0;
        if (!VirtualProtect(p + kPage, kPage, second, &old)) return nullptr;
        EXPECT_EQ(static_cast<DWORD>(PAGE_READWRITE), old);
        return p;
    }

    // Protection covers whole pages, so p + kPage has to be a page border; otherwise changing the
    // second page would change the end of the first as well.
    static constexpr size_t kPage = 4096;
    std::vector<void*> pages_;
    std::vector<HANDLE> handles_;
};

TEST_F(ProcessMemory, TheExecutablesPathAndNameOfThisProcess) {
    HANDLE self = open(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
    ASSERT_NE(nullptr, self);
    WCHAR path[4096], name[256];
    const DWORD n = K32GetModuleFileNameExW(self, nullptr, path, 4096);
    const DWORD m = K32GetModuleBaseNameW(self, nullptr, name, 256);
    ASSERT_GT(n, 0u);
    ASSERT_GT(m, 0u);
    // Both calls count characters without the closing 0, which is also what the string's size
    // gives.
    EXPECT_EQ(static_cast<DWORD>(u16(path).size()), n);
    EXPECT_EQ(static_cast<DWORD>(u16(name).size()), m);
    // The name is what follows the path's last separator.
    const std::u16string full = u16(path);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // would be compared.
    EXPECT_EQ(full.substr(full.find_last_of(u"\\/") + 1), u16(name));

    // The pseudo handle of the process has every right.
    WCHAR again[4096];
    // The pseudo handle needs no CloseHandle, so it does not go through open.
    EXPECT_EQ(n, K32GetModuleFileNameExW(GetCurrentProcess(), nullptr, again, 4096));
    EXPECT_EQ(full, u16(again));
}

TEST_F(ProcessMemory, NamesNeedTheRightsToQueryAndRead) {
    WCHAR name[256] = {'x', 0};
    HANDLE query_only = open(PROCESS_QUERY_INFORMATION);
    ASSERT_NE(nullptr, query_only);
    SetLastError(0);
    EXPECT_EQ(0u, K32GetModuleBaseNameW(query_only, nullptr, name, 256));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());

    SetLastError(0);
    // No handle is expected to be open under this value, so the error is about the handle itself
    // and not about a missing right.
    EXPECT_EQ(0u, K32GetModuleBaseNameW(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FF0)), nullptr, name, 256));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(ProcessMemory, AShortBufferGetsTheNameCutAndTerminated) {
    HANDLE self = open(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
    // cut starts without a 0, so the comparison at the end holds only if the call wrote the
    // terminator itself.
    WCHAR name[256], cut[4] = {'x', 'x', 'x', 'x'};
    const DWORD m = K32GetModuleBaseNameW(self, nullptr, name, 256);
    // A name of three characters or fewer would fit into cut, and nothing would be shortened.
    ASSERT_GT(m, 3u);
    // Four places hold three characters and the 0: "Tool.exe" would come back as "Too" with the
    // answer 3.
    const DWORD k = K32GetModuleBaseNameW(self, nullptr, cut, 4);
    EXPECT_EQ(3u, k);
    EXPECT_EQ(u16(name).substr(0, 3), u16(cut));
}

TEST_F(ProcessMemory, ReadingOwnMemoryCopiesExactlyTheBytes) {
    HANDLE self = open(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
    const char source[] = "user message record";
    char target[sizeof source] = {};
    SIZE_T read = 0;
    ASSERT_TRUE(ReadProcessMemory(self, source, target, sizeof source, &read));
    EXPECT_EQ(sizeof source, read);
    EXPECT_STREQ(source, target);
    EXPECT_TRUE(ReadProcessMemory(self, source, target, 4, nullptr));  // the count may be left out
}

TEST_F(ProcessMemory, ARangeReachingAnUnreadablePageIsAPartialCopy) {
    HANDLE self = open(PROCESS_VM_READ);
    char* p = two_pages(PAGE_NOACCESS);
    ASSERT_NE(nullptr, p);
    // These are the last 8 bytes of the readable page, so a read of 16 from here takes 8 from each
    // page.
    std::memset(p + kPage - 8, 'a', 8);
    char target[16] = {};
    // The preset exceeds 8, so a count the call leaves untouched fails the check of the upper
    // bound.
    SIZE_T read = 12345;
    SetLastError(0);
    EXPECT_FALSE(ReadProcessMemory(self, p + kPage - 8, target, 16, &read));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PARTIAL_COPY), GetLastError());
    if (!running_on_wine()) {
        EXPECT_EQ(8u, read);  // Wine reports nothing read
    }
    EXPECT_LE(read, 8u);

    // The readable part alone reads; so does the page once it may be read.
    EXPECT_TRUE(ReadProcessMemory(self, p + kPage - 8, target, 8, &read));
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(p + kPage, kPage, PAGE_READONLY, &old));
    EXPECT_EQ(static_cast<DWORD>(PAGE_NOACCESS), old);
    EXPECT_TRUE(ReadProcessMemory(self, p + kPage - 8, target, 16, &read));
}

TEST_F(ProcessMemory, ABadAddressNeverCrashes) {
    HANDLE self = open(PROCESS_VM_READ);
    char target[8];
    SIZE_T read = 1;
    SetLastError(0);
    // The lowest addresses are not mapped. The error is again ERROR_PARTIAL_COPY although no byte
    // was copied; the count, preset to 1, has to become 0.
    EXPECT_FALSE(ReadProcessMemory(self, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(0x10)), target, 8, &read));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PARTIAL_COPY), GetLastError());
    EXPECT_EQ(0u, read);
}

TEST_F(ProcessMemory, ADestinationThatCannotBeWrittenIsNoAccess) {
    HANDLE self = open(PROCESS_VM_READ);
    char* p = two_pages(PAGE_READONLY);
    ASSERT_NE(nullptr, p);
    const char source[16] = "0123456789abcde";
    SetLastError(0);
    // The source is readable, so only the destination can fail. That gives ERROR_NOACCESS, where
    // an unreadable source gives ERROR_PARTIAL_COPY.
    EXPECT_FALSE(ReadProcessMemory(self, source, p + kPage, 16, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NOACCESS), GetLastError());
}

TEST_F(ProcessMemory, ReadingNeedsTheRightToRead) {
    HANDLE query_only = open(PROCESS_QUERY_INFORMATION);
    char source[4] = "abc", target[4];
    SetLastError(0);
    EXPECT_FALSE(ReadProcessMemory(query_only, source, target, 4, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

#ifndef _WIN32
// Simulated processes: their own executables, this process's memory.

TEST_F(ProcessMemory, ASimulatedHostHasItsExecutableAndReadableMemory) {
    const DWORD pid = kvsub_create_process(KV_TEXT("C:\\Program Files\\SketchUp\\SketchUp 2021\\SketchUp.exe"));
    HANDLE other = open(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, pid);
    ASSERT_NE(nullptr, other);
    WCHAR path[4096], name[20];
    // Each doubled backslash of the literal is one character, and the closing 0 is not counted.
    EXPECT_EQ(52u, K32GetModuleFileNameExW(other, nullptr, path, 4096));
    EXPECT_EQ(std::u16string(u"C:\\Program Files\\SketchUp\\SketchUp 2021\\SketchUp.exe"), u16(path));
    EXPECT_EQ(12u, K32GetModuleBaseNameW(other, nullptr, name, 20));
    EXPECT_EQ(std::u16string(u"SketchUp.exe"), u16(name));

    const int value = 1463;
    int copy = 0;
    EXPECT_TRUE(ReadProcessMemory(other, &value, &copy, sizeof copy, nullptr));
    EXPECT_EQ(1463, copy);

    // Forward slashes separate names too.
    const DWORD slashed = kvsub_create_process(KV_TEXT("C:/Apps/Tool.exe"));
    // The limited query right is enough for the name when it comes with the right to read.
    HANDLE h = open(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, slashed);
    EXPECT_EQ(8u, K32GetModuleBaseNameW(h, nullptr, name, 20));
    EXPECT_EQ(std::u16string(u"Tool.exe"), u16(name));
}

TEST_F(ProcessMemory, AProcessCanRefuseToBeOpened) {
    const DWORD pid = kvsub_create_process(KV_TEXT("C:\\Guarded\\guarded.exe"));
    ASSERT_TRUE(kvsub_deny_process_access(pid, PROCESS_VM_READ));
    SetLastError(0);
    // One denied right fails the whole request; the handle is not granted with fewer rights.
    // Asking for the query right alone still works below.
    EXPECT_EQ(nullptr, open(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, pid));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_NE(nullptr, open(PROCESS_QUERY_INFORMATION, pid));
    // The new mask replaces the old one, so 0 lifts the refusal.
    ASSERT_TRUE(kvsub_deny_process_access(pid, 0));
    EXPECT_NE(nullptr, open(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, pid));
    EXPECT_FALSE(kvsub_deny_process_access(12345, 0));

    // The desktop's own process is named but never read.
    DWORD system = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &system);
    EXPECT_EQ(nullptr, open(PROCESS_VM_READ, system));
}
#endif

}  // namespace
}  // namespace kvtest
