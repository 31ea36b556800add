// Window data: subclassing, styles, text, extra bytes, owner and class fields.
#include "recorder.hpp"

namespace kvtest {
namespace {

class WindowData : public SubstituteTest {};

WNDPROC g_saved = nullptr;
std::vector<UINT> g_sub_seen;

LRESULT CALLBACK subclass_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    g_sub_seen.push_back(msg);
    if (msg == WM_USER + 1) return 77;  // swallowed: the original procedure never sees it
    return CallWindowProcW(g_saved, h, msg, wp, lp) + (msg == WM_USER + 2 ? 1 : 0);
}

TEST_F(WindowData, SubclassingThroughGwlpWndprocChainsWithCallWindowProc) {
    HWND h = make(WS_POPUP);
    handler() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_USER + 2) return false;
        *r = 10;
        return true;
    };
    g_sub_seen.clear();
    g_saved = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(record_proc), g_saved);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(subclass_proc), GetWindowLongPtrW(h, GWLP_WNDPROC));
    clear();
    EXPECT_EQ(77, SendMessageW(h, WM_USER + 1, 0, 0));
    EXPECT_EQ(11, SendMessageW(h, WM_USER + 2, 0, 0));
    EXPECT_EQ((std::vector<UINT>{WM_USER + 1, WM_USER + 2}), g_sub_seen);
    EXPECT_EQ((std::vector<UINT>{WM_USER + 2}), msgs(h));
    // The class keeps its procedure; putting the saved one back ends the subclass.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(record_proc), GetClassLongPtrW(h, GCLP_WNDPROC));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(subclass_proc),
              SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_saved)));
    g_sub_seen.clear();
    SendMessageW(h, WM_USER + 1, 0, 0);
    EXPECT_TRUE(g_sub_seen.empty());
}

TEST_F(WindowData, StyleChangeSendsChangingThenChangedAndKeepsTheEditedStyle) {
    HWND h = make(WS_POPUP | WS_BORDER);
    STYLESTRUCT changing{}, changed{};
    handler() = [&](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
        auto* ss = reinterpret_cast<STYLESTRUCT*>(lp);
        if (msg == WM_STYLECHANGING) changing = *ss;
        if (msg == WM_STYLECHANGING && wp == static_cast<WPARAM>(static_cast<LONG_PTR>(GWL_STYLE)))
            ss->styleNew &= ~static_cast<DWORD>(WS_DISABLED);  // refuse to be disabled this way
        if (msg == WM_STYLECHANGED) changed = *ss;
        return false;
    };
    clear();
    const DWORD old_style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS), old_style);
    EXPECT_EQ(static_cast<LONG>(old_style),
              SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_DISABLED)));
    EXPECT_EQ((std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}), msgs(h));
    EXPECT_EQ(old_style, changing.styleOld);
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_DISABLED), changing.styleNew);
    EXPECT_EQ(old_style, changed.styleOld);
    // A top-level window keeps WS_CLIPSIBLINGS whatever the new style says.
    const DWORD kept = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS;
    EXPECT_EQ(kept, changed.styleNew);
    EXPECT_EQ(static_cast<LONG>(kept), GetWindowLongW(h, GWL_STYLE));
    // A dialog frame (part of the caption) brings WS_EX_WINDOWEDGE with it.
    EXPECT_EQ(static_cast<LONG>(WS_EX_WINDOWEDGE), GetWindowLongW(h, GWL_EXSTYLE));

    // Flipping WS_VISIBLE directly shows nothing: no show or position messages.
    clear();
    SetWindowLongPtrW(h, GWL_STYLE, GetWindowLongPtrW(h, GWL_STYLE) | WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ((std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}), msgs(h));

    // The frame only follows with SWP_FRAMECHANGED.
    RECT before = client_rect(h);
    EXPECT_EQ((RECT{0, 0, 200 - 2, 150 - 2}), before);
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const RECT f = frame_of(WS_POPUP | WS_CAPTION);
    EXPECT_EQ((RECT{0, 0, 200 - f.left - f.right, 150 - f.top - f.bottom}), client_rect(h));

    // WS_EX_WINDOWEDGE follows the frame, whatever the extended style asks for.
    clear();
    SetWindowLongPtrW(h, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    const Logged& ex = got(h, WM_STYLECHANGING);
    EXPECT_EQ(static_cast<WPARAM>(static_cast<LONG_PTR>(GWL_EXSTYLE)), ex.wp);
    EXPECT_EQ(static_cast<DWORD>(WS_EX_CLIENTEDGE), changing.styleNew);
    EXPECT_EQ(static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE), changed.styleNew);
    EXPECT_EQ(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, GetWindowLongPtrW(h, GWL_EXSTYLE));
    SetWindowLongPtrW(h, GWL_STYLE, WS_POPUP);
    EXPECT_EQ(WS_EX_CLIENTEDGE, GetWindowLongPtrW(h, GWL_EXSTYLE));

    // Only ShowWindow takes a window out of WS_MINIMIZE.
    ShowWindow(h, SW_SHOWMINNOACTIVE);
    SetWindowLongPtrW(h, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    EXPECT_TRUE(IsIconic(h));
    ShowWindow(h, SW_SHOWNOACTIVATE);
    EXPECT_FALSE(IsIconic(h));
}

