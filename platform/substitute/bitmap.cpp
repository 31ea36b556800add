// Memory device contexts, bitmaps and BitBlt over the surfaces of
// surface.hpp.
#include "bitmap.hpp"

#include <map>
#include <mutex>

#include "surface.hpp"

using namespace kv::sub;

namespace {

// The bitmap selected into each memory context (guarded by st().m): the
// context's own 1×1 bitmap until another is selected.
struct Selection {
    HGDIOBJ selected = nullptr;
    HGDIOBJ own = nullptr;  // made with the context, deleted with it
};

std::map<uint64_t, Selection>& selections() {
    static auto* table = new std::map<uint64_t, Selection>();
    return *table;
}

// The context a bitmap is selected into, or NULL.
HDC holder_of(HGDIOBJ bitmap) {
    for (const auto& [dc, s] : selections())
        if (s.selected == bitmap) return as_handle<HDC>(dc);
    return nullptr;
}

RECT common(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// The bitmap's surface, or null for a handle that is no bitmap.
std::shared_ptr<Surface> surface_of(HGDIOBJ h) {
    GdiObject* o = find_object(h);
    return o && o->kind == GdiObject::Kind::bitmap ? o->surface : nullptr;
}

// Bitmaps come and go in pairs of calls (a capture makes one, copies it
// and deletes it): the pixel blocks of the last few deleted ones are kept
// for the next, so a large bitmap costs no fresh pages each time.
constexpr size_t kKeptSurfaces = 2;
std::mutex g_kept_mutex;
std::vector<Surface*>& kept_surfaces() {
    static auto* kept = new std::vector<Surface*>();
    return *kept;
}

void keep_or_free(Surface* s) {
    {
        std::lock_guard<std::mutex> lk(g_kept_mutex);
        auto& kept = kept_surfaces();
        if (kept.size() < kKeptSurfaces && s->pixels.capacity() > 4096) {
            try {
                kept.push_back(s);
                return;
            } catch (...) {
            }
        }
    }
    delete s;
}

// A surface of cx × cy black pixels, in a kept pixel block when one is large
// enough.
std::shared_ptr<Surface> black_surface(int cx, int cy) {
    const size_t n = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    Surface* s = nullptr;
    {
        std::lock_guard<std::mutex> lk(g_kept_mutex);
        auto& kept = kept_surfaces();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if ((*it)->pixels.capacity() >= n) {
                s = *it;
                kept.erase(it);
                break;
            }
        }
    }
    std::unique_ptr<Surface> owned(s ? s : new Surface);
    owned->pixels.assign(n, 0);
    owned->width = cx;
    owned->height = cy;
    std::shared_ptr<Surface> shared(owned.get(), keep_or_free);
    owned.release();
    return shared;
}

HGDIOBJ new_bitmap(int cx, int cy) {
    GdiObject bitmap;
    bitmap.kind = GdiObject::Kind::bitmap;
    bitmap.surface = black_surface(cx, cy);
    return add_object(bitmap);
}

}  // namespace

namespace kv::sub {

bool bitmap_pixels(HBITMAP bitmap, int* width, int* height, const unsigned** pixels) {
    std::shared_ptr<Surface> s = surface_of(bitmap);
    if (!s) return false;
    *width = s->width;
    *height = s->height;
    *pixels = s->pixels.data();
    return true;
}

}  // namespace kv::sub

