// GDI+: bitmaps of 32-bit pixels, cropping, the encoder list, and JPEG
// files written with libjpeg.
#include "gdiplus.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "state.hpp"
#include "text.hpp"

using namespace kv::sub;

namespace {

// GDI+'s default JPEG quality, used when no encoder parameters are given.
constexpr int kJpegQuality = 75;

// The image behind each GpBitmap pointer handed out. The public type has no pixel members, so a
// pointer from the caller is cast back to this one, and image_of checks that it is registered
// first.
struct Image : GpBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top
};

// The pixel blocks of the last few disposed images, kept for the next ones
// (guarded by the GDI+ mutex): a capture makes and disposes a large image
// each time, and fresh pages cost more than the copy into them.
constexpr size_t kKeptBlocks = 2;
std::vector<std::vector<uint32_t>>& kept_blocks() {
    static auto* kept = new std::vector<std::vector<uint32_t>>();
    return *kept;
}

// An image of w × h pixels, their values left to the caller.
std::unique_ptr<Image> new_image(int w, int h) {
    // Both factors are widened before multiplying: 50000 × 50000 is 2,500,000,000 pixels, more
    // than an int holds.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    auto image = std::make_unique<Image>();
    auto& kept = kept_blocks();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        // The first block large enough is taken, not the best fit. The swap leaves an empty vector
        // in its place, which is then erased from the list.
        if (it->capacity() >= n) {
            image->pixels.swap(*it);
            kept.erase(it);
            break;
        }
    }
    // With a reused block this never reallocates, since its capacity is at least n. Old pixel
    // values survive in it, so a caller has to overwrite all w × h of them.
    image->pixels.resize(n);
    image->width = w;
    image->height = h;
    return image;
}

// Takes an Image* because GpImage has no virtual destructor: deleting through the base pointer
// would not free the pixels. Callers hold the GDI+ mutex, which guards the kept blocks.
void dispose(Image* image) {
    auto& kept = kept_blocks();
    // Blocks of up to 4096 pixels (16 KiB) are simply freed, as are those that come when both
    // places are taken.
    if (kept.size() < kKeptBlocks && image->pixels.capacity() > 4096) {
        try {
            // If growing the list throws, the pixels are still in the image and are freed with it,
            // so a disposal does not fail for lack of memory.
            kept.emplace_back();
            kept.back().swap(image->pixels);
        } catch (...) {
        }
    }
    delete image;
}

// The state shared by the GDI+ functions, guarded by m. startups equals the number of tokens still
// in the set, and images holds the address of each image created and not yet disposed.
struct Gdiplus {
    std::mutex m;
    int startups = 0;
    ULONG_PTR next_token = 0x6D00;
    std::set<ULONG_PTR> tokens;
    std::set<const GpImage*> images;
};

// Allocated once and never destroyed, so it stays usable while other static objects are torn down
// at exit.
Gdiplus& gdiplus() {
    static auto* g = new Gdiplus;
    return *g;
}

using GLock = std::lock_guard<std::mutex>;

// Looks the address up without dereferencing it, so a null, disposed or foreign pointer gives
// nullptr instead of a bad read. Call with the GDI+ mutex held.
Image* image_of(GpImage* image) {
    return gdiplus().images.count(image) ? static_cast<Image*>(image) : nullptr;
}

// Runs GDI+ work: GdiplusNotInitialized outside a startup, OutOfMemory when
// the work lacks memory.
template <class F>
GpStatus gdip(F&& work) {
    // The mutex is held for the whole of the work and is not recursive, so work must not call
    // another function that goes through gdip.
    try {
        GLock lk(gdiplus().m);
        if (gdiplus().startups == 0) return GdiplusNotInitialized;
        return work();
    } catch (...) {
        return OutOfMemory;
    }
}

