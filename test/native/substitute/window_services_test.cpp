// What KAVRO::Window, Cursor and System rely on beyond windows and
// messages: the window under a point, layered attributes, icons from files,
// the caret, the cursor's clip rectangle and display counter, the version.
#include "recorder.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kvtest {
namespace {

// Checks window-system calls by their visible results: the tests make windows with the fixture's
// make, change one thing, and read it back through the matching query. Several tests touch state
// that outlives a window, such as the class brush, the caret, the cursor clip and the display
// counter, so they put it back before they end. The icon tests form a small pipeline: icon_bytes
// builds an image in memory, IconFile keeps it on disk for the length of a test, and load hands
// its path to LoadImageW.
class WindowServices : public SubstituteTest {};

TEST_F(WindowServices, TheWindowUnderAPointPassesOverHiddenAndDisabledChildren) {
    HWND top = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{300, 300, 500, 500});
    HWND child = make(WS_CHILD | WS_VISIBLE, top, RECT{10, 10, 60, 60});
    ASSERT_TRUE(top && child);
    // The child covers 310 to 360 on both screen axes (300 + 10 up to 300 + 60), so this point
    // lies inside both windows.
    const POINT p{320, 320};
    EXPECT_EQ(child, WindowFromPoint(p));
    EnableWindow(child, FALSE);
    EXPECT_EQ(top, WindowFromPoint(p));
    EnableWindow(child, TRUE);
    // The child is enabled again first, so hiding is the only reason left for it to be passed
    // over.
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(top, WindowFromPoint(p));
    // A disabled top-level window answers for itself.
    ShowWindow(child, SW_SHOW);
    EnableWindow(top, FALSE);
    EXPECT_EQ(top, WindowFromPoint(p));
}

TEST_F(WindowServices, LayeredAttributesNeedTheLayeredStyle) {
    HWND h = make(WS_POPUP | WS_VISIBLE);
    // The 7s differ from the values set later, so a getter that succeeds without writing its
    // outputs fails the comparisons.
    COLORREF key = 7;
    BYTE alpha = 7;
    DWORD flags = 7;
    EXPECT_FALSE(SetLayeredWindowAttributes(h, RGB(1, 2, 3), 128, LWA_ALPHA));
    // The present extended bits are read and kept; only WS_EX_LAYERED is added.
    SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_LAYERED);
    EXPECT_FALSE(GetLayeredWindowAttributes(h, &key, &alpha, &flags)) << "no attributes given yet";
    EXPECT_TRUE(SetLayeredWindowAttributes(h, RGB(1, 2, 3), 128, LWA_ALPHA | LWA_COLORKEY));
    ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
    EXPECT_EQ(RGB(1, 2, 3), key);
    EXPECT_EQ(128, alpha);
    EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY), flags);
}