extern "C" HDC CreateCompatibleDC(HDC hdc) {
    return entry(static_cast<HDC>(nullptr), [&]() -> HDC {
        Lock lk(st().m);
        if (hdc && !find_dc(hdc)) {
            set_error(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        HGDIOBJ own = new_bitmap(1, 1);
        if (!own) {
            set_error(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        Dc dc;
        dc.kind = Dc::Kind::memory;
        dc.surface = surface_of(own);
        HDC h = add_dc(dc);
        if (!h) {
            remove_object(own);
            set_error(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        try {
            selections()[hv(h)] = Selection{own, own};
        } catch (...) {
            remove_dc(h);
            remove_object(own);
            throw;
        }
        return h;
    });
}

extern "C" HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    return entry(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
        Lock lk(st().m);
        // 32-bit pixels: at most 2^31 bytes, as one GDI bitmap.
        if (!find_dc(hdc) || cx < 0 || cy < 0 || static_cast<int64_t>(cx) * cy > (int64_t{1} << 29)) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // An empty size gives a bitmap of one pixel.
        HGDIOBJ h = cx == 0 || cy == 0 ? new_bitmap(1, 1) : new_bitmap(cx, cy);
        if (!h) set_error(ERROR_NOT_ENOUGH_MEMORY);
        return static_cast<HBITMAP>(h);
    });
}

extern "C" HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    return entry(static_cast<HGDIOBJ>(nullptr), [&]() -> HGDIOBJ {
        Lock lk(st().m);
        Dc* dc = find_dc(hdc);
        auto it = selections().find(hv(hdc));
        std::shared_ptr<Surface> surface = surface_of(object);
        if (!dc || dc->kind != Dc::Kind::memory || it == selections().end() || !surface) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const HDC holder = holder_of(object);
        if (holder && holder != hdc) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const HGDIOBJ before = it->second.selected;
        it->second.selected = object;
        dc->surface = surface;
        return before;
    });
}

extern "C" BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        DrawTarget to, from;
        if ((rop & ~static_cast<DWORD>(CAPTUREBLT)) != SRCCOPY || !resolve_dc(dst, &to) ||
            !resolve_dc(src, &from)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (!to.surface || !from.surface || cx <= 0 || cy <= 0) return TRUE;
        // The source rectangle on the source surface, clipped there; then
        // the destination it lands on, clipped there.
        const int64_t fx = int64_t{sx} + from.origin.x, fy = int64_t{sy} + from.origin.y;
        const int64_t tx = int64_t{x} + to.origin.x, ty = int64_t{y} + to.origin.y;
        const auto clamp = [](int64_t v) {
            return static_cast<LONG>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)));
        };
        const RECT source = common(RECT{clamp(fx), clamp(fy), clamp(fx + cx), clamp(fy + cy)}, from.clip);
        const int64_t dx = tx - fx, dy = ty - fy;  // source to destination
        const RECT target = common(RECT{clamp(source.left + dx), clamp(source.top + dy), clamp(source.right + dx),
                                        clamp(source.bottom + dy)},
                                   to.clip);
        const int w = target.right - target.left;
        if (w <= 0) return TRUE;
        const int h = target.bottom - target.top;
        const auto source_row = [&](int r) {
            return &from.surface->at(static_cast<int>(target.left - dx), static_cast<int>(target.top + r - dy));
        };
        if (to.surface != from.surface) {
            for (int r = 0; r < h; ++r) std::copy(source_row(r), source_row(r) + w, &to.surface->at(target.left, target.top + r));
            return TRUE;
        }
        // Within one surface the rectangles may overlap: read whole before writing.
        std::vector<uint32_t> block(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int r = 0; r < h; ++r) std::copy(source_row(r), source_row(r) + w, block.begin() + static_cast<long>(r) * w);
        for (int r = 0; r < h; ++r)
            std::copy(block.begin() + static_cast<long>(r) * w, block.begin() + static_cast<long>(r + 1) * w,
                      &to.surface->at(target.left, target.top + r));
        return TRUE;
    });
}

extern "C" BOOL DeleteDC(HDC hdc) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Dc* dc = find_dc(hdc);
        auto it = selections().find(hv(hdc));
        if (!dc || dc->kind != Dc::Kind::memory || it == selections().end()) {
            set_error(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        remove_object(it->second.own);
        selections().erase(it);
        remove_dc(hdc);
        return TRUE;
    });
}
