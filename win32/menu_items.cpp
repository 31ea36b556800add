// The items of a menu. Menu arguments must be menus (or nil, the null menu);
// positions and command ids are signed 32-bit arguments. The functions
// ending in _by_pos find an item by its position, those ending in _by_id by
// its command id, anywhere in the menu's tree.

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/handles.hpp"
#include "core/protect.hpp"
#include "core/text.hpp"
#include "core/utf16.hpp"
#include "host/menu_paths.hpp"
#include "win32/menu_functions.hpp"

namespace kv::menu {
namespace {

MENUITEMINFOW item_info(UINT mask) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;  // 80
    info.fMask = mask;
    return info;
}

// The item's text as the menu holds it ("&" markers and accelerator text
// included); nil for a separator or an item that is not there. The first
// call learns the length, the second reads the text.
VALUE item_text(HMENU menu, UINT item, BOOL by_position) {
    MENUITEMINFOW info = item_info(MIIM_TYPE);
    if (!GetMenuItemInfoW(menu, item, by_position, &info)) return Qnil;
    const UINT length = info.cch;
    // The buffer is a Ruby String, so it is freed even if making the answer raises.
    VALUE buffer = rb_str_buf_new(static_cast<long>((length + 1) * sizeof(WCHAR)));
    auto* text = reinterpret_cast<WCHAR*>(RSTRING_PTR(buffer));
    info = item_info(MIIM_TYPE);
    info.dwTypeData = text;
    info.cch = length + 1;
    VALUE result = Qnil;
    if (GetMenuItemInfoW(menu, item, by_position, &info) == 1)
        result = string_from_counted_utf16(text, static_cast<int>(info.cch < length ? info.cch : length));
    RB_GC_GUARD(buffer);
    return result;
}

// One SetMenuItemInfoW call: the item becomes a plain string item.
VALUE set_item_text(HMENU menu, UINT item, BOOL by_position, VALUE text) {
    WideText wide = text_arg(text);
    MENUITEMINFOW info = item_info(MIIM_TYPE);
    info.fType = MFT_STRING;
    info.dwTypeData = const_cast<WCHAR*>(wide.ptr);
    info.cch = static_cast<UINT>(wide.length);
    const BOOL ok = SetMenuItemInfoW(menu, item, by_position, &info);
    RB_GC_GUARD(wide.holder);
    return bool_result(ok);
}

// Whether every bit of the flag is set in the item's state.
VALUE has_state(HMENU menu, UINT item, BOOL by_position, UINT flag) {
    MENUITEMINFOW info = item_info(MIIM_STATE);
    if (!GetMenuItemInfoW(menu, item, by_position, &info)) return Qfalse;
    return (info.fState & flag) == flag ? Qtrue : Qfalse;
}

HMENU menu_of(VALUE menu) { return menu_arg(menu, true); }
UINT item_of(VALUE item) { return static_cast<UINT>(arg_i32(item)); }

VALUE is_valid_p(VALUE, VALUE handle) {
    return IsMenu(reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(arg_u64(handle)))) == 1 ? Qtrue : Qfalse;
}

VALUE end_menu(VALUE) { return bool_result(EndMenu()); }

VALUE get_item_count(VALUE, VALUE menu) { return INT2NUM(GetMenuItemCount(menu_of(menu))); }

VALUE get_item_id(VALUE, VALUE menu, VALUE pos) {
    HMENU m = menu_of(menu);
    const int p = arg_i32(pos);
    return INT2NUM(static_cast<int>(GetMenuItemID(m, p)));
}

VALUE get_sub_menu(VALUE, VALUE menu, VALUE pos) {
    HMENU m = menu_of(menu);
    const int p = arg_i32(pos);
    return handle_result(GetSubMenu(m, p));
}

VALUE get_item_string_by_pos(VALUE, VALUE menu, VALUE pos) {
    HMENU m = menu_of(menu);
    return item_text(m, item_of(pos), TRUE);
}

VALUE get_item_string_by_id(VALUE, VALUE menu, VALUE id) {
    HMENU m = menu_of(menu);
    return item_text(m, item_of(id), FALSE);
}

