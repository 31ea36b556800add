// Message boxes shown by a thread of their own, answered from this one while
// this thread's loop goes on.
#include "recorder.hpp"

#include <chrono>
#include <thread>

namespace kvtest {
namespace {

class MessageBoxes : public SubstituteTest {
  protected:
    struct Request {
        HWND owner;
        const WCHAR* text;
        const WCHAR* caption;
        UINT type;
        int answer = -1;
    };

    static DWORD WINAPI show(LPVOID p) {
        auto* r = static_cast<Request*>(p);
        r->answer = MessageBoxW(r->owner, r->text, r->caption, r->type);
        return 0;
    }

    // Starts a thread showing the box and answers the box once it is up;
    // this thread's loop keeps running meanwhile (a box with an owner may
    // send to it).
    HANDLE start(Request* r, DWORD* tid) {
        HANDLE h = CreateThread(nullptr, 0, show, r, 0, tid);
        EXPECT_NE(nullptr, h);
        return h;
    }

    static BOOL CALLBACK first_box(HWND w, LPARAM out) {
        WCHAR name[16];
        if (GetClassNameW(w, name, 16) > 0 && u16(name) == u"#32770" && IsWindowVisible(w)) {
            *reinterpret_cast<HWND*>(out) = w;
            return FALSE;
        }
        return TRUE;
    }

    static HWND wait_for_box(DWORD tid) {
        for (int i = 0; i < 1000; ++i) {
            HWND box = nullptr;
            EnumThreadWindows(tid, first_box, reinterpret_cast<LPARAM>(&box));
            if (box) return box;
            dispatch_waiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return nullptr;
    }

    static void wait_for(HANDLE thread) {
        while (WaitForSingleObject(thread, 5) == static_cast<DWORD>(WAIT_TIMEOUT)) dispatch_waiting();
        CloseHandle(thread);
    }

    // The text of the box: its Static child with text.
    static std::u16string text_of(HWND box) {
        WCHAR text[128] = {};
        HWND item = GetDlgItem(box, 0xFFFF);
        if (item) GetWindowTextW(item, text, 128);
        return u16(text);
    }
};

TEST_F(MessageBoxes, TheBoxWaitsForTheCommandOfOneOfItsButtons) {
    HWND owner = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Request r{owner, KV_TEXT("Save the model?"), KV_TEXT("Plug-in"), MB_YESNO | MB_ICONQUESTION};
    DWORD tid = 0;
    HANDLE thread = start(&r, &tid);
    HWND box = wait_for_box(tid);
    ASSERT_NE(nullptr, box);
    WCHAR caption[32];
    GetWindowTextW(box, caption, 32);
    EXPECT_EQ(std::u16string(u"Plug-in"), u16(caption));
    EXPECT_EQ(std::u16string(u"Save the model?"), text_of(box));
    EXPECT_EQ(owner, GetWindow(box, GW_OWNER));
    EXPECT_NE(nullptr, GetDlgItem(box, IDYES));
    EXPECT_NE(nullptr, GetDlgItem(box, IDNO));
    EXPECT_EQ(IDNO, GetDlgCtrlID(GetDlgItem(box, IDNO)));

    // Still open while this thread's loop runs and the owner hears messages.
    PostMessageW(owner, WM_USER + 7, 0, 0);
    dispatch_waiting();
    EXPECT_EQ(-1, r.answer);
    EXPECT_TRUE(IsWindow(box));

    SendMessageW(box, WM_COMMAND, IDNO, 0);
    wait_for(thread);
    EXPECT_EQ(IDNO, r.answer);
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(MessageBoxes, ClosingABoxAnswersItsCancelOrItsOnlyButton) {
    struct Case {
        UINT type;
        int answer;
    };
    for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNOCANCEL, IDCANCEL}}) {
        Request r{nullptr, KV_TEXT("Done."), nullptr, c.type};
        DWORD tid = 0;
        HANDLE thread = start(&r, &tid);
        HWND box = wait_for_box(tid);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(nullptr, GetWindow(box, GW_OWNER));
        SendMessageW(box, WM_CLOSE, 0, 0);
        wait_for(thread);
        EXPECT_EQ(c.answer, r.answer) << c.type;
    }
}

TEST_F(MessageBoxes, AnInvalidOwnerOrButtonSetShowsNothing) {
    HWND gone = make(WS_POPUP);
    DestroyWindow(gone);
    SetLastError(0);
    EXPECT_EQ(0, MessageBoxW(gone, KV_TEXT("x"), KV_TEXT("y"), MB_OK));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
}

}  // namespace
}  // namespace kvtest
