// KavroSim: images — GDI+ as the host runs it, known pixels painted into a
// window, and JPEG files read back.
//
//   start_gdiplus -> true    GDI+ started, once, as the host starts it at launch
//   stop_gdiplus  -> true/false   GDI+ shut down (false when it was not started)
//   paint(h, [l, t, r, b], color)  fills a rectangle of the whole window
//                                  (window coordinates) with a colour 0x00BBGGRR
//   paint_blocks(h, size)          covers the whole window with size × size
//                                  blocks of changing colours (block_color)
//   block_color(x, y, size) -> the colour paint_blocks gives pixel (x, y)
//   decode_jpeg(path) -> [width, height, "RGBRGB..."] or nil when unreadable
//   gdi_objects -> the GDI objects this process holds (GetGuiResources;
//                  0 where the system does not count them, as under Wine)
#include <string>

#include "core/define.hpp"
#include "driver.hpp"
#include "image_control.hpp"
#include "platform/gdiplus.hpp"

namespace kv::sim {
namespace {

using namespace kv::gdip;

ULONG_PTR g_gdiplus = 0;

VALUE start_gdiplus(VALUE) {
    if (g_gdiplus) return Qtrue;
    GdiplusStartupInput input{};
    input.GdiplusVersion = 1;
    ULONG_PTR token = 0;
    if (GdiplusStartup(&token, &input, nullptr) != Ok) return Qfalse;
    g_gdiplus = token;
    return Qtrue;
}

VALUE stop_gdiplus(VALUE) {
    if (!g_gdiplus) return Qfalse;
    GdiplusShutdown(g_gdiplus);
    g_gdiplus = 0;
    return Qtrue;
}

bool fill(HWND h, const RECT& r, COLORREF color) {
    HDC dc = GetWindowDC(h);
    if (!dc) return false;
    HBRUSH brush = CreateSolidBrush(color);
    const bool done = brush && FillRect(dc, &r, brush);
    if (brush) DeleteObject(brush);
    ReleaseDC(h, dc);
    return done;
}

VALUE paint(VALUE, VALUE h, VALUE rect, VALUE color) {
    HWND hwnd = window_arg(h);
    VALUE a = rb_check_array_type(rect);
    if (NIL_P(a) || RARRAY_LEN(a) != 4) rb_raise(rb_eArgError, "a rectangle is [left, top, right, bottom]");
    const RECT r{int_arg(RARRAY_AREF(a, 0)), int_arg(RARRAY_AREF(a, 1)), int_arg(RARRAY_AREF(a, 2)),
                 int_arg(RARRAY_AREF(a, 3))};
    const COLORREF c = u32_arg(color);
    return fill(hwnd, r, c) ? Qtrue : Qfalse;
}

COLORREF block_color_of(int x, int y, int size) {
    const unsigned bx = static_cast<unsigned>(x / size), by = static_cast<unsigned>(y / size);
    return RGB((bx * 37) & 0xFF, (by * 59) & 0xFF, ((bx + by) * 23) & 0xFF);
}

VALUE paint_blocks(VALUE, VALUE h, VALUE size_value) {
    HWND hwnd = window_arg(h);
    const int size = int_arg(size_value);
    if (size <= 0) rb_raise(rb_eArgError, "the block size is 1 or more");
    RECT wr;
    if (!GetWindowRect(hwnd, &wr)) return Qfalse;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return Qfalse;
    bool done = true;
    for (int y = 0; y < wr.bottom - wr.top && done; y += size) {
        for (int x = 0; x < wr.right - wr.left && done; x += size) {
            HBRUSH brush = CreateSolidBrush(block_color_of(x, y, size));
            const RECT r{x, y, x + size, y + size};
            done = brush && FillRect(dc, &r, brush);
            if (brush) DeleteObject(brush);
        }
    }
    ReleaseDC(hwnd, dc);
    return done ? Qtrue : Qfalse;
}

VALUE block_color(VALUE, VALUE x, VALUE y, VALUE size) {
    const int s = int_arg(size);
    if (s <= 0) rb_raise(rb_eArgError, "the block size is 1 or more");
    return UINT2NUM(block_color_of(int_arg(x), int_arg(y), s));
}

VALUE string_of_pixels(VALUE image) {
    const auto* i = reinterpret_cast<const DecodedImage*>(image);
    return rb_str_new(reinterpret_cast<const char*>(i->rgb.data()), static_cast<long>(i->rgb.size()));
}

// The image is decoded, and its pixels made a String under protection, in a
// scope whose C++ objects are gone before any error is raised.
VALUE decode_jpeg(VALUE, VALUE path) {
    VALUE text = rb_str_dup(StringValue(path));
    int width = 0, height = 0, state = 0;
    VALUE pixels = Qnil;
    {
        DecodedImage image;
        const std::string p(RSTRING_PTR(text), static_cast<size_t>(RSTRING_LEN(text)));
        if (decode_jpeg(p, &image)) {
            width = image.width;
            height = image.height;
            pixels = rb_protect(string_of_pixels, reinterpret_cast<VALUE>(&image), &state);
        }
    }
    if (state) rb_jump_tag(state);
    if (NIL_P(pixels)) return Qnil;
    return rb_ary_new_from_args(3, INT2NUM(width), INT2NUM(height), pixels);
}

VALUE gdi_objects(VALUE) { return UINT2NUM(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)); }

const Function kFunctions[] = {
    fn<0>("start_gdiplus", start_gdiplus),   fn<0>("stop_gdiplus", stop_gdiplus),
    fn<3>("paint", paint),                   fn<2>("paint_blocks", paint_blocks),
    fn<3>("block_color", block_color),       fn<1>("decode_jpeg", decode_jpeg),
    fn<0>("gdi_objects", gdi_objects),
};

}  // namespace

void define_images(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