TEST_F(WindowData, TextGoesThroughWmSetTextAndWmGetText) {
    HWND h = make(WS_POPUP, nullptr, RECT{0, 0, 10, 10}, 0, 0, KV_TEXT("initial"));
    WCHAR buf[64];
    EXPECT_EQ(7, GetWindowTextW(h, buf, 64));
    EXPECT_EQ(std::u16string(u"initial"), u16(buf));
    clear();
    ASSERT_TRUE(SetWindowTextW(h, KV_TEXT("Untitled - Model")));
    const Logged* set = find(h, WM_SETTEXT);
    ASSERT_TRUE(set);
    EXPECT_EQ(std::u16string(u"Untitled - Model"), u16(reinterpret_cast<const WCHAR*>(set->lp)));
    EXPECT_EQ(16, GetWindowTextLengthW(h));
    EXPECT_EQ(5, GetWindowTextW(h, buf, 6));  // truncated, NUL included in the count given
    EXPECT_EQ(std::u16string(u"Untit"), u16(buf));
    EXPECT_EQ((std::vector<UINT>{WM_SETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT}), msgs(h));
    // A handler can answer with its own text.
    handler() = [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
        if (msg != WM_GETTEXT) return false;
        auto* out = reinterpret_cast<WCHAR*>(lp);
        out[0] = 'Q';
        out[1] = 0;
        *r = 1;
        return true;
    };
    EXPECT_EQ(1, GetWindowTextW(h, buf, 64));
    EXPECT_EQ(std::u16string(u"Q"), u16(buf));
    EXPECT_EQ(16, InternalGetWindowText(h, buf, 64));
    // A NULL text clears it.
    handler() = nullptr;
    SetWindowTextW(h, nullptr);
    EXPECT_EQ(0, GetWindowTextLengthW(h));
}

TEST_F(WindowData, ExtraBytesUserDataIdAndInstance) {
    HWND top = make(WS_POPUP);
    HWND child = make(WS_CHILD, top, RECT{0, 0, 5, 5}, 0, 1001);
    EXPECT_EQ(0, GetWindowLongPtrW(child, 8));  // unwritten extra memory reads as 0
    EXPECT_EQ(0, SetWindowLongPtrW(child, 8, 0x1122334455667788LL));
    EXPECT_EQ(0x1122334455667788LL, GetWindowLongPtrW(child, 8));
    EXPECT_EQ(0x55667788, GetWindowLongW(child, 8));
    SetLastError(0);
    EXPECT_EQ(0, GetWindowLongPtrW(child, 9));  // 9 + 8 bytes is past the 16 extra bytes
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_INDEX), GetLastError());
    EXPECT_EQ(0, SetWindowLongPtrW(child, GWLP_USERDATA, 5));
    EXPECT_EQ(5, SetWindowLongPtrW(child, GWLP_USERDATA, 6));
    EXPECT_EQ(1001, SetWindowLongPtrW(child, GWLP_ID, 1002));
    EXPECT_EQ(1002, GetWindowLongPtrW(child, GWLP_ID));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetModuleHandleW(nullptr)),
              GetWindowLongPtrW(child, GWLP_HINSTANCE));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(top), GetWindowLongPtrW(child, GWLP_HWNDPARENT));
}

