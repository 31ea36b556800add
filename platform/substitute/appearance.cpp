// Layered window attributes and icons from files.
#include "state.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kv::sub;

namespace {

// Only the size is kept; the image's pixels are checked for their kind but not stored.
struct Icon {
    int width = 0;
    int height = 0;
};

// The icon directory of a ".ico" file.
constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;

// Low byte first, and without a bounds check: the caller must know that both bytes exist.
uint16_t u16_at(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before the shift, since a byte of 0x80 or more moved up by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

struct Entry {
    int width;
    int height;
    // Counted from the start of the file, not from the end of the directory.
    size_t offset;
    size_t size;
};

// The directory's entries, every one checked to lie within the file; false
// for a file that is no icon directory or points outside itself.
bool read_directory(const std::vector<uint8_t>& file, std::vector<Entry>* entries) {
    if (file.size() < kHeaderSize) return false;
    const uint16_t reserved = u16_at(file, 0), type = u16_at(file, 2), count = u16_at(file, 4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return false;
    // Checked before the loop so that its reads stay inside the file: three images need 6 + 16 * 3
    // = 54 bytes.
    if (file.size() < kHeaderSize + kEntrySize * count) return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kHeaderSize + kEntrySize * i;
        // A size byte of 0 means 256. The second entry starts at 22, so its byte count is read at
        // 30 and its offset at 34.
        Entry e{file[at] ? file[at] : 256, file[at + 1] ? file[at + 1] : 256, u32_at(file, at + 12),
                u32_at(file, at + 8)};
        // Compared without adding, so that no sum can wrap.
        if (e.size == 0 || e.offset > file.size() || e.size > file.size() - e.offset) return false;
        entries->push_back(e);
    }
    return true;
}

// Whether an image's bytes begin as a PNG file or a bitmap header does.
bool is_image(const std::vector<uint8_t>& file, const Entry& e) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Reading at the offset relies on read_directory having checked that the entry lies within the
    // file.
    if (e.size >= sizeof png && std::memcmp(&file[e.offset], png, sizeof png) == 0) return true;
    // A bitmap header opens with its own size, which must be at least 40 and fit within the image.
    // The first test also makes sure there are four bytes to read.
    return e.size >= 40 && u32_at(file, e.offset) >= 40 && u32_at(file, e.offset) <= e.size;
}

bool read_file(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Closes the file on every way out, also when growing the vector throws.
    struct Closer {
        FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    uint8_t chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) out->insert(out->end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; only this tells them apart. On false, out
    // may hold part of the file.
    return !std::ferror(f);
}

std::string file_path(LPCWSTR name) {
    // The length -1 makes the count include the terminating zero: "a.ico" gives 6, and the path is
    // cut back to 5 below.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string path(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, -1, &path[0], bytes, nullptr, nullptr);
    path.resize(static_cast<size_t>(bytes) - 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

extern "C" BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (!(w->ex_style & WS_EX_LAYERED)) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Marks that attributes were given; the style alone does not satisfy
        // GetLayeredWindowAttributes.
        w->layered = true;
        w->layered_key = key;
        w->layered_alpha = alpha;
        w->layered_flags = flags;
        return TRUE;
    });
}

extern "C" BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        Window* w = find_window(hwnd, ERROR_INVALID_WINDOW_HANDLE);
        if (!w) return FALSE;
        if (!(w->ex_style & WS_EX_LAYERED) || !w->layered) {
            set_error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (key) *key = w->layered_key;
        if (alpha) *alpha = w->layered_alpha;
        if (flags) *flags = w->layered_flags;
        return TRUE;
    });
}

extern "C" HANDLE LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    return entry(static_cast<HANDLE>(nullptr), [&]() -> HANDLE {
        if (type != IMAGE_ICON || !(flags & LR_LOADFROMFILE) || !name) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::vector<uint8_t> file;
        if (!read_file(file_path(name), &file)) {
            set_error(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        std::vector<Entry> entries;
        if (!read_directory(file, &entries)) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        int want_cx = cx, want_cy = cy;
        {
            Lock lk(st().m);
            // Only a dimension of 0 is replaced, each on its own; without the flag it stays 0 and
            // means the image's own size.
            if (want_cx == 0 && (flags & LR_DEFAULTSIZE)) want_cx = metric(SM_CXICON);
            if (want_cy == 0 && (flags & LR_DEFAULTSIZE)) want_cy = metric(SM_CYICON);
        }
        // The image nearest the size asked for; the first of equals.
        const Entry* best = &entries.front();
        // For 32 by 32, images of 16 by 16 and 48 by 48 both score 32, and the earlier one wins. A
        // dimension left at 0 adds nothing, so with both at 0 the first image is taken.
        auto distance = [&](const Entry& e) {
            return (want_cx ? std::abs(e.width - want_cx) : 0) + (want_cy ? std::abs(e.height - want_cy) : 0);
        };
        for (const Entry& e : entries)
            if (distance(e) < distance(*best)) best = &e;
        // Only the chosen image is checked; another one of an unknown kind does not make the load
        // fail.
        if (!is_image(file, *best)) {
            set_error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto icon = std::make_shared<Icon>();
        icon->width = want_cx ? want_cx : best->width;
        icon->height = want_cy ? want_cy : best->height;
        // The lock is taken only now, so the file is read and searched without holding up other
        // threads.
        Lock lk(st().m);
        const uint64_t h = st().handles.add(HandleKind::Icon, std::move(icon));
        if (!h) set_error(ERROR_NOT_ENOUGH_MEMORY);
        return as_handle<HANDLE>(h);
    });
}

extern "C" BOOL DestroyIcon(HICON icon) {
    return entry(FALSE, [&]() -> BOOL {
        Lock lk(st().m);
        // The lookup names the kind, so a handle of another kind is refused and not removed.
        if (!st().handles.find(hv(icon), HandleKind::Icon)) {
            set_error(ERROR_INVALID_ICON_HANDLE);
            return FALSE;
        }
        st().handles.remove(hv(icon));
        return TRUE;
    });
}
