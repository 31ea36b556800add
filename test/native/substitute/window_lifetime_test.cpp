// Creation and destruction of windows: message order, failures, classes.
#include "recorder.hpp"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kvtest {
namespace {

using Trace = std::vector<std::pair<HWND, UINT>>;

// Follows windows from creation to destruction and compares the messages they receive, their order
// and the errors left behind with what Win32 does. Each test makes windows of the recording class,
// clears the log so that setup messages drop out, performs one action and compares the log through
// msgs for one window or trace across several. A handler installed by a test can look into a
// message or answer it in place of the default. Where Wine behaves differently, the expectation is
// switched at run time by running_on_wine.
class Lifetime : public SubstituteTest {};

TEST_F(Lifetime, TopLevelCreationOrderAndCreateStruct) {
    CREATESTRUCTW seen{};
    std::u16string seen_name;
    bool visible_during_create = true;
    // The handler only observes: returning false leaves the message to normal processing, so
    // creation goes on undisturbed.
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
        if (msg == WM_CREATE) {
            // The structure belongs to the running call, so it is copied whole; its string
            // pointers are not followed by that copy.
            seen = *reinterpret_cast<CREATESTRUCTW*>(lp);
            seen_name = u16(seen.lpszName);  // the name is only valid during the call
            visible_during_create = IsWindowVisible(h) != FALSE;
        }
        return false;
    };
    HWND top = make(WS_OVERLAPPEDWINDOW, nullptr, RECT{100, 50, 500, 350});
    ASSERT_TRUE(top);
    // An overlapped window hears its size and position only when it is first shown.
    EXPECT_EQ((std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}), msgs(top));
    EXPECT_EQ(100, seen.x);
    EXPECT_EQ(50, seen.y);
    // make takes a rectangle of edges while CREATESTRUCT holds a size: 500 - 100 = 400 wide and
    // 350 - 50 = 300 high.
    EXPECT_EQ(400, seen.cx);
    EXPECT_EQ(300, seen.cy);
    EXPECT_EQ(std::u16string(u"rec"), seen_name);
    EXPECT_FALSE(visible_during_create);
    // The CREATESTRUCT has the caller's style; the window clips its siblings, and
    // its frame gives it WS_EX_WINDOWEDGE.
    EXPECT_EQ(static_cast<DWORD>(WS_OVERLAPPEDWINDOW), static_cast<DWORD>(seen.style));
    // No extended style was asked for, yet WS_EX_WINDOWEDGE is already there when WM_CREATE
    // arrives.
    EXPECT_EQ(static_cast<DWORD>(WS_EX_WINDOWEDGE), seen.dwExStyle);
    EXPECT_EQ(static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS), GetWindowLongW(top, GWL_STYLE));
    EXPECT_EQ(static_cast<LONG>(WS_EX_WINDOWEDGE), GetWindowLongW(top, GWL_EXSTYLE));

    clear();
    ShowWindow(top, SW_SHOWNA);
    EXPECT_EQ((std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              msgs(top));
    // WM_SIZE carries the client size left by the frame, WM_MOVE the client origin.
    const RECT f = frame_of(WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(static_cast<WPARAM>(SIZE_RESTORED), got(top, WM_SIZE).wp);
    // The low word is the width and the high word the height, each reduced by both sides of the
    // frame.
    EXPECT_EQ(MAKELPARAM(400 - f.left - f.right, 300 - f.top - f.bottom), got(top, WM_SIZE).lp);
    EXPECT_EQ(MAKELPARAM(100 + f.left, 50 + f.top), got(top, WM_MOVE).lp);
    clear();
    ShowWindow(top, SW_HIDE);
    ShowWindow(top, SW_SHOWNA);
    // The delayed WM_SIZE belongs to the first showing alone. Hiding and showing again at the same
    // size does not repeat it.
    EXPECT_EQ(nullptr, find(top, WM_SIZE));

    // A popup hears them at once.
    HWND popup = make(WS_POPUP | WS_BORDER, nullptr, RECT{10, 20, 210, 170});
    // WM_GETMINMAXINFO is missing because this popup has neither a caption nor a sizing frame.
    EXPECT_EQ((std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}), msgs(popup));
    // The rectangle is 200 by 150, and WS_BORDER takes one pixel on each side, which leaves 198 by
    // 148.
    EXPECT_EQ(MAKELPARAM(198, 148), got(popup, WM_SIZE).lp);
    EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS), GetWindowLongW(popup, GWL_STYLE));
    // A thin border, unlike a caption or sizing frame, does not bring WS_EX_WINDOWEDGE.
    EXPECT_EQ(0, GetWindowLongW(popup, GWL_EXSTYLE));
}

