// JPEG files read back with GDI+, which the driver has started.
#include <new>

#include "image_control.hpp"
#include "platform/gdiplus.hpp"

namespace kv::sim {

using namespace kv::gdip;

bool decode_jpeg(const std::string& utf8_path, DecodedImage* out) {
    // The length -1 makes the count include the closing zero, so even an empty path gives 1, and 0
    // means the conversion failed.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8_path.c_str(), -1, nullptr, 0);
    if (n <= 0) return false;
    std::vector<WCHAR> path(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, utf8_path.c_str(), -1, path.data(), n);
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path.data(), &bitmap) != Ok) return false;
    UINT w = 0, h = 0;
    bool ok = GdipGetImageWidth(bitmap, &w) == Ok && GdipGetImageHeight(bitmap, &h) == Ok && w > 0 && h > 0;
    if (ok) {
        Rect area(0, 0, static_cast<INT>(w), static_cast<INT>(h));
        BitmapData data{};
        // Asking for 32bppRGB makes GDI+ convert whatever the file holds, so the loop below can
        // count on 4 bytes a pixel.
        ok = GdipBitmapLockBits(bitmap, &area, ImageLockModeRead, PixelFormat32bppRGB, &data) == Ok;
        if (ok) {
            out->width = static_cast<int>(w);
            out->height = static_cast<int>(h);
            out->rgb.resize(static_cast<size_t>(w) * h * 3);
            for (UINT y = 0; y < h; ++y) {
                // Stride is signed and can be negative for rows stored bottom up, hence the signed
                // offset.
                const auto* row = static_cast<const std::uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
                for (UINT x = 0; x < w; ++x) {
                    // The output has no row padding: with w = 10, the pixel at x = 2, y = 3 starts
                    // at (30 + 2) * 3 = 96.
                    std::uint8_t* px = &out->rgb[(static_cast<size_t>(y) * w + x) * 3];
                    px[0] = row[4 * x + 2];  // B, G, R, X in memory
                    px[1] = row[4 * x + 1];
                    px[2] = row[4 * x];
                }
            }
            GdipBitmapUnlockBits(bitmap, &data);
        }
    }
    GdipDisposeImage(bitmap);
    return ok;
}

}  // namespace kv::sim
