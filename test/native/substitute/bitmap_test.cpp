// Memory contexts and bitmaps, BitBlt, and the GDI+ the viewport snapshot
// uses: a bitmap made from a GDI bitmap, a centred crop, the JPEG encoder
// found by its MIME type, and the file it writes.
#include <cstdio>
#include <cstring>

#include "platform/gdiplus.hpp"
#include "recorder.hpp"

namespace kvtest {
namespace {

using namespace kv::gdip;

class Bitmaps : public SubstituteTest {
  protected:
    void TearDown() override {
        if (gdiplus_) GdiplusShutdown(gdiplus_);
        SubstituteTest::TearDown();
    }

    void start_gdiplus() {
        GdiplusStartupInput input{};
        input.GdiplusVersion = 1;
        ASSERT_EQ(Ok, GdiplusStartup(&gdiplus_, &input, nullptr));
    }

    static void fill(HDC dc, RECT r, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        ASSERT_NE(nullptr, brush);
        EXPECT_NE(0, FillRect(dc, &r, brush));
        DeleteObject(brush);
    }

    // A w × h bitmap, left half red and right half blue, selected into no
    // context.
    HBITMAP halves(int w, int h) {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
        HGDIOBJ before = SelectObject(memory, bitmap);
        fill(memory, RECT{0, 0, w / 2, h}, RGB(255, 0, 0));
        fill(memory, RECT{w / 2, 0, w, h}, RGB(0, 0, 255));
        SelectObject(memory, before);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return bitmap;
    }

    ULONG_PTR gdiplus_ = 0;
};

TEST_F(Bitmaps, AMemoryContextCopiesTheWholeWindowWithItsFrame) {
    HWND w = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{40, 40, 240, 190});
    HDC window = GetWindowDC(w);
    ASSERT_NE(nullptr, window);
    fill(window, RECT{0, 0, 200, 150}, RGB(10, 20, 30));
    fill(window, RECT{2, 3, 12, 13}, RGB(200, 100, 50));  // in the frame, window coordinates

    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, 200, 150);
    ASSERT_NE(nullptr, memory);
    ASSERT_NE(nullptr, bitmap);
    HGDIOBJ before = SelectObject(memory, bitmap);
    ASSERT_NE(nullptr, before);  // the context's own first bitmap
    ASSERT_TRUE(BitBlt(memory, 0, 0, 200, 150, window, 0, 0, SRCCOPY));
    EXPECT_EQ(RGB(200, 100, 50), GetPixel(memory, 2, 3));
    EXPECT_EQ(RGB(200, 100, 50), GetPixel(memory, 11, 12));
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(memory, 12, 13));
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(memory, 199, 149));

    // Copied with an offset, only what lies in both contexts arrives.
    ASSERT_TRUE(BitBlt(memory, 100, 100, 200, 150, window, 0, 0, SRCCOPY));
    EXPECT_EQ(RGB(200, 100, 50), GetPixel(memory, 102, 103));
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(memory, 0, 0));

    EXPECT_EQ(bitmap, static_cast<HBITMAP>(SelectObject(memory, before)));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
    ReleaseDC(w, window);
}

TEST_F(Bitmaps, ContextsThatAreNoneCopyNothing) {
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, memory);
    EXPECT_FALSE(BitBlt(memory, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(nullptr, SelectObject(memory, nullptr));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
}

TEST_F(Bitmaps, GdiplusCropsTheCentreAndWritesAJpegWithTheEncoderOfItsMimeType) {
    start_gdiplus();
    HBITMAP bitmap = halves(81, 60);
    GpBitmap* image = nullptr;
    ASSERT_EQ(Ok, GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image));
    DeleteObject(bitmap);  // the GDI+ bitmap has its own copy
    UINT w = 0, h = 0;
    EXPECT_EQ(Ok, GdipGetImageWidth(image, &w));
    EXPECT_EQ(Ok, GdipGetImageHeight(image, &h));
    EXPECT_EQ(81u, w);
    EXPECT_EQ(60u, h);

    // Crops within the image are made; one larger than it is not.
    GpBitmap* crop = nullptr;
    ASSERT_EQ(Ok, GdipCloneBitmapAreaI(40 - 10, 30 - 5, 21, 11, 0, image, &crop));
    EXPECT_EQ(Ok, GdipGetImageWidth(crop, &w));
    EXPECT_EQ(21u, w);
    GpBitmap* too_big = nullptr;
    EXPECT_NE(Ok, GdipCloneBitmapAreaI(-1, 0, 82, 60, 0, image, &too_big));

    UINT count = 0, size = 0;
    ASSERT_EQ(Ok, GdipGetImageEncodersSize(&count, &size));
    ASSERT_GT(count, 1u);
    std::vector<ImageCodecInfo> list((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
    ASSERT_EQ(Ok, GdipGetImageEncoders(count, size, list.data()));
    const ImageCodecInfo* jpeg = nullptr;
    for (UINT i = 0; i < count; ++i)
        if (u16(list[i].MimeType) == u"image/jpeg") jpeg = &list[i];
    ASSERT_NE(nullptr, jpeg);
    EXPECT_EQ(0x557CF401u, static_cast<unsigned>(jpeg->Clsid.Data1));

    // Whatever the name's extension, the file is a JPEG.
    const WCHAR* path = KV_TEXT("kavro_bitmap_test.png");
    ASSERT_EQ(Ok, GdipSaveImageToFile(crop, path, &jpeg->Clsid, nullptr));
    std::FILE* f = std::fopen("kavro_bitmap_test.png", "rb");
    ASSERT_NE(nullptr, f);
    unsigned char head[3] = {};
    EXPECT_EQ(3u, std::fread(head, 1, 3, f));
    std::fclose(f);
    std::remove("kavro_bitmap_test.png");
    EXPECT_EQ(0, std::memcmp(head, "\xFF\xD8\xFF", 3));

    // No encoder (an all-zero class id) fails (Wine leaves an empty file).
    const CLSID none{};
    EXPECT_NE(Ok, GdipSaveImageToFile(crop, path, &none, nullptr));
    std::remove("kavro_bitmap_test.png");
    EXPECT_EQ(Ok, GdipDisposeImage(crop));
    EXPECT_EQ(Ok, GdipDisposeImage(image));
}

#ifndef _WIN32
// Real GDI+ may crash when used before it is started; the substitute tells.
TEST_F(Bitmaps, GdiplusNotStartedDoesNothing) {
    HBITMAP bitmap = halves(4, 4);
    GpBitmap* image = nullptr;
    EXPECT_EQ(GdiplusNotInitialized, GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image));
    UINT count = 0, size = 0;
    EXPECT_EQ(GdiplusNotInitialized, GdipGetImageEncodersSize(&count, &size));
    start_gdiplus();
    ASSERT_EQ(Ok, GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image));
    GdiplusShutdown(gdiplus_);
    gdiplus_ = 0;
    UINT w = 0;
    EXPECT_EQ(GdiplusNotInitialized, GdipGetImageWidth(image, &w));
    DeleteObject(bitmap);
}
#endif

}  // namespace
}  // namespace kvtest