TEST_F(Lifetime, ChildCreationNotifiesTheParentChainUnlessAskedNotTo) {
    HWND top = make(WS_POPUP | WS_VISIBLE);
    HWND mid = make(WS_CHILD | WS_VISIBLE, top, RECT{0, 0, 50, 50}, 0, 7);
    // Creating mid notified top as well, so the log has to be emptied before the creation under
    // test.
    clear();
    HWND leaf = make(WS_CHILD | WS_VISIBLE, mid, RECT{1, 2, 11, 12}, 0, 42);
    ASSERT_TRUE(leaf);
    // Every ancestor hears of the new child (Wine tells the parent only), before
    // the child is shown.
    Trace expected{{leaf, WM_NCCREATE}, {leaf, WM_NCCALCSIZE}, {leaf, WM_CREATE},
                   {leaf, WM_SIZE},     {leaf, WM_MOVE},       {mid, WM_PARENTNOTIFY}};
    // notified grows together with expected, so the parameter checks below cover exactly the
    // ancestors that should have heard.
    std::vector<HWND> notified{mid};
    if (!running_on_wine()) {
        expected.push_back({top, WM_PARENTNOTIFY});
        notified.push_back(top);
    }
    // These come last because the child is shown only after its ancestors know of it; a child
    // without WS_VISIBLE would not get them.
    for (UINT m : {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}) expected.push_back({leaf, m});
    EXPECT_EQ(expected, trace());
    for (HWND ancestor : notified) {
        const Logged& n = got(ancestor, WM_PARENTNOTIFY);
        // The low word names the event and the high word carries the child's identifier, here the
        // 42 given to make.
        EXPECT_EQ(MAKEWPARAM(WM_CREATE, 42), n.wp);
        EXPECT_EQ(reinterpret_cast<LPARAM>(leaf), n.lp);
    }
    EXPECT_EQ(42, GetWindowLongPtrW(leaf, GWLP_ID));

    clear();
    HWND quiet = make(WS_CHILD, mid, RECT{0, 0, 5, 5}, WS_EX_NOPARENTNOTIFY);
    ASSERT_TRUE(quiet);
    // The empty trace covers both mid and top: the style on the child silences the whole chain,
    // not just the parent.
    EXPECT_EQ(Trace{}, trace({WM_PARENTNOTIFY}));

    // A parent with WS_EX_NOPARENTNOTIFY does not pass its child's news further up.
    HWND closed = make(WS_CHILD, top, RECT{0, 0, 5, 5}, WS_EX_NOPARENTNOTIFY);
    clear();
    HWND inner = make(WS_CHILD, closed, RECT{0, 0, 2, 2});
    // closed still hears of inner, since the style on a window governs what goes up from it, not
    // what reaches it. top hears nothing.
    EXPECT_EQ((Trace{{closed, WM_PARENTNOTIFY}}), trace({WM_PARENTNOTIFY}));
    EXPECT_TRUE(inner);
}

TEST_F(Lifetime, CreationFailsWhenNcCreateOrCreateRefuses) {
    struct Case {
        UINT refusing;
        LRESULT answer;
        std::vector<UINT> expected;
    };
    // The window refused by WM_CREATE is destroyed: WM_DESTROY, then WM_NCDESTROY
    // (Wine leaves WM_DESTROY out).
    std::vector<UINT> after_create{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY};
    // Index 3 is WM_DESTROY, after the two WM_NC messages and WM_CREATE. The position has to
    // follow if the list above changes.
    if (running_on_wine()) after_create.erase(after_create.begin() + 3);
    // Each message has its own way to refuse: WM_NCCREATE answers FALSE, WM_CREATE answers -1. A
    // window refused at WM_NCCREATE gets WM_NCDESTROY but no WM_DESTROY.
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, after_create},
    };
    HWND parent = make(WS_POPUP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusing);
        HWND seen = nullptr;
        handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
            // make returns null in both cases, so the handle must be caught here. It is stored
            // before the refusal check because WM_NCCREATE can itself be the refusing message.
            if (msg == WM_NCCREATE) seen = h;
            if (msg != c.refusing) return false;
            *r = c.answer;
            return true;
        };
        clear();
        // WS_VISIBLE is asked for, yet the expected lists hold no show messages: a refused window
        // never gets that far.
        EXPECT_EQ(nullptr, make(WS_CHILD | WS_VISIBLE, parent));
        EXPECT_EQ(c.expected, msgs(seen));
        EXPECT_FALSE(IsWindow(seen));
        // The failed child must leave no trace in the parent: it is not linked as a child, and no
        // WM_PARENTNOTIFY was sent, as that follows a successful WM_CREATE.
        EXPECT_EQ(nullptr, GetWindow(parent, GW_CHILD));
        EXPECT_EQ(nullptr, find(parent, WM_PARENTNOTIFY));
    }
}

