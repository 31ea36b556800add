// KavroSim: menus and menu bars.
//
//   menu(h), set_menu(h, menu)
//   create_menu_bar(entries) -> menu
//   create_popup_menu(items) -> menu
//   destroy_menu(menu)       -> true/false
//
// Each entry of create_menu_bar is a popup: a title alone (the popup gets
// two items, "<title> Item 1" and "<title> Item 2", with the command ids
// (n + 1) * 100 + 1 and + 2 for the n-th title), or [title, items]. An item
// is [text, command id], [nil] (a separator), or [text, items] (a submenu);
// a third element gives the item's MF_ state flags (MF_CHECKED, MF_GRAYED,
// MF_DISABLED). A text may carry "&" markers and, after a TAB, the
// accelerator text the menu shows: "&Save\tCtrl+S".
#include "core/define.hpp"
#include "driver.hpp"

namespace kv::sim {
namespace {

VALUE menu(VALUE, VALUE h) { return handle_value(GetMenu(window_arg(h))); }

VALUE set_menu(VALUE, VALUE h, VALUE m) {
    HWND hwnd = window_arg(h);
    HMENU bar = menu_arg(m);
    return as_owner(hwnd, [&] { return SetMenu(hwnd, bar); }) ? Qtrue : Qfalse;
}

// ---- Phase 1: the entries as a plan of plain values (may raise)
//
// A plan item is [text holder or nil, command id Integer, flags Integer] or
// [text holder, [plan items...], flags] for a submenu; text holders are the
// Ruby Strings holding the UTF-16 text (core/text.hpp).

VALUE plan_items(VALUE items, int depth);

VALUE text_holder(VALUE text) { return wide_arg(text).holder; }

const WCHAR* holder_text(VALUE holder) { return reinterpret_cast<const WCHAR*>(RSTRING_PTR(holder)); }

VALUE plan_item(VALUE item, int depth) {
    Check_Type(item, T_ARRAY);
    VALUE text = rb_ary_entry(item, 0);
    VALUE second = rb_ary_entry(item, 1);
    VALUE flags = UINT2NUM(u32_arg(rb_ary_entry(item, 2), 0) & (MF_CHECKED | MF_GRAYED | MF_DISABLED));
    if (NIL_P(text)) return rb_ary_new_from_args(3, Qnil, INT2FIX(0), INT2FIX(0));
    if (RB_TYPE_P(second, T_ARRAY))
        return rb_ary_new_from_args(3, text_holder(text), plan_items(second, depth + 1), flags);
    return rb_ary_new_from_args(3, text_holder(text), UINT2NUM(u32_arg(second, 0)), flags);
}

VALUE plan_items(VALUE items, int depth) {
    Check_Type(items, T_ARRAY);
    if (depth > 16) rb_raise(rb_eArgError, "menus nested deeper than 16 levels");
    VALUE plan = rb_ary_new_capa(RARRAY_LEN(items));
    for (long i = 0; i < RARRAY_LEN(items); ++i) rb_ary_push(plan, plan_item(rb_ary_entry(items, i), depth));
    return plan;
}

VALUE plan_bar(VALUE entries) {
    Check_Type(entries, T_ARRAY);
    VALUE plan = rb_ary_new_capa(RARRAY_LEN(entries));
    for (long i = 0; i < RARRAY_LEN(entries); ++i) {
        VALUE entry = rb_ary_entry(entries, i);
        VALUE title = entry, items;
        if (RB_TYPE_P(entry, T_ARRAY)) {
            title = rb_ary_entry(entry, 0);
            items = rb_ary_entry(entry, 1);
        } else {
            VALUE t = rb_str_to_str(title);
            const int base = static_cast<int>((i + 1) * 100);
            items = rb_ary_new_from_args(
                2, rb_ary_new_from_args(2, rb_str_plus(t, rb_str_new_cstr(" Item 1")), INT2FIX(base + 1)),
                rb_ary_new_from_args(2, rb_str_plus(t, rb_str_new_cstr(" Item 2")), INT2FIX(base + 2)));
        }
        rb_ary_push(plan, rb_ary_new_from_args(3, text_holder(title), plan_items(items, 1), INT2FIX(0)));
    }
    return plan;
}

// ---- Phase 2: the menus from the plan (no Ruby call can raise here)

bool fill(HMENU menu, VALUE plan) {
    for (long i = 0; i < RARRAY_LEN(plan); ++i) {
        VALUE item = RARRAY_AREF(plan, i);
        VALUE holder = RARRAY_AREF(item, 0);
        VALUE second = RARRAY_AREF(item, 1);
        const UINT flags = static_cast<UINT>(NUM2ULL(RARRAY_AREF(item, 2)));
        if (NIL_P(holder)) {
            if (!AppendMenuW(menu, MF_SEPARATOR, 0, nullptr)) return false;
        } else if (RB_TYPE_P(second, T_ARRAY)) {
            HMENU popup = CreatePopupMenu();
            if (!popup) return false;
            if (!fill(popup, second) ||
                !AppendMenuW(menu, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(popup), holder_text(holder))) {
                DestroyMenu(popup);
                return false;
            }
        } else if (!AppendMenuW(menu, MF_STRING | flags, static_cast<UINT_PTR>(NUM2ULL(second)),
                                holder_text(holder))) {
            return false;
        }
    }
    return true;
}

VALUE create_menu_bar(VALUE, VALUE entries) {
    VALUE plan = plan_bar(entries);
    HMENU bar = CreateMenu();
    bool ok = bar != nullptr && fill(bar, plan);
    RB_GC_GUARD(plan);
    if (!ok) {
        if (bar) DestroyMenu(bar);
        rb_raise(rb_eRuntimeError, "could not build the menu bar");
    }
    return handle_value(bar);
}

VALUE create_popup_menu(VALUE, VALUE items) {
    VALUE plan = plan_items(items, 1);
    HMENU popup = CreatePopupMenu();
    bool ok = popup != nullptr && fill(popup, plan);
    RB_GC_GUARD(plan);
    if (!ok) {
        if (popup) DestroyMenu(popup);
        rb_raise(rb_eRuntimeError, "could not build the menu");
    }
    return handle_value(popup);
}

VALUE destroy_menu(VALUE, VALUE m) { return DestroyMenu(menu_arg(m)) ? Qtrue : Qfalse; }

const Function kFunctions[] = {
    fn<1>("menu", menu),
    fn<2>("set_menu", set_menu),
    fn<1>("create_menu_bar", create_menu_bar),
    fn<1>("create_popup_menu", create_popup_menu),
    fn<1>("destroy_menu", destroy_menu),
};

}  // namespace

void define_menus(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