VALUE set_item_string_by_pos(VALUE, VALUE menu, VALUE pos, VALUE text) {
    HMENU m = menu_of(menu);
    const UINT p = item_of(pos);
    return set_item_text(m, p, TRUE, text);
}

VALUE set_item_string_by_id(VALUE, VALUE menu, VALUE id, VALUE text) {
    HMENU m = menu_of(menu);
    const UINT i = item_of(id);
    return set_item_text(m, i, FALSE, text);
}

VALUE is_item_checked_by_pos_p(VALUE, VALUE menu, VALUE pos) {
    HMENU m = menu_of(menu);
    return has_state(m, item_of(pos), TRUE, MFS_CHECKED);
}

VALUE is_item_checked_by_id_p(VALUE, VALUE menu, VALUE id) {
    HMENU m = menu_of(menu);
    return has_state(m, item_of(id), FALSE, MFS_CHECKED);
}

VALUE is_item_grayed_by_pos_p(VALUE, VALUE menu, VALUE pos) {
    HMENU m = menu_of(menu);
    return has_state(m, item_of(pos), TRUE, MFS_GRAYED);
}

VALUE is_item_grayed_by_id_p(VALUE, VALUE menu, VALUE id) {
    HMENU m = menu_of(menu);
    return has_state(m, item_of(id), FALSE, MFS_GRAYED);
}

// The Hash of get_commands, made under protection: the path map lives in
// this frame, which a Ruby exception must not unwind.
Protected commands_hash(HMENU menu, const WCHAR* prefix, std::size_t prefix_length) {
    sketchup::MenuPathMap paths;
    std::u16string start(prefix_length, u'\0');
    for (std::size_t i = 0; i < prefix_length; ++i) start[i] = static_cast<char16_t>(prefix[i]);
    sketchup::walk_menu(reinterpret_cast<std::uintptr_t>(menu), start, paths);
    return protect([&] {
        VALUE hash = rb_hash_new();
        for (const auto& entry : paths) {
            const std::u16string& path = entry.first;
            VALUE key = rb_utf8_str_new(nullptr, static_cast<long>(utf8_size_of_utf16(path.data(), path.size())));
            utf16_to_utf8(path.data(), path.size(), RSTRING_PTR(key));
            rb_hash_aset(hash, key, ULL2NUM(entry.second.value));
        }
        return hash;
    });
}

// Every item of the menu tree by its path, in the order of the paths: the
// command id of a command, the handle of a submenu.
VALUE get_commands(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    HMENU m = menu_of(argv[0]);
    WideText prefix;
    if (argc == 2) prefix = text_arg(argv[1]);
    const Protected commands = commands_hash(m, prefix.ptr, prefix.length);
    RB_GC_GUARD(prefix.holder);
    if (!commands.ok()) rb_exc_raise(commands.error);
    return commands.value;
}

const Function kFunctions[] = {
    fn<1>("is_valid?", is_valid_p),
    fn<0>("end", end_menu),
    fn<1>("get_item_count", get_item_count),
    fn<2>("get_item_id", get_item_id),
    fn<2>("get_sub_menu", get_sub_menu),
    fn<2>("get_item_string_by_pos", get_item_string_by_pos),
    fn<2>("get_item_string_by_id", get_item_string_by_id),
    fn<3>("set_item_string_by_pos", set_item_string_by_pos),
    fn<3>("set_item_string_by_id", set_item_string_by_id),
    fn<2>("is_item_checked_by_pos?", is_item_checked_by_pos_p),
    fn<2>("is_item_checked_by_id?", is_item_checked_by_id_p),
    fn<2>("is_item_grayed_by_pos?", is_item_grayed_by_pos_p),
    fn<2>("is_item_grayed_by_id?", is_item_grayed_by_id_p),
    fn<-1>("get_commands", get_commands),
};

}  // namespace

void define_item_functions(VALUE mMenu) { define_module_functions(mMenu, kFunctions); }

}  // namespace kv::menu