TEST_F(Lifetime, DestroyOrderOwnedFirstThenPreOrderDestroyAndPostOrderNcDestroy) {
    HWND owner = make(WS_POPUP | WS_VISIBLE);
    HWND a = make(WS_CHILD | WS_VISIBLE, owner);
    HWND a1 = make(WS_CHILD, a);
    HWND b = make(WS_CHILD, owner);
    HWND owned = make(WS_POPUP, owner);
    // The menu and the timer are attached so that the test can see them go away with their window.
    HMENU menu = CreateMenu();
    ASSERT_TRUE(SetMenu(owner, menu));
    ASSERT_EQ(static_cast<UINT_PTR>(9), SetTimer(owner, 9, 100, nullptr));
    ASSERT_EQ(owner, GetWindow(owned, GW_OWNER));
    clear();
    ASSERT_TRUE(DestroyWindow(owner));
    // The owned popup is finished completely before its owner starts. WM_DESTROY then runs from
    // parent to child (owner, a, a1, b), and WM_NCDESTROY from child to parent (a1, a, b, owner),
    // so a parent is still there while its children end. WM_PARENTNOTIFY is let through the filter
    // to show that children destroyed along with their parent do not send it.
    EXPECT_EQ((Trace{{owned, WM_DESTROY},
                     {owned, WM_NCDESTROY},
                     {owner, WM_DESTROY},
                     {a, WM_DESTROY},
                     {a1, WM_DESTROY},
                     {b, WM_DESTROY},
                     {a1, WM_NCDESTROY},
                     {a, WM_NCDESTROY},
                     {b, WM_NCDESTROY},
                     {owner, WM_NCDESTROY}}),
              trace({WM_DESTROY, WM_NCDESTROY, WM_PARENTNOTIFY}));
    // The visible window is hidden before anything is destroyed.
    EXPECT_EQ(WM_WINDOWPOSCHANGING, message_log().front().msg);
    for (HWND h : {owner, a, a1, b, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsMenu(menu));
    // Destroying the window already removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(owner, 9));
    // Stale handles stay invalid: the next window gets a new value.
    HWND next = make(WS_POPUP);
    for (HWND h : {owner, a, a1, b, owned}) EXPECT_NE(h, next);
}

TEST_F(Lifetime, DestroyingAChildNotifiesTheParentFirst) {
    HWND top = make(WS_POPUP);
    HWND child = make(WS_CHILD, top, RECT{0, 0, 5, 5}, 0, 3);
    clear();
    ASSERT_TRUE(DestroyWindow(child));
    // The child was never shown, so no hiding messages come between the notification and
    // WM_DESTROY.
    EXPECT_EQ((Trace{{top, WM_PARENTNOTIFY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}}), trace());
    // The parent is told while the child still exists. The high word is the identifier 3 given at
    // creation.
    EXPECT_EQ(MAKEWPARAM(WM_DESTROY, 3), got(top, WM_PARENTNOTIFY).wp);
    EXPECT_EQ(nullptr, GetWindow(top, GW_CHILD));
}

// A second thread creates a window and keeps it while this one tries to destroy it. made and
// release, both guarded by m, set the order: create, try from outside, then destroy from the
// owning thread.
TEST_F(Lifetime, WindowsOfAnotherThreadCannotBeDestroyed) {
    std::mutex m;
    std::condition_variable cv;
    HWND foreign = nullptr;
    bool made = false, release = false;
    BOOL destroyed_by_owner = FALSE;
    std::thread owner([&] {
        HWND h =
            CreateWindowExW(0, kRecorder, nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        std::unique_lock<std::mutex> lk(m);
        // foreign is written under m together with made, so once the main thread sees made it also
        // sees the handle.
        foreign = h;
        made = true;
        cv.notify_all();
        // The thread must stay alive here, because Windows destroys a thread's windows when it
        // ends, and the attempt below would then meet a dead handle. The predicate covers early
        // and spurious wakeups.
        cv.wait(lk, [&] { return release; });
        destroyed_by_owner = DestroyWindow(h);
    });
    {
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [&] { return made; });
    }
    ASSERT_TRUE(foreign);
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(foreign));
    // ERROR_ACCESS_DENIED separates a living window of another thread from an invalid handle.
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_TRUE(IsWindow(foreign));
    {
        std::lock_guard<std::mutex> lk(m);
        release = true;
    }
    cv.notify_all();
    // destroyed_by_owner is final only once the thread has ended, so the join comes before the
    // check.
    owner.join();
    EXPECT_TRUE(destroyed_by_owner);
    EXPECT_FALSE(IsWindow(foreign));
}

