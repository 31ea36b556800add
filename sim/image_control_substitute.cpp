// JPEG files read back with libjpeg.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "image_control.hpp"

namespace kv::sim {
namespace {

// The manager comes first, so a pointer to it is also a pointer to the whole JpegError; on_error
// relies on this to get from cinfo->err to back.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// An error_exit handler must not return to libjpeg; the value 1 makes the caller's setjmp take its
// failure branch.
[[noreturn]] void on_error(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->back, 1); }
void no_message(j_common_ptr) {}

// Reads the size from the header and, given a buffer, the pixels as RGB.
// The buffer is made before the setjmp; libjpeg leaves by longjmp only to
// here, past frames with nothing to destroy.
bool read_jpeg(std::FILE* file, int* width, int* height, std::vector<std::uint8_t>* rgb) {
    jpeg_decompress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = on_error;
    error.manager.output_message = no_message;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (!rgb) {
        *width = static_cast<int>(cinfo.image_width);
        *height = static_cast<int>(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
    if (rgb->size() < stride * cinfo.output_height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb->data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool decode_jpeg(const std::string& utf8_path, DecodedImage* out) {
    std::FILE* file = std::fopen(utf8_path.c_str(), "rb");
    if (!file) return false;
    int w = 0, h = 0;
    bool ok = read_jpeg(file, &w, &h, nullptr) && w > 0 && h > 0;
    if (ok) {
        out->rgb.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
        std::rewind(file);
        ok = read_jpeg(file, &out->width, &out->height, &out->rgb);
    }
    std::fclose(file);
    return ok;
}

}  // namespace kv::sim
