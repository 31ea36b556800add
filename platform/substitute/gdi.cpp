// Device contexts, brushes and pixels: the surfaces of surface.hpp and the
// gdi32 functions over them.
#include "surface.hpp"

#include <unordered_map>

using namespace kv::sub;

namespace {

// Records by handle value, handed out four apart from first to last as
// Win32's own GDI handles look; guarded by st().m like every table.
template <typename Record>
struct HandleTable {
    std::unordered_map<uint64_t, Record> records;
    uint64_t next;
    uint64_t last;

    // 0 once the values are used up.
    uint64_t add(const Record& r) {
        // The upper bound is inclusive, and values of removed records are never handed out again,
        // so a stale handle finds nothing instead of a newer record.
        if (next > last) return 0;
        const uint64_t v = next;
        records.emplace(v, r);
        next += 4;
        return v;
    }

    // The pointer stays good while other records are added, since unordered_map does not move its
    // elements, but it dies with remove() of its own value; use it only under the lock.
    Record* find(uint64_t v) {
        auto it = records.find(v);
        return it == records.end() ? nullptr : &it->second;
    }

    void remove(uint64_t v) { records.erase(v); }
};

struct GdiTables {
    // The two ranges do not overlap, so a context handle passed where an object is wanted is
    // simply not found. This one holds (0x03FFFFFC - 0x03000010) / 4 + 1 = 4194300 values.
    HandleTable<Dc> dcs{{}, 0x03000010, 0x03FFFFFC};
    HandleTable<GdiObject> objects{{}, 0x04000010, 0x04FFFFFC};
};

GdiTables& tables() {
    // Never deleted, so calls made while static objects are being destroyed at exit still find the
    // tables.
    static GdiTables* t = new GdiTables;
    return *t;
}

// The default Windows 10 theme, by COLOR_ index.
constexpr COLORREF kSysColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};
constexpr int kSysColorCount = static_cast<int>(sizeof kSysColors / sizeof kSysColors[0]);

RECT common(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would give negative extents; collapsing them to zeros lets
    // callers loop or subtract without a check. Spans 0..10 and 20..30 would otherwise yield left
    // 20, right 10.
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Whether the window or one of its ancestors holds the update lock (lock held).
bool locked(HWND h) {
    const State& s = st();
    if (!s.locked_update) return false;
    // The walk goes up through the parents and ends at the desktop or at a handle that no longer
    // resolves.
    for (Window* w = find_window(h); w && w->h != s.desktop; w = find_window(w->parent))
        if (w->h == s.locked_update) return true;
    return false;
}

HDC get_dc(HWND hwnd, Dc::Kind kind) {
    return entry(static_cast<HDC>(nullptr), [&]() -> HDC {
        Lock lk(st().m);
        Dc dc;
        if (!hwnd) {
            dc.kind = Dc::Kind::screen;
        } else {
            if (!find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE)) return nullptr;
            dc.kind = kind;
            dc.window = hwnd;
            // Taken once, when the context is made: locking or unlocking the window later does not
            // change a context already handed out.
            dc.locked = locked(hwnd);
        }
        HDC h = add_dc(dc);
        if (!h) set_error(ERROR_NOT_ENOUGH_MEMORY);
        return h;
    });
}

}  // namespace

namespace kv::sub {

void Surface::resize(int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == width && h == height) return;
    // Rows are copied one by one into a new zeroed buffer because the row length changes: going
    // from 4 to 6 pixels wide, row 1 moves from index 4 to index 6. Content stays anchored at the
    // top left, and newly gained area is 0.
    std::vector<uint32_t> next(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const int rows = std::min(h, height), cols = std::min(w, width);
    for (int y = 0; y < rows; ++y)
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, cols,
                    next.begin() + static_cast<ptrdiff_t>(y) * w);
    pixels.swap(next);
    width = w;
    height = h;
}

void Surface::fill(const RECT& r, uint32_t pixel) {
    // Clipping to the surface keeps the writes within the vector; an empty overlap has top equal
    // to bottom, so the loop does not run.
    const RECT c = common(r, RECT{0, 0, width, height});
    for (int y = c.top; y < c.bottom; ++y)
        std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width + c.left, c.right - c.left, pixel);
}

// Creates the surface on first use and fits it to the window rectangle on each call, so a size
// change takes effect at the next drawing or reading. Resizing replaces the pixel buffer, so
// pointers into it do not survive.
std::shared_ptr<Surface> window_surface(Window& w) {
    if (!w.surface) w.surface = std::make_shared<Surface>();
    // A minimized window keeps the surface it had: it is drawn again at its
    // restored size.
    if (!(w.style & WS_MINIMIZE) || w.surface->pixels.empty()) w.surface->resize(width(w.rect), height(w.rect));
    return w.surface;
}

HDC add_dc(const Dc& dc) { return as_handle<HDC>(tables().dcs.add(dc)); }
Dc* find_dc(HDC h) { return tables().dcs.find(hv(h)); }
void remove_dc(HDC h) { tables().dcs.remove(hv(h)); }

HGDIOBJ add_object(const GdiObject& object) { return as_handle<HGDIOBJ>(tables().objects.add(object)); }
GdiObject* find_object(HGDIOBJ h) { return tables().objects.find(hv(h)); }
void remove_object(HGDIOBJ h) { tables().objects.remove(hv(h)); }