TEST_F(Lifetime, WmCloseAndScCloseDestroyThroughTheDefaultProcedure) {
    HWND top = make(WS_OVERLAPPEDWINDOW);
    clear();
    // The system uses the low four bits of wParam in WM_SYSCOMMAND for itself, so the default
    // procedure must mask them off. With 0x2 added, a plain comparison with SC_CLOSE would miss.
    SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE | 0x2, 0);
    EXPECT_FALSE(IsWindow(top));
    // The window was never shown, so no hiding messages appear between WM_CLOSE and WM_DESTROY.
    EXPECT_EQ((std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}), msgs(top));
}

TEST_F(Lifetime, ClassesAreLookedUpWithoutRegardToCase) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = KV_TEXT("KvCaseTest");
    ATOM atom = RegisterClassExW(&wc);
    ASSERT_NE(0, atom);
    // Only the case of the name changes, so this second registration collides with the first and
    // returns 0.
    wc.lpszClassName = KV_TEXT("KVCASETEST");
    SetLastError(0);
    EXPECT_EQ(0, RegisterClassExW(&wc));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS), GetLastError());

    HWND h = CreateWindowExW(0, KV_TEXT("kvcasetest"), nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(h);
    // Six characters leave room for five and the terminating NUL, so KvCaseTest comes back as
    // KvCas and the count is 5.
    WCHAR name[6];
    EXPECT_EQ(5, GetClassNameW(h, name, 6));  // truncated to the buffer
    EXPECT_EQ(std::u16string(u"KvCas"), u16(name));
    // The window was created under a third spelling but belongs to the class registered first, as
    // the equal atom shows.
    EXPECT_EQ(atom, GetClassLongPtrW(h, GCW_ATOM));
    // A class cannot be unregistered while a window of it exists; once h is destroyed below, the
    // same call succeeds.
    EXPECT_FALSE(UnregisterClassW(KV_TEXT("KvCaseTest"), nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS), GetLastError());
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassW(KV_TEXT("KvCaseTest"), nullptr));
}

