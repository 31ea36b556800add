// KAVRO::Window: layered attributes and the window's icon.
#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/host_values.hpp"
#include "core/text.hpp"
#include "win32/window.hpp"

namespace kv::window {
namespace {

// ---- Layered attributes

VALUE get_layered_attributes(VALUE, VALUE w) {
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    // A window without attributes (not layered, or never given any) reads as zeros.
    if (!GetLayeredWindowAttributes(window_arg(w), &key, &alpha, &flags)) key = alpha = flags = 0;
    VALUE colour = rb_ary_new_from_args(3, INT2NUM(key & 0xFF), INT2NUM((key >> 8) & 0xFF), INT2NUM((key >> 16) & 0xFF));
    return rb_ary_new_from_args(3, colour, INT2NUM(alpha), UINT2NUM(flags));
}

// The key colour is [red, green, blue] (each a byte argument) or a COLORREF.
COLORREF key_arg(VALUE key) {
    if (!RB_TYPE_P(key, T_ARRAY)) return arg_u32(key);
    const COLORREF red = arg_byte(rb_ary_entry(key, 0));
    const COLORREF green = arg_byte(rb_ary_entry(key, 1));
    const COLORREF blue = arg_byte(rb_ary_entry(key, 2));
    return red | green << 8 | blue << 16;
}

VALUE set_layered_attributes(VALUE, VALUE w, VALUE key, VALUE alpha, VALUE flags) {
    const HWND h = window_arg(w);
    const COLORREF colour = key_arg(key);
    const BYTE opacity = arg_byte(alpha);
    return bool_result(SetLayeredWindowAttributes(h, colour, opacity, arg_u32(flags)));
}

// ---- Background

// The class brushes set_background_color made. The brush a class had
// before is deleted when it is one of these; any other (a system colour, a
// brush of the program's own) is left alone.
std::unordered_set<HBRUSH> g_brushes;

// The window's class paints its background in the colour from now on, and
// the client area is filled with it at once; a class that refuses the brush
// (another process's) keeps its own and nothing is painted. The third
// argument is accepted and changes nothing.
VALUE set_background_color(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 2, 3);
    const HWND h = window_arg(argv[0]);
    const ColorRGBA colour = color_arg(argv[1]);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour.r | colour.g << 8 | colour.b << 16));
    if (!brush) return Qnil;
    bool kept = false;
    try {
        g_brushes.insert(brush);
        kept = true;
    } catch (const std::bad_alloc&) {
    }
    if (!kept) {
        DeleteObject(brush);
        rb_raise(rb_eNoMemError, "failed to allocate memory");
    }
    // 0 is also the answer for a class that had no brush: the last error
    // tells a refusal (the class of another process's window) apart.
    SetLastError(0);
    const auto before = reinterpret_cast<HBRUSH>(SetClassLongPtrW(h, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush)));
    if (!before && GetLastError() != 0) {
        // Refused: nothing keeps the new brush, and the window keeps its
        // own background.
        g_brushes.erase(brush);
        DeleteObject(brush);
        return Qnil;
    }
    if (before && before != brush && g_brushes.erase(before)) DeleteObject(before);
    if (HDC dc = GetDC(h)) {
        RECT r{0, 0, 0, 0};
        GetClientRect(h, &r);
        FillRect(dc, &r, brush);
        ReleaseDC(h, dc);
    }
    return Qnil;
}

// ---- Icons

// The icons set_icon loaded, with the window each was given to. An icon is
// destroyed when set_icon gives its window another one, or at a later
// set_icon once its window is gone; while the window shows it, it stays.
std::unordered_map<HICON, HWND> g_icons;

void drop_icon(HICON icon) {
    auto it = g_icons.find(icon);
    if (it == g_icons.end()) return;
    g_icons.erase(it);
    DestroyIcon(icon);
}

void drop_icons_of_gone_windows() {
    for (auto it = g_icons.begin(); it != g_icons.end();) {
        if (IsWindow(it->second)) {
            ++it;
            continue;
        }
        DestroyIcon(it->first);
        it = g_icons.erase(it);
    }
}

VALUE set_icon(VALUE, VALUE w, VALUE path) {
    const HWND h = window_arg(w);
    WideText file = text_arg(path);
    auto* units = const_cast<WCHAR*>(file.ptr);  // this call's own copy
    std::replace(units, units + file.length, static_cast<WCHAR>('/'), static_cast<WCHAR>('\\'));
    auto icon = static_cast<HICON>(LoadImageW(nullptr, units, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE));
    RB_GC_GUARD(file.holder);
    if (!icon) return Qfalse;
    // The null window takes no icon: nothing keeps this one.
    if (!h) {
        DestroyIcon(icon);
        return Qfalse;
    }
    bool kept = false;
    try {
        drop_icons_of_gone_windows();
        g_icons.emplace(icon, h);
        kept = true;
    } catch (const std::bad_alloc&) {
    }
    if (!kept) {
        DestroyIcon(icon);
        rb_raise(rb_eNoMemError, "failed to allocate memory");
    }
    const auto small_before = reinterpret_cast<HICON>(SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    const auto big_before = reinterpret_cast<HICON>(SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)));
    if (small_before && small_before != icon) drop_icon(small_before);
    if (big_before && big_before != icon && big_before != small_before) drop_icon(big_before);
    return Qtrue;
}

const Function kFunctions[] = {
    fn<1>("get_layered_attributes", get_layered_attributes),
    fn<4>("set_layered_attributes", set_layered_attributes),
    fn<-1>("set_background_color", set_background_color),
    fn<2>("set_icon", set_icon),
};

}  // namespace

void define_appearance_functions(VALUE mWindow) { define_module_functions(mWindow, kFunctions); }

}  // namespace kv::window
