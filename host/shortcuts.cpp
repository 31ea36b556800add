#include "host/shortcuts.hpp"

#include <map>
#include <unordered_map>

#include "core/host_cache.hpp"
#include "core/protect.hpp"
#include "core/text.hpp"
#include "core/utf16.hpp"
#include "host/catalogue.hpp"
#include "host/integration.hpp"
#include "host/menu_paths.hpp"
#include "keyboard/key_tables.hpp"

namespace kv::sketchup {

namespace {

constexpr UINT kDeferral = 10;  // ms: time for the host to run the command itself

// Host UI thread only.
std::map<KeyCombination, std::uint64_t> g_table;
std::uint64_t g_pending = 0;  // the command the timer sends; 0 when none
UINT_PTR g_timer = 0;

// The UTF-16 text of a Ruby String; false when it cannot be converted
// (text not valid in its encoding, no memory).
bool utf16_of(VALUE str, std::u16string* out) {
    WideText text;
    if (!protect([&] {
             text = text_arg(str);
             return Qnil;
         }).ok())
        return false;
    out->resize(text.length);
    for (std::size_t i = 0; i < text.length; ++i) (*out)[i] = static_cast<char16_t>(text.ptr[i]);
    RB_GC_GUARD(text.holder);
    return true;
}

// The host's names of keys translated back to English: the key of the
// translation table whose value is the name (Hash#key). A name the table
// does not translate, or translates from something that is not a String,
// stays as it is. Each name is asked once per build.
class Translator {
  public:
    explicit Translator(VALUE table) : table_(table) {}

    std::u16string english(const std::u16string& name) {
        if (NIL_P(table_) || name.empty()) return name;
        auto known = cache_.find(name);
        if (known != cache_.end()) return known->second;
        std::string utf8(utf8_size_of_utf16(name.data(), name.size()), '\0');
        utf16_to_utf8(name.data(), name.size(), &utf8[0]);
        const char* bytes = utf8.data();
        const long length = static_cast<long>(utf8.size());
        const VALUE table = table_;
        const Protected key = protect([=] { return rb_funcall(table, host.ids.key, 1, rb_utf8_str_new(bytes, length)); });
        std::u16string result = name;
        if (key.ok() && RB_TYPE_P(key.value, T_STRING)) {
            std::u16string translated;
            if (utf16_of(key.value, &translated)) result = translated;
        }
        cache_.emplace(name, result);
        return result;
    }

  private:
    VALUE table_;  // reachable from the caller's stack for as long as the build runs
    std::unordered_map<std::u16string, std::u16string> cache_;
};

// The host's translation table: LanguageHandler.new("Localizable.strings")
// and its @strings; nil when there is none to read.
VALUE translation_table() {
    const Protected strings = protect([] {
        VALUE file = rb_utf8_str_new_cstr("Localizable.strings");
        VALUE handler = rb_class_new_instance(1, &file, host.classes.cLanguageHandler);
        return rb_ivar_get(handler, rb_intern("@strings"));
    });
    return strings.ok() && RB_TYPE_P(strings.value, T_HASH) ? strings.value : Qnil;
}

// The host's shortcut list; nil when it cannot be had.
VALUE host_shortcuts() {
    const Protected list = protect([] { return rb_funcall(host.classes.mSketchup, host.ids.get_shortcuts, 0); });
    return list.ok() && RB_TYPE_P(list.value, T_ARRAY) ? list.value : Qnil;
}

// Sends the waiting command, unless the host ran the same command itself
// since the key was pressed. WM_COMMAND carries command ids in its low word,
// so that is what is compared.
void send_pending() {
    if (g_timer) KillTimer(nullptr, g_timer);
    g_timer = 0;
    const std::uint64_t command = g_pending;
    if (command != 0 && static_cast<WORD>(command) != state.last_host_command)
        SendMessageW(catalogue.main_window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    g_pending = 0;
    state.last_host_command = 0;
}

void CALLBACK deferred_send(HWND, UINT, UINT_PTR id, DWORD) {
    if (id != g_timer) {  // a timer of an earlier command, already sent
        KillTimer(nullptr, id);
        return;
    }
    send_pending();
}

}  // namespace

std::vector<std::u16string> shortcut_key_names(const std::u16string& key_text) {
    std::vector<std::u16string> names;
    std::u16string name;
    for (std::size_t i = 0; i < key_text.size(); ++i) {
        if (key_text[i] == u'+' && i + 1 < key_text.size()) {
            names.push_back(name);
            name.clear();
        } else {
            name.push_back(key_text[i]);
        }
    }
    names.push_back(name);
    return names;
}

void add_key_name(KeyCombination& combination, const std::u16string& name) {
    if (name.empty()) return;  // "Ctrl++S" or a leading "+": nothing named
    std::u16string folded(name);
    for (char16_t& c : folded) c = keys::fold_key_unit(c);
    if (folded == u"ctrl")
        combination.ctrl = true;
    else if (folded == u"alt")
        combination.alt = true;
    else if (folded == u"shift")
        combination.shift = true;
    else
        combination.key = keys::key_tables().code_of(folded.data(), folded.size());
}

void rebuild_shortcut_table() {
    g_table.clear();
    VALUE table = translation_table();
    MenuPathMap paths;
    walk_menu(reinterpret_cast<std::uintptr_t>(catalogue.menu_bar), u"", paths);
    VALUE list = host_shortcuts();
    if (NIL_P(list)) return;
    Translator translator(table);
    // Read with rb_ary_entry each time: the translations run Ruby code,
    // which may change the list under the loop.
    for (long i = 0; i < RARRAY_LEN(list); ++i) {
        const VALUE entry = rb_ary_entry(list, i);
        std::u16string line;
        if (!RB_TYPE_P(entry, T_STRING) || !utf16_of(entry, &line)) continue;
        const std::size_t tab = line.find(u'\t');
        if (tab == std::u16string::npos) continue;
        const auto target = paths.find(line.substr(tab + 1));
        // Only commands: a path that names a submenu has no command to send.
        if (target == paths.end() || target->second.submenu) continue;
        KeyCombination combination;
        for (const std::u16string& name : shortcut_key_names(line.substr(0, tab)))
            add_key_name(combination, translator.english(name));
        g_table[combination] = target->second.value;
    }
    RB_GC_GUARD(table);
    RB_GC_GUARD(list);
}

bool has_shortcuts() { return !g_table.empty(); }

bool run_shortcut(const KeyCombination& combination) {
    const auto found = g_table.find(combination);
    if (found == g_table.end()) return false;
    // A command still waiting is sent first: the host has had the key that
    // asked for it (and anything it posted for it) before this key came, so
    // nothing is lost when shortcuts follow each other within 10 ms.
    if (g_pending != 0) send_pending();
    g_pending = found->second;
    state.last_host_command = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, kDeferral, deferred_send);
    if (timer == 0) {
        g_pending = 0;  // no timer, no send
        return true;
    }
    g_timer = timer;
    return true;
}

void clear_shortcut_table() {
    g_table.clear();
    g_pending = 0;
    if (g_timer) KillTimer(nullptr, g_timer);
    g_timer = 0;
}

}  // namespace kv::sketchup
