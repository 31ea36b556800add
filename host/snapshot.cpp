// KAVRO::Sketchup.get_viewport_snapshot: the viewport's pixels as a JPEG
// file, whole or as a centred crop. Only in the full extension; GDI+ must
// already be running in the host process (the host starts it).
#include "host/snapshot.hpp"

#if !KAVRO_REDUCED

#include <new>
#include <vector>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/text.hpp"
#include "host/catalogue.hpp"
#include "platform/gdiplus.hpp"

namespace kv::sketchup {
namespace {

using namespace kv::gdip;

// The viewport window, borders included, copied into a GDI+ bitmap; null
// when the copy fails.
GpBitmap* capture(HWND viewport) {
    RECT r;
    if (!GetWindowRect(viewport, &r)) return nullptr;
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC window_dc = GetWindowDC(viewport);
    if (!window_dc) return nullptr;
    GpBitmap* image = nullptr;
    HDC memory = CreateCompatibleDC(window_dc);
    HBITMAP bitmap = CreateCompatibleBitmap(window_dc, w, h);
    if (memory && bitmap) {
        HGDIOBJ before = SelectObject(memory, bitmap);
        const BOOL copied = before && BitBlt(memory, 0, 0, w, h, window_dc, 0, 0, SRCCOPY);
        // GDI+ takes the pixels of a bitmap that no context holds.
        if (before) SelectObject(memory, before);
        if (copied && GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) != Ok) image = nullptr;
    }
    ReleaseDC(viewport, window_dc);
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
    return image;
}

// The centred width × height of the capture, which it replaces; null (and
// the capture released) when the crop does not fit.
GpBitmap* crop(GpBitmap* capture, int width, int height) {
    UINT w = 0, h = 0;
    GpBitmap* part = nullptr;
    if (GdipGetImageWidth(capture, &w) != Ok || GdipGetImageHeight(capture, &h) != Ok ||
        GdipCloneBitmapAreaI(static_cast<INT>(w / 2) - width / 2, static_cast<INT>(h / 2) - height / 2, width, height,
                             0, capture, &part) != Ok)
        part = nullptr;
    GdipDisposeImage(capture);
    return part;
}

// The class id of the first encoder whose MIME type is "image/jpeg"; all
// zero when there is none.
CLSID jpeg_encoder() {
    CLSID id{};
    UINT count = 0, size = 0;
    if (GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return id;
    try {
        // Whole entries, so the list is aligned; its strings follow it.
        std::vector<ImageCodecInfo> list((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
        if (GdipGetImageEncoders(count, size, list.data()) != Ok) return id;
        for (UINT i = 0; i < count; ++i) {
            if (list[i].MimeType && StrCmpW(list[i].MimeType, KV_TEXT("image/jpeg")) == 0) {
                id = list[i].Clsid;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return id;
}

// No Ruby in here: every failure is an answer of false.
bool write_snapshot(const WCHAR* path, int width, int height) {
    // Without a viewport there is nothing to capture (the screen is not the
    // viewport).
    HWND viewport = find_viewport();
    if (!viewport) return false;
    GpBitmap* image = capture(viewport);
    if (image && width > 0 && height > 0) image = crop(image, width, height);
    if (!image) return false;
    const CLSID encoder = jpeg_encoder();
    const bool saved = GdipSaveImageToFile(image, path, &encoder, nullptr) == Ok;
    GdipDisposeImage(image);
    return saved;
}

// get_viewport_snapshot(path) or (path, width, height).
VALUE get_viewport_snapshot(int argc, VALUE* argv, VALUE) {
    if (argc != 1 && argc != 3) rb_raise(rb_eArgError, "Wrong number of arguments! Expected 1 or 3 arguments.");
    WideText path = text_arg(argv[0]);
    const int width = argc == 3 ? arg_i32(argv[1]) : 0;
    const int height = argc == 3 ? arg_i32(argv[2]) : 0;
    const bool written = write_snapshot(path.ptr, width, height);
    RB_GC_GUARD(path.holder);
    return written ? Qtrue : Qfalse;
}

const Function kFunctions[] = {
    fn<-1>("get_viewport_snapshot", get_viewport_snapshot),
};

}  // namespace

void define_snapshot_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup

#else

namespace kv::sketchup {

// The reduced extension has no snapshot.
void define_snapshot_functions(VALUE) {}

}  // namespace kv::sketchup

#endif
