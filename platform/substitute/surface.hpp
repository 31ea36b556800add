// Pixel surfaces, device contexts and GDI objects: how the substitute keeps
// what windows show. Internal, like state.hpp; the locking rule of state.hpp
// applies (everything here is guarded by st().m).
//
// The design, which the painting, bitmap and blitting functions all build on:
//
// - A Surface is a block of 32-bit pixels, row after row from the top, each
//   0x00RRGGBB: in memory blue, green, red and an unused byte, the layout of
//   a top-down 32-bit DIB, so bitmaps copy rows as they are and an image
//   encoder can take them directly. COLORREF (0x00BBGGRR) values are
//   converted on the way in and out (to_pixel, to_colorref).
// - Every window has a surface of its own, the size of its window rectangle
//   (non-client area included), created on first use and kept in the window's
//   record, so it goes with the window. When the window's size has changed,
//   the surface takes the new size at its next use: pixels keep their place
//   relative to the window's top-left corner, new ones are black. Drawing
//   on a window never reaches another window's surface, so a parent's
//   drawing never covers its children, and reading a window back gives what
//   was drawn on that window. The screen's surface is the desktop window's.
// - A device context (Dc) says what it draws on, not where that is: a
//   window's client area, a whole window, or the screen (and, for memory
//   contexts, a surface of its own). resolve_dc() turns it into a DrawTarget
//   at the moment of drawing: the surface, where the context's (0, 0) is on
//   it, and the rectangle of the surface that drawing is clipped to. So a
//   context follows its window when the window moves or changes size, and a
//   context of a destroyed window no longer draws.
// - GDI objects (brushes; bitmaps too) live in a table of their own. Handles
//   of contexts and of objects each come from a range of their own and are
//   never given out twice in a run, so a stale handle stays invalid.
#pragma once

#include "state.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv::sub {

inline uint32_t to_pixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF to_colorref(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, row after row from the top

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    // Takes a new size; pixels keep their place from the top-left corner,
    // new ones are black. May throw std::bad_alloc, leaving the surface as it was.
    void resize(int w, int h);
    // Fills the part of r (surface coordinates) that lies on the surface.
    void fill(const RECT& r, uint32_t pixel);
};

// What a device context draws on.
struct Dc {
    enum class Kind { client, window, screen, memory };
    Kind kind = Kind::client;
    HWND window = nullptr;             // client and window contexts
    std::shared_ptr<Surface> surface;  // memory contexts: the selected bitmap's surface
    bool locked = false;               // obtained while its window was locked: draws nothing
};

// Where a context draws at this moment: on `surface`, with the context's
// (0, 0) at `origin` and drawing clipped to `clip` (surface coordinates, may
// be empty); `screen` is where the surface's (0, 0) is on the screen.
struct DrawTarget {
    std::shared_ptr<Surface> surface;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
    POINT screen{0, 0};
};

struct GdiObject {
    enum class Kind { brush, bitmap };
    Kind kind = Kind::brush;
    COLORREF color = 0;                // brushes
    std::shared_ptr<Surface> surface;  // bitmaps
};

// The window's surface at the window's present size (lock held). May throw
// std::bad_alloc.
std::shared_ptr<Surface> window_surface(Window& w);

// Device contexts and GDI objects by handle (lock held). The add functions
// answer NULL when the handle range is exhausted and may throw std::bad_alloc.
HDC add_dc(const Dc& dc);
Dc* find_dc(HDC h);
void remove_dc(HDC h);
HGDIOBJ add_object(const GdiObject& object);
GdiObject* find_object(HGDIOBJ h);
void remove_object(HGDIOBJ h);

// Where the context draws now (lock held); false for a handle that is no
// context and for a context of a window that is gone. May throw std::bad_alloc.
bool resolve_dc(HDC h, DrawTarget* out);

// The colour a brush argument paints with: a brush of the table, or a system
// colour given as COLOR_ + 1 (lock held).
bool brush_color(HBRUSH brush, COLORREF* out);

}  // namespace kv::sub