// Encoder class ids differ only in the low byte of Data1: id 1, the JPEG encoder, gives
// 0x557CF401.
constexpr GUID encoder_clsid(BYTE last) {
    return GUID{0x557CF400u + last, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
constexpr GUID format_id(BYTE last) {
    return GUID{0xB96B3CAB + last, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

struct Encoder {
    BYTE id;
    const char16_t* name;
    const char16_t* description;
    const char16_t* extensions;
    const char16_t* mime;
};

const Encoder kEncoders[] = {
    {0, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp"},
    {1, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg"},
    {2, u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif"},
    {5, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff"},
    {6, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png"},
};
constexpr UINT kEncoderCount = sizeof kEncoders / sizeof kEncoders[0];
const char16_t kDllName[] = u"gdiplus.dll";

// Length in 16-bit units with the terminating zero counted, so u"GIF" gives 4.
size_t units(const char16_t* s) { return std::char_traits<char16_t>::length(s) + 1; }

// Must count exactly what GdipGetImageEncoders writes, including one copy of the DLL name per
// encoder. The GIF entry's strings take 19 + 12 + 4 + 6 + 10 = 51 units, 102 bytes, beside its
// 104-byte struct.
UINT encoders_size() {
    size_t bytes = kEncoderCount * sizeof(ImageCodecInfo);
    for (const Encoder& e : kEncoders)
        bytes += (units(e.name) + units(kDllName) + units(e.description) + units(e.extensions) + units(e.mime)) * 2;
    return static_cast<UINT>(bytes);
}

// ---- JPEG writing. libjpeg reports errors by calling error_exit, which
// leaves here by longjmp: no frame between the setjmp and the library has
// anything to destroy.

struct JpegError {
    // Has to stay the first member: on_jpeg_error gets a pointer to the manager and casts it to
    // the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// Replaces libjpeg's default handler, which would end the process. The library does not expect
// error_exit to return, hence the jump.
[[noreturn]] void on_jpeg_error(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->back, 1);
}

// Keeps libjpeg from printing its messages to stderr.
void no_message(j_common_ptr) {}

// Compresses the pixels into an open file, which the caller still has to close. row is a buffer of
// 3 × width bytes for converting each line to RGB, or null to pass the pixels to libjpeg as they
// lie. The caller owns it because a longjmp out of here would skip its destructor.
bool write_jpeg(std::FILE* file, const uint32_t* pixels, int width, int height, unsigned char* row) {
    jpeg_compress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = on_jpeg_error;
    error.manager.output_message = no_message;
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = row ? 3 : 4;
#ifdef JCS_EXTENSIONS
    cinfo.in_color_space = row ? JCS_RGB : JCS_EXT_BGRX;  // 0x00RRGGBB is B, G, R, X in memory
#else
    cinfo.in_color_space = JCS_RGB;
#endif
    // Derives its defaults from in_color_space, so that has to be set before; the quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what moves the loop on.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* in = pixels + static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(width);
        JSAMPROW line;
        if (row) {
            for (int x = 0; x < width; ++x) {
                // A pixel 0x00112233 becomes the bytes 11, 22, 33 (hex): red, green, blue.
                row[3 * x] = static_cast<unsigned char>(in[x] >> 16);
                row[3 * x + 1] = static_cast<unsigned char>(in[x] >> 8);
                row[3 * x + 2] = static_cast<unsigned char>(in[x]);
            }
            line = row;
        } else {
            line = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(in));
        }
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

// Does not go through gdip, which would refuse the first startup because none is counted yet.
extern "C" GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
    try {
        if (!token || !input) return InvalidParameter;
        if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
        GLock lk(gdiplus().m);
        const ULONG_PTR t = gdiplus().next_token++;
        // Inserted before the count goes up: if the insertion throws, startups still matches the
        // set.
        gdiplus().tokens.insert(t);
        ++gdiplus().startups;
        *token = t;
        return Ok;
    } catch (...) {
        return OutOfMemory;
    }
}

extern "C" void GdiplusShutdown(ULONG_PTR token) {
    GLock lk(gdiplus().m);
    // Only a token still in the set lowers the count, so shutting down twice with one token counts
    // once.
    if (gdiplus().tokens.erase(token)) --gdiplus().startups;
}

extern "C" GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE, GpBitmap** out) {
    return gdip([&]() -> GpStatus {
        if (!out) return InvalidParameter;
        std::unique_ptr<Image> image;
        {
            // The state mutex is taken inside the GDI+ mutex; code taking them in the opposite
            // order could deadlock. It is held until the copy is done, because pixels points at
            // memory this function does not own.
            Lock lk(st().m);
            int w = 0, h = 0;
            const unsigned* pixels = nullptr;
            if (!bitmap_pixels(bitmap, &w, &h, &pixels)) return InvalidParameter;
            image = new_image(w, h);
            std::copy(pixels, pixels + image->pixels.size(), image->pixels.begin());
        }
        // Registered while the unique_ptr still owns the image, so a failing insertion frees it
        // and leaves out untouched.
        gdiplus().images.insert(image.get());
        *out = image.release();
        return Ok;
    });
}

extern "C" GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
    return gdip([&]() -> GpStatus {
        Image* i = image_of(image);
        if (!i || !width) return InvalidParameter;
        *width = static_cast<UINT>(i->width);
        return Ok;
    });
}

extern "C" GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
    return gdip([&]() -> GpStatus {
        Image* i = image_of(image);
        if (!i || !height) return InvalidParameter;
        *height = static_cast<UINT>(i->height);
        return Ok;
    });
}

extern "C" GpStatus GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat, GpBitmap* source,
                                         GpBitmap** out) {
    return gdip([&]() -> GpStatus {
        Image* s = image_of(source);
        // The sums are made in 64 bits: x = 2147483647 with width 1 would overflow an int and
        // could slip past the check.
        if (!s || !out || x < 0 || y < 0 || width <= 0 || height <= 0 || int64_t{x} + width > s->width ||
            int64_t{y} + height > s->height)
            return InvalidParameter;
        auto crop = new_image(width, height);
        for (int r = 0; r < height; ++r) {
            // In a source 100 pixels wide, a crop at x = 10, y = 5 starts reading at index 5 × 100
            // + 10 = 510.
            const uint32_t* in = &s->pixels[static_cast<size_t>(y + r) * static_cast<size_t>(s->width) + x];
            std::copy(in, in + width, crop->pixels.begin() + static_cast<long>(r) * width);
        }
        gdiplus().images.insert(crop.get());
        *out = crop.release();
        return Ok;
    });
}

extern "C" GpStatus GdipDisposeImage(GpImage* image) {
    return gdip([&]() -> GpStatus {
        Image* i = image_of(image);
        if (!i) return InvalidParameter;
        // Unregistered before it is freed, so the set never holds the address of a deleted image.
        gdiplus().images.erase(image);
        dispose(i);
        return Ok;
    });
}

extern "C" GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size) {
    return gdip([&]() -> GpStatus {
        if (!count || !size) return InvalidParameter;
        *count = kEncoderCount;
        *size = encoders_size();
        return Ok;
    });
}

extern "C" GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
    return gdip([&]() -> GpStatus {
        // The size has to match exactly, since the strings below are written with no further
        // bounds check.
        if (!encoders || count != kEncoderCount || size != encoders_size()) return GenericError;
        // The strings follow the array, in the caller's buffer.
        auto* text = reinterpret_cast<WCHAR*>(encoders + kEncoderCount);
        // Copies a string with its terminator to the next free place and returns where it starts.
        // The pointers stored in the list therefore last only as long as the caller's buffer.
        const auto put = [&](const char16_t* s) {
            const size_t n = units(s);
            std::copy(s, s + n, text);
            const WCHAR* at = text;
            text += n;
            return at;
        };
        for (UINT i = 0; i < kEncoderCount; ++i) {
            const Encoder& e = kEncoders[i];
            ImageCodecInfo& info = encoders[i];
            // Clears the signature fields too, which are not set below.
            info = ImageCodecInfo{};
            info.Clsid = encoder_clsid(e.id);
            info.FormatID = format_id(e.id);
            info.CodecName = put(e.name);
            info.DllName = put(kDllName);
            info.FormatDescription = put(e.description);
            info.FilenameExtension = put(e.extensions);
            info.MimeType = put(e.mime);
            info.Flags = 0x00010007;  // encoder, decoder, supports bitmaps, built in
            info.Version = 1;
        }
        return Ok;
    });
}

extern "C" GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* file, const CLSID* encoder,
                                        const EncoderParameters* parameters) {
    return gdip([&]() -> GpStatus {
        Image* i = image_of(image);
        if (!i || !file || !encoder) return InvalidParameter;
        const GUID jpeg = encoder_clsid(1);
        // GUID has no padding (4 + 2 + 2 + 8 bytes), so comparing bytes compares values. This
        // check comes first: another encoder with parameters answers UnknownImageFormat, not
        // NotImplemented.
        if (std::memcmp(encoder, &jpeg, sizeof jpeg) != 0) return UnknownImageFormat;
        if (parameters) return NotImplemented;
        const int n = WideCharToMultiByte(CP_UTF8, 0, file, -1, nullptr, 0, nullptr, nullptr);
        // The length includes the terminator, so 0 means the conversion failed and 1 an empty
        // name. For "a.jpg" n is 6, and the resize below cuts the path back to 5.
        if (n <= 1) return InvalidParameter;
        std::string path(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, file, -1, &path[0], n, nullptr, nullptr);
        path.resize(static_cast<size_t>(n - 1));
        // Without the pixel layout extensions, rows are converted through a
        // buffer of their own.
        std::vector<unsigned char> row;
#ifndef JCS_EXTENSIONS
        row.resize(static_cast<size_t>(i->width) * 3);
#endif
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return Win32Error;
        const bool written = write_jpeg(out, i->pixels.data(), i->width, i->height, row.empty() ? nullptr : row.data());
        // Closing flushes what is still buffered, so a full disk may show up only here. The file
        // is closed even when the compression failed.
        const bool closed = std::fclose(out) == 0;
        if (!written || !closed) {
            // A partly written file is not left behind.
            std::remove(path.c_str());
            return Win32Error;
        }
        return Ok;
    });
}