// Turns a context into a surface, an origin to add to its coordinates, and a clip in surface
// coordinates. It is worked out anew for each operation, so a context follows its window when that
// moves or changes size. On failure out is left untouched.
bool resolve_dc(HDC h, DrawTarget* out) {
    Dc* dc = find_dc(h);
    if (!dc) return false;
    DrawTarget t;
    if (dc->kind == Dc::Kind::memory) {
        t.surface = dc->surface;
        // A memory context may have no surface; that still resolves, so callers must test
        // t.surface before using it.
        if (t.surface) t.clip = RECT{0, 0, t.surface->width, t.surface->height};
        *out = t;
        return true;
    }
    // The window may have been destroyed since the context was obtained; the context then no
    // longer resolves.
    Window* w = find_window(dc->kind == Dc::Kind::screen ? st().desktop : dc->window);
    if (!w) return false;
    t.surface = window_surface(*w);
    const POINT o = parent_client_origin_on_screen(*w);
    t.screen = POINT{w->rect.left + o.x, w->rect.top + o.y};
    RECT area{0, 0, width(w->rect), height(w->rect)};
    if (dc->kind == Dc::Kind::client) {
        // Both rectangles share one coordinate system, so their difference is the offset of the
        // client area within the surface. With rect.left 100 and client.left 108, client x 0 is
        // surface column 8.
        t.origin = POINT{w->client.left - w->rect.left, w->client.top - w->rect.top};
        area = RECT{t.origin.x, t.origin.y, t.origin.x + width(w->client), t.origin.y + height(w->client)};
    }
    // The surface can differ in size from the window, as a minimized window keeps its old one,
    // hence the second intersection.
    t.clip = dc->locked ? RECT{0, 0, 0, 0} : common(area, RECT{0, 0, t.surface->width, t.surface->height});
    *out = t;
    return true;
}

bool brush_color(HBRUSH brush, COLORREF* out) {
    if (GdiObject* o = find_object(brush)) {
        if (o->kind != GdiObject::Kind::brush) return false;
        *out = o->color;
        return true;
    }
    const uint64_t v = hv(brush);
    // Real brush handles start far above these small values, so the two cannot be confused.
    // COLOR_WINDOW + 1 is 6 and reads entry 5, 0xFFFFFF; a null brush is 0 and is refused.
    if (v >= 1 && v <= static_cast<uint64_t>(kSysColorCount)) {
        *out = kSysColors[v - 1];
        return true;
    }
    return false;
}

}  // namespace kv::sub

namespace {

// The context's pixel at (x, y) in its own coordinates, or null outside its
// surface or clip (lock held).
uint32_t* pixel_of(HDC hdc, int x, int y) {
    DrawTarget t;
    if (!resolve_dc(hdc, &t)) return nullptr;
    const int sx = x + t.origin.x, sy = y + t.origin.y;
    if (!t.surface || !inside(t.clip, sx, sy)) return nullptr;
    // Points into the surface's buffer, so it must be used before the lock is released.
    return &t.surface->at(sx, sy);
}

}  // namespace

extern "C" HDC GetDC(HWND hwnd) { return get_dc(hwnd, Dc::Kind::client); }

extern "C" HDC GetWindowDC(HWND hwnd) { return get_dc(hwnd, Dc::Kind::window); }

// The window argument is ignored; the context handle alone decides.
extern "C" int ReleaseDC(HWND, HDC hdc) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        Dc* dc = find_dc(hdc);
        if (!dc || dc->kind == Dc::Kind::memory) return 0;
        remove_dc(hdc);
        return 1;
    });
}

extern "C" HBRUSH CreateSolidBrush(COLORREF color) {
    return entry(static_cast<HBRUSH>(nullptr), [&]() -> HBRUSH {
        Lock lk(st().m);
        GdiObject brush;
        brush.kind = GdiObject::Kind::brush;
        brush.color = color & 0x00FFFFFF;
        HGDIOBJ h = add_object(brush);
        if (!h) set_error(ERROR_NOT_ENOUGH_MEMORY);
        return static_cast<HBRUSH>(h);
    });
}

extern "C" int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return entry(0, [&]() -> int {
        Lock lk(st().m);
        DrawTarget t;
        COLORREF color;
        // Evaluated left to right, so color is set only once the rectangle and the context have
        // passed.
        if (!rect || !resolve_dc(hdc, &t) || !brush_color(brush, &color)) {
            set_error(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const RECT r{rect->left + t.origin.x, rect->top + t.origin.y, rect->right + t.origin.x,
                     rect->bottom + t.origin.y};
        // The rectangle is already in surface coordinates here, as is the clip.
        if (t.surface) t.surface->fill(common(r, t.clip), to_pixel(color));
        return 1;
    });
}

extern "C" BOOL DeleteObject(HGDIOBJ object) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        // Only the object table is searched, so context handles and COLOR_ + 1 values fail here.
        if (!find_object(object)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        remove_object(object);
        return TRUE;
    });
}

extern "C" COLORREF GetPixel(HDC hdc, int x, int y) {
    return entry(static_cast<COLORREF>(CLR_INVALID), [&]() -> COLORREF {
        Lock lk(st().m);
        const uint32_t* p = pixel_of(hdc, x, y);
        return p ? to_colorref(*p) : CLR_INVALID;
    });
}

extern "C" COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    return entry(static_cast<COLORREF>(CLR_INVALID), [&]() -> COLORREF {
        Lock lk(st().m);
        uint32_t* p = pixel_of(hdc, x, y);
        if (!p) return CLR_INVALID;
        *p = to_pixel(color);
        return color & 0x00FFFFFF;
    });
}

extern "C" DWORD GetSysColor(int index) {
    return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0;
}

extern "C" DWORD GetGuiResources(HANDLE process, DWORD flags) {
    return entry(0u, [&]() -> DWORD {
        if (process != GetCurrentProcess() || flags != GR_GDIOBJECTS) return 0;
        Lock lk(st().m);
        return static_cast<DWORD>(tables().dcs.records.size() + tables().objects.records.size());
    });
}