TEST_F(WindowServices, TheClassBrushPaintsTheBackground) {
    HWND h = make(WS_POPUP | WS_VISIBLE);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    const LONG_PTR before = SetClassLongPtrW(h, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    // RDW_UPDATENOW makes the repaint happen before the call returns, so GetPixel reads the new
    // background and not a pending one.
    RedrawWindow(h, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(h);
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(dc, 5, 5));
    ReleaseDC(h, dc);
    // The old brush goes back before the new one is deleted; otherwise the class would still name
    // a deleted brush.
    SetClassLongPtrW(h, GCLP_HBRBACKGROUND, before);
    DeleteObject(brush);
}

// An icon directory of one 16 by 16, 32-bit bitmap image.
std::string icon_bytes() {
    std::string out;
    auto u16 = [&](unsigned v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    const unsigned side = 16, pixels = side * side * 4, mask = 4 * side;
    // 40 bytes of bitmap header, 1024 of pixels (16 * 16 * 4) and 64 of mask (16 one-bit rows
    // padded to 4 bytes) give 1128.
    const unsigned image = 40 + pixels + mask;
    u16(0), u16(1), u16(1);
    out += static_cast<char>(side), out += static_cast<char>(side), out += '\0', out += '\0';
    // The image starts at 22, right after the 6-byte directory header and its single 16-byte
    // entry.
    u16(1), u16(32), u32(image), u32(6 + 16);
    // The height is given as 32 because an icon's bitmap header counts the colour rows and the
    // mask rows together.
    u32(40), u32(side), u32(2 * side), u16(1), u16(32);
    for (int i = 0; i < 6; ++i) u32(0);
    out.append(pixels + mask, '\x40');
    return out;
}

class IconFile {
  public:
    IconFile(const char* name, const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() / name) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file can be loaded.
        std::ofstream(path_, std::ios::binary) << bytes;
        units_ = path_.u16string();
    }
    ~IconFile() { std::filesystem::remove(path_); }
    // The pointer belongs to units_ and is valid only while this object lives.
    const WCHAR* path() const { return reinterpret_cast<const WCHAR*>(units_.c_str()); }

  private:
    std::filesystem::path path_;
    std::u16string units_;
};

// The icon is loaded without LR_SHARED, so the caller owns it and must call DestroyIcon.
HICON load(const IconFile& f) {
    return static_cast<HICON>(LoadImageW(nullptr, f.path(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE));
}

TEST_F(WindowServices, IconsFromFilesAndTheirWindows) {
    IconFile good("kavro-good.ico", icon_bytes());
    HICON icon = load(good);
    ASSERT_NE(nullptr, icon);
    HWND h = make(WS_OVERLAPPEDWINDOW);
    SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    EXPECT_EQ(reinterpret_cast<LRESULT>(icon), SendMessageW(h, WM_GETICON, ICON_BIG, 0));
    // Setting 0 takes the icon off the window before it is destroyed below.
    EXPECT_EQ(reinterpret_cast<LRESULT>(icon),
              SendMessageW(h, WM_SETICON, ICON_BIG, 0)) << "the icon it replaces is answered";
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(WindowServices, IconFilesThatPointPastTheirEndAreRefused) {
    std::string past = icon_bytes();
    // The size field sits 8 bytes into the entry that follows the 6-byte header. Its low bytes
    // change 1128 to 0xFFF0, or 65520, while the whole file has 1150 bytes.
    past[6 + 8] = '\xF0', past[6 + 9] = '\xFF';  // the image's size: beyond the file
    // 14 bytes end just before the entry's size and offset fields.
    std::string cut = icon_bytes().substr(0, 14);
    IconFile a("kavro-past.ico", past), b("kavro-cut.ico", cut);
    EXPECT_EQ(nullptr, load(a));
    EXPECT_EQ(nullptr, load(b));
}

TEST_F(WindowServices, TheCaretKeepsItsPosition) {
    HWND h = make(WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
    EXPECT_TRUE(SetCaretPos(17, 23));
    POINT p{0, 0};
    EXPECT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(17, p.x);
    EXPECT_EQ(23, p.y);
    EXPECT_TRUE(DestroyCaret());
}

// The caret is the thread's; its window and rectangle (in that window's
// client coordinates) are read with GetGUIThreadInfo, which also tells
// whether there is a caret at all (GetCaretPos succeeds without one).
TEST_F(WindowServices, TheThreadTellsWhichWindowHasTheCaret) {
    HWND h = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{100, 100, 400, 300});
    HWND c = make(WS_CHILD | WS_VISIBLE, h, RECT{30, 40, 130, 140});
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Drops a caret the thread may still have; the result is not checked, since having none is
    // fine too.
    DestroyCaret();
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(nullptr, info.hwndCaret);

    ASSERT_TRUE(CreateCaret(c, nullptr, 2, 10));
    ASSERT_TRUE(SetCaretPos(17, 23));
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(c, info.hwndCaret);
    // Position (17, 23) plus the 2 by 10 size gives right 19 and bottom 33; the child's offset
    // (30, 40) in its parent is not added.
    EXPECT_EQ((RECT{17, 23, 19, 33}), info.rcCaret);
    EXPECT_EQ(GetActiveWindow(), info.hwndActive);
    EXPECT_EQ(GetFocus(), info.hwndFocus);
    EXPECT_EQ(GetCapture(), info.hwndCapture);
    EXPECT_TRUE(DestroyCaret());
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(nullptr, info.hwndCaret);

    info.cbSize = sizeof info - 4;
    EXPECT_FALSE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
}

// The class of another process's window (the desktop's) is read, not written.
TEST_F(WindowServices, TheDesktopWindowsClassIsNotWritten) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(nullptr, brush);
    // SetClassLongPtrW also returns 0 when the old value was 0, so the last error is cleared first
    // to tell a refusal from that.
    SetLastError(0);
    EXPECT_EQ(0u, SetClassLongPtrW(GetDesktopWindow(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush)));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_NE(reinterpret_cast<ULONG_PTR>(brush), GetClassLongPtrW(GetDesktopWindow(), GCLP_HBRBACKGROUND));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(WindowServices, TheProcesssGdiObjectsAreCounted) {
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (before == 0 && running_on_wine()) GTEST_SKIP() << "Wine does not count GDI objects";
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC dc = GetDC(nullptr);
    // One for the brush and one for the screen's device context.
    EXPECT_EQ(before + 2, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(before, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}

TEST_F(WindowServices, TheCursorStaysInItsClipRectangle) {
    const RECT clip{100, 120, 300, 250};
    ASSERT_TRUE(ClipCursor(&clip));
    RECT got{};
    EXPECT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(clip.left, got.left);
    EXPECT_EQ(clip.bottom, got.bottom);
    // The target is left of and below the clip, so x is raised to 100 and y lowered to 249, one
    // less than the bottom of 250.
    SetCursorPos(10, 500);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(100, p.x);
    EXPECT_EQ(249, p.y) << "right and bottom lie outside";
    // The clip holds for the whole desktop, so it is lifted here; the rectangle then read is as
    // wide as the virtual screen.
    EXPECT_TRUE(ClipCursor(nullptr));
    GetClipCursor(&got);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), got.right - got.left);
}

TEST_F(WindowServices, TheDisplayCounterCountsBothWays) {
    // ShowCursor returns the counter after its change, so subtracting 1 gives the value before the
    // call. From 0 the four calls return 1, 0, -1 and 0, which leaves the counter where it began.
    const int start = ShowCursor(TRUE) - 1;
    EXPECT_EQ(start, ShowCursor(FALSE));
    EXPECT_EQ(start - 1, ShowCursor(FALSE));
    EXPECT_EQ(start, ShowCursor(TRUE));
}

TEST_F(WindowServices, TheVersionNeedsTheStructuresSize) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_GE(info.dwMajorVersion, 5u);
    // 12 bytes is less than the structure's size, and the call must fail even though the same
    // buffer was accepted above.
    info.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExW(&info));
}

}  // namespace
}  // namespace kvtest
