/*
 * Splits a registry path text into a root key, a subkey path and a value name, and builds the
 * prefix for paths relative to the host's key. The parser normalizes the separators, finds the
 * first and last of them, looks up the first component in a table of root names and then cuts the
 * text in place. The results point into the caller's buffer, which must outlive them and stay
 * unchanged while they are used.
 */
#include "registry/path.hpp"

#include <cstdio>

namespace kv::registry {

namespace {

struct RootName {
    const char* name;
    HKEY key;
};

// HKEY_ constants are not constant expressions, so the table is made on first use.
const RootName* root_names(std::size_t* count) {
    // Names must be lower case, since root_named folds only the text it compares with them.
    static const RootName names[] = {
        {"hkey_classes_root", HKEY_CLASSES_ROOT},
        {"hkey_current_user", HKEY_CURRENT_USER},
        {"hkey_local_machine", HKEY_LOCAL_MACHINE},
        {"hkey_users", HKEY_USERS},
        {"hkey_performance_data", HKEY_PERFORMANCE_DATA},
        {"hkey_performance_text", HKEY_PERFORMANCE_TEXT},
        {"hkey_performance_nlstext", HKEY_PERFORMANCE_NLSTEXT},
        {"hkey_current_config", HKEY_CURRENT_CONFIG},
        {"hkey_dyn_data", HKEY_DYN_DATA},
        {"hkey_current_user_local_settings", HKEY_CURRENT_USER_LOCAL_SETTINGS},
    };
    *count = sizeof names / sizeof names[0];
    return names;
}

bool is_separator(WCHAR c) { return c == '\\' || c == '/'; }

WCHAR ascii_lower(WCHAR c) { return c >= 'A' && c <= 'Z' ? static_cast<WCHAR>(c - 'A' + 'a') : c; }

// The root key named by text[0, length), without regard to case; nullptr for none.
HKEY root_named(const WCHAR* text, std::size_t length) {
    std::size_t count = 0;
    const RootName* names = root_names(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const char* name = names[i].name;
        std::size_t k = 0;
        while (k < length && name[k] && ascii_lower(text[k]) == static_cast<WCHAR>(name[k])) ++k;
        // Both must end together: hkey_current_user is a prefix of
        // hkey_current_user_local_settings, and neither may match the other.
        if (k == length && !name[k]) return names[i].key;
    }
    return nullptr;
}

const WCHAR kEmpty[1] = {0};

}  // namespace

std::size_t host_key_prefix(int major_version, WCHAR (&out)[kPrefixCapacity]) {
    char text[kPrefixCapacity];
    int n;
    if (major_version == 5)
        n = std::snprintf(text, sizeof text, "HKEY_CURRENT_USER\\Software\\Google\\Google SketchUp5\\");
    else if (major_version >= 6 && major_version <= 8)
        n = std::snprintf(text, sizeof text, "HKEY_CURRENT_USER\\Software\\Google\\SketchUp%d\\",
                          major_version);
    else
        n = std::snprintf(text, sizeof text, "HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 20%d\\",
                          major_version);
    // Even an 11-character version number gives 59 characters, so the text is not cut and length
    // stays within the buffer.
    const std::size_t length = n < 0 ? 0 : static_cast<std::size_t>(n);
    for (std::size_t i = 0; i <= length; ++i)
        out[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
    return length;
}

bool parse_path(WCHAR* text, std::size_t length, bool value_name, Path* out) {
    if (length == 0) return false;

    // Separators: "/" stands for "\"; none may lead or follow another.
    std::size_t separators = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (!is_separator(text[i])) continue;
        // Earlier separators are already rewritten, so this test also catches "//" and "/\".
        if (i == 0 || text[i - 1] == '\\') return false;
        text[i] = '\\';
        ++separators;
    }
    const bool trailing = text[length - 1] == '\\';
    const std::size_t components = separators + (trailing ? 0 : 1);
    if (trailing) text[--length] = 0;

    std::size_t first = 0;  // the first separator, or the end
    while (first < length && text[first] != '\\') ++first;
    std::size_t last = length;  // the last separator
    while (last > first && text[last - 1] != '\\') --last;
    if (last > first) --last;

    HKEY root = root_named(text, first);
    // On failure out is untouched, but the separators in text may already be changed.
    if (!root) return false;
    out->root = root;
    if (components == 1) {
        out->subkey = kEmpty;
        out->value = kEmpty;
    } else if (components == 2) {
        // For hkey_users/Foo the value form reads Foo in the root itself; the key form opens Foo.
        out->value = text + first + 1;
        out->subkey = value_name ? kEmpty : text + first + 1;
    } else {
        // With hkey_current_user/Software/Example/Size, first is 17 and last is 34: value is Size,
        // and the 0 written at 34 leaves Software\Example as subkey. Without value_name nothing is
        // cut, and subkey runs on through Size.
        out->value = text + last + 1;
        out->subkey = text + first + 1;
        if (value_name) text[last] = 0;
    }
    return true;
}

}  // namespace kv::registry