TEST_F(WindowData, ParentAndOwnerFollowWin32Rules) {
    HWND main = make(WS_OVERLAPPEDWINDOW);
    HWND child = make(WS_CHILD, main);
    HWND grandchild = make(WS_CHILD, child);
    HWND popup = make(WS_POPUP, grandchild);  // a child as owner: its top-level ancestor owns
    HWND overlapped = make(WS_OVERLAPPED, main);
    struct Case {
        HWND h;
        HWND parent, owner, ga_parent, ga_root, ga_rootowner;
    };
    const HWND desk = GetDesktopWindow();
    const Case cases[] = {
        {child, main, nullptr, main, main, main},   {grandchild, child, nullptr, child, main, main},
        {popup, main, main, desk, popup, main},     {overlapped, nullptr, main, desk, overlapped, overlapped},
        {main, nullptr, nullptr, desk, main, main},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.parent, GetParent(c.h));
        EXPECT_EQ(c.owner, GetWindow(c.h, GW_OWNER));
        EXPECT_EQ(c.ga_parent, GetAncestor(c.h, GA_PARENT));
        EXPECT_EQ(c.ga_root, GetAncestor(c.h, GA_ROOT));
        EXPECT_EQ(c.ga_rootowner, GetAncestor(c.h, GA_ROOTOWNER));
    }
    EXPECT_EQ(nullptr, GetAncestor(desk, GA_PARENT));
    EXPECT_TRUE(IsChild(main, grandchild));
    EXPECT_FALSE(IsChild(main, popup));
    // GWLP_HWNDPARENT moves the owner of a top-level window.
    HWND other = make(WS_POPUP);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(main),
              SetWindowLongPtrW(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(other)));
    EXPECT_EQ(other, GetWindow(popup, GW_OWNER));
    // SetParent answers the old parent and keeps the position relative to the new parent.
    HWND moved = make(WS_CHILD, child, RECT{3, 4, 13, 14});
    EXPECT_EQ(child, SetParent(moved, main));
    EXPECT_EQ(main, GetParent(moved));
    EXPECT_EQ(moved, GetWindow(main, GW_CHILD));  // placed at the top
    EXPECT_EQ(nullptr, SetParent(main, moved));   // not below its own descendant
}

TEST_F(WindowData, ClassFieldsAreSharedByTheWindowsOfTheClass) {
    HWND a = make(WS_POPUP);
    HWND b = make(WS_POPUP);
    HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(6));  // COLOR_WINDOW + 1
    ULONG_PTR old = SetClassLongPtrW(a, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(brush), GetClassLongPtrW(b, GCLP_HBRBACKGROUND));
    SetClassLongPtrW(a, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(old));
    EXPECT_EQ(16u, GetClassLongW(a, GCL_CBWNDEXTRA));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(GetModuleHandleW(nullptr)), GetClassLongPtrW(a, GCLP_HMODULE));
    // WM_SETICON answers the previous icon of the kind.
    HICON i1 = reinterpret_cast<HICON>(static_cast<uintptr_t>(0x1001));
    HICON i2 = reinterpret_cast<HICON>(static_cast<uintptr_t>(0x1002));
    EXPECT_EQ(0, SendMessageW(a, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(i1)));
    EXPECT_EQ(reinterpret_cast<LRESULT>(i1),
              SendMessageW(a, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(i2)));
    EXPECT_EQ(reinterpret_cast<LRESULT>(i2), SendMessageW(a, WM_GETICON, ICON_BIG, 0));
#ifndef _WIN32
    // Without a small icon, Win32 answers ICON_SMALL2 with one it makes from the
    // big icon; the substitute answers with the big icon itself.
    EXPECT_EQ(reinterpret_cast<LRESULT>(i2), SendMessageW(a, WM_GETICON, ICON_SMALL2, 0));
#endif
    HICON i3 = reinterpret_cast<HICON>(static_cast<uintptr_t>(0x1003));
    EXPECT_EQ(0, SendMessageW(a, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(i3)));
    EXPECT_EQ(reinterpret_cast<LRESULT>(i3), SendMessageW(a, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(reinterpret_cast<LRESULT>(i3), SendMessageW(a, WM_GETICON, ICON_SMALL2, 0));
    EXPECT_EQ(reinterpret_cast<LRESULT>(i2), SendMessageW(a, WM_GETICON, ICON_BIG, 0));
}

}  // namespace
}  // namespace kvtest