TEST_F(Lifetime, SystemClassesAreBuiltInWithTheirOwnProcedures) {
    HWND parent = make(WS_POPUP);
    // These names are not registered by the test; #32770 is the class of dialog boxes.
    for (const WCHAR* cls : {KV_TEXT("Static"), KV_TEXT("Button"), KV_TEXT("msctls_statusbar32"),
                             KV_TEXT("SysTabControl32"), KV_TEXT("#32770")}) {
        WNDCLASSEXW wc{};
        ASSERT_TRUE(GetClassInfoExW(nullptr, cls, &wc));
        EXPECT_NE(reinterpret_cast<WNDPROC>(DefWindowProcW), wc.lpfnWndProc);
        HWND h =
            CreateWindowExW(0, cls, KV_TEXT("x"), WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
        ASSERT_TRUE(h);
        // A new window starts with the procedure of its class, so the pointer reported by
        // GetClassInfoExW must be the one found in the window.
        EXPECT_EQ(reinterpret_cast<LONG_PTR>(wc.lpfnWndProc), GetWindowLongPtrW(h, GWLP_WNDPROC));
        EXPECT_FALSE(UnregisterClassW(cls, nullptr));
    }
}

TEST_F(Lifetime, MisuseAnswersWhatWin32AnswersWithTheLastError) {
    // dead was a real window once, so the cases below use a stale handle and not an invented
    // number.
    HWND dead = make(WS_POPUP);
    DestroyWindow(dead);
    HWND top = make(WS_POPUP);
    HWND child = make(WS_CHILD, top);
    RECT r;
    // The zeroed structure leaves length at 0, which the GetWindowPlacement case relies on.
    WINDOWPLACEMENT wp{};
    WCHAR buf[8];
    // Where Wine answers otherwise than Windows documents, `wine` holds Wine's
    // answer: the tests expect it only under Wine.
    struct Answer {
        long long result;
        DWORD error;
    };
    struct Case {
        const char* what;
        // Results are widened to long long so that BOOL values, counts and handles fit one table;
        // a null handle becomes 0.
        std::function<long long()> call;
        long long result;
        DWORD error;
        // Left empty, it means that Wine is held to the same answer as Windows.
        std::optional<Answer> wine = std::nullopt;
    };
    // The lambdas capture by reference, so the handles and buffers above must outlive this table.
    // Index 16 fails because the class has 16 extra bytes, so an 8-byte value can start at offset
    // 8 at the latest. GWLP_WNDPROC is refused by GetWindowLongW because a 64-bit pointer does not
    // fit its 32-bit result.
    const Case cases[] = {
        {"DestroyWindow(dead)", [&] { return DestroyWindow(dead); }, 0, ERROR_INVALID_WINDOW_HANDLE,
         Answer{0, ERROR_ACCESS_DENIED}},
        {"DestroyWindow(NULL)", [&] { return DestroyWindow(nullptr); }, 0, ERROR_INVALID_WINDOW_HANDLE,
         Answer{0, ERROR_ACCESS_DENIED}},
        {"DestroyWindow(desktop)", [&] { return DestroyWindow(GetDesktopWindow()); }, 0, ERROR_ACCESS_DENIED},
        {"GetWindowLongPtrW(dead)", [&] { return GetWindowLongPtrW(dead, GWL_STYLE); }, 0,
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetWindowLongPtrW(bad index)", [&] { return GetWindowLongPtrW(top, 16); }, 0, ERROR_INVALID_INDEX},
        {"GetWindowLongPtrW(-2)", [&] { return GetWindowLongPtrW(top, -2); }, 0, ERROR_INVALID_INDEX},
        {"GetWindowLongW(GWLP_WNDPROC)", [&] { return GetWindowLongW(top, GWLP_WNDPROC); }, 0,
         ERROR_INVALID_INDEX},
        {"GetClassLongPtrW(bad index)", [&] { return static_cast<long long>(GetClassLongPtrW(top, -99)); }, 0,
         ERROR_INVALID_INDEX},
        {"SendMessageW(dead)", [&] { return SendMessageW(dead, WM_USER, 0, 0); }, 0,
         ERROR_INVALID_WINDOW_HANDLE},
        {"PostMessageW(dead)", [&] { return PostMessageW(dead, WM_USER, 0, 0); }, 0,
         ERROR_INVALID_WINDOW_HANDLE},
        {"PostMessageW(WM_SETTEXT)", [&] { return PostMessageW(top, WM_SETTEXT, 0, 0); }, 0,
         ERROR_MESSAGE_SYNC_ONLY},
        {"PostThreadMessageW(0)", [&] { return PostThreadMessageW(0, WM_USER, 0, 0); }, 0,
         ERROR_INVALID_THREAD_ID, Answer{1, 0}},
        {"SetWindowPos(dead)", [&] { return SetWindowPos(dead, nullptr, 0, 0, 1, 1, 0); }, 0,
         ERROR_INVALID_WINDOW_HANDLE},
        {"ShowWindow(dead)", [&] { return ShowWindow(dead, SW_SHOW); }, 0, ERROR_INVALID_WINDOW_HANDLE},
        {"GetWindowRect(dead)", [&] { return GetWindowRect(dead, &r); }, 0, ERROR_INVALID_WINDOW_HANDLE},
        {"GetParent(dead)", [&] { return reinterpret_cast<long long>(GetParent(dead)); }, 0,
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetWindowTextW(dead)", [&] { return GetWindowTextW(dead, buf, 8); }, 0, ERROR_INVALID_WINDOW_HANDLE,
         Answer{0, 0}},
        {"GetClassNameW(dead)", [&] { return GetClassNameW(dead, buf, 8); }, 0, ERROR_INVALID_WINDOW_HANDLE},
        {"GetWindowThreadProcessId(dead)", [&] { return GetWindowThreadProcessId(dead, nullptr); }, 0,
         ERROR_INVALID_WINDOW_HANDLE},
        {"SetMenu(child)", [&] { return SetMenu(child, CreateMenu()); }, 0, ERROR_CHILD_WINDOW_MENU,
         Answer{0, 0}},
        {"SetMenu(bad menu)", [&] { return SetMenu(top, reinterpret_cast<HMENU>(0x1234)); }, 0,
         ERROR_INVALID_MENU_HANDLE},
        {"GetMenuItemCount(bad)", [&] { return GetMenuItemCount(reinterpret_cast<HMENU>(0x1234)); }, -1,
         ERROR_INVALID_MENU_HANDLE, Answer{-1, 0}},
        {"DestroyMenu(bad)", [&] { return DestroyMenu(nullptr); }, 0, ERROR_INVALID_MENU_HANDLE,
         Answer{0, 0}},
        {"KillTimer(unknown)", [&] { return KillTimer(top, 12345); }, 0, ERROR_INVALID_PARAMETER},
        {"SetTimer(dead)", [&] { return static_cast<long long>(SetTimer(dead, 1, 10, nullptr)); }, 0,
         ERROR_INVALID_WINDOW_HANDLE, Answer{0, ERROR_INVALID_HANDLE}},
        {"GetWindowPlacement(length 0)", [&] { return GetWindowPlacement(top, &wp); }, 0,
         ERROR_INVALID_PARAMETER, Answer{1, 0}},
        {"CreateWindowExW(unknown class)",
         [&] {
             return reinterpret_cast<long long>(CreateWindowExW(0, KV_TEXT("NoSuchClass"), nullptr, 0, 0, 0,
                                                                1, 1, nullptr, nullptr, nullptr, nullptr));
         },
         0, ERROR_CANNOT_FIND_WND_CLASS, Answer{0, ERROR_CLASS_DOES_NOT_EXIST}},
        {"CreateWindowExW(child without parent)",
         [&] {
             // The parent is missing altogether here, which gives a different error from the stale
             // parent in the next case.
             return reinterpret_cast<long long>(CreateWindowExW(0, kRecorder, nullptr, WS_CHILD, 0, 0, 1, 1,
                                                                nullptr, nullptr, nullptr, nullptr));
         },
         0, ERROR_TLW_WITH_WSCHILD},
        {"CreateWindowExW(dead parent)",
         [&] {
             return reinterpret_cast<long long>(CreateWindowExW(0, kRecorder, nullptr, WS_CHILD, 0, 0, 1, 1,
                                                                dead, nullptr, nullptr, nullptr));
         },
         0, ERROR_INVALID_WINDOW_HANDLE},
        {"OpenProcess(unknown)",
         [&] { return reinterpret_cast<long long>(OpenProcess(PROCESS_VM_READ, FALSE, 3)); }, 0,
         ERROR_INVALID_PARAMETER},
        {"CloseHandle(bad)", [&] { return CloseHandle(reinterpret_cast<HANDLE>(0x7777)); }, 0,
         ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the error keeps one case from passing on what an earlier one left, and makes
        // the expected 0 in some Wine answers meaningful.
        SetLastError(0);
        const long long result = c.call();
        // The error is read directly after the call, before other work can overwrite it.
        const DWORD error = GetLastError();
        // A Wine answer replaces result and error together, even where only one of them differs.
        const Answer expected = running_on_wine() && c.wine ? *c.wine : Answer{c.result, c.error};
        EXPECT_EQ(expected.result, result);
        EXPECT_EQ(expected.error, error);
    }
#ifndef _WIN32
    // Win32 leaves a NULL output undefined; the substitute refuses it.
    SetLastError(0);
    EXPECT_FALSE(GetClientRect(top, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
#endif
    // Queries that Win32 lets through without a last error.
    for (HWND bad : {dead, static_cast<HWND>(nullptr)}) {
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(IsWindowEnabled(bad));
        EXPECT_FALSE(IsZoomed(bad));
        EXPECT_FALSE(IsIconic(bad));
        EXPECT_FALSE(IsChild(top, bad));
        // Called directly, the default procedure gets the bad handle itself and answers a length
        // of 0.
        EXPECT_EQ(0, DefWindowProcW(bad, WM_GETTEXTLENGTH, 0, 0));
    }
}

}  // namespace
}  // namespace kvtest
