// Hosts up to 8 keep each bar's state under a numbered key
// "Software\Google\SketchUp<major>\ToolbarsUser-Bar<i>" (i from 0 to 99),
// with the bar's identifier as "BarID" and its visibility as "Visible";
// later hosts keep one key per pane, "...\Workspace\BasePane-<id>", with
// "IsVisible".

#include "core/host_cache.hpp"
#include "host/registry_repair.hpp"
#include "platform/win32.hpp"

namespace kv::sketchup {
namespace {

constexpr DWORD kStatusBarId = 59393;  // 0xE801, the host frame's status bar
constexpr int kOldBarKeys = 100;

// Appends the decimal digits of a non-negative number; answers the end.
WCHAR* append_number(WCHAR* out, int n) {
    WCHAR digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<WCHAR>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) *out++ = digits[--count];
    *out = 0;
    return out;
}

WCHAR* append_text(WCHAR* out, const WCHAR* text) {
    while (*text) *out++ = *text++;
    *out = 0;
    return out;
}

void set_dword(HKEY key, const WCHAR* name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Every key opened on the way is closed again, the one written to included.
void repair_numbered_bar_keys(int major) {
    for (int i = 0; i < kOldBarKeys; ++i) {
        WCHAR path[96];
        WCHAR* end = append_text(path, KV_TEXT("Software\\Google\\SketchUp"));
        end = append_number(end, major);
        end = append_text(end, KV_TEXT("\\ToolbarsUser-Bar"));
        append_number(end, i);
        HKEY key = nullptr;
        if (RegOpenKeyW(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS) continue;
        DWORD type = REG_NONE, id = 0, size = sizeof id;
        const bool status_bar = RegQueryValueExW(key, KV_TEXT("BarID"), nullptr, &type, reinterpret_cast<BYTE*>(&id),
                                                 &size) == ERROR_SUCCESS &&
                                type == REG_DWORD && size == sizeof id && id == kStatusBarId;
        if (status_bar) set_dword(key, KV_TEXT("Visible"), 1);
        RegCloseKey(key);
        if (status_bar) return;
    }
}

void repair_pane_key(int major) {
    WCHAR path[96];
    WCHAR* end = append_text(path, KV_TEXT("Software\\SketchUp\\SketchUp 20"));
    end = append_number(end, major);
    append_text(end, KV_TEXT("\\Workspace\\BasePane-59393"));
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS) return;
    set_dword(key, KV_TEXT("IsVisible"), 1);
    RegCloseKey(key);
}

}  // namespace

void repair_status_bar_registry() {
    const int major = host.major_version < 0 ? 0 : host.major_version;
    if (major <= 8)
        repair_numbered_bar_keys(major);
    else
        repair_pane_key(major);
}

}  // namespace kv::sketchup
