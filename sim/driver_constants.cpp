// KavroSim: the Win32 constants tests and the desktop builders use, by
// their Win32 names (KavroSim::WM_SIZE, KavroSim::WS_VISIBLE, ...).
#include "driver.hpp"

#include <utility>

namespace kv::sim {
namespace {

// Publishes Win32 constants to Ruby under their own names, so scripts can write the names instead
// of raw numbers. Two static tables hold the data: one for 32-bit unsigned values such as
// messages, styles and flags, the other for signed window data indexes. define_constants walks
// both and defines a Ruby constant on the given module for each row, so a new constant needs only
// a new row in the table that fits its sign.
struct Constant {
    // Points at a string literal made by the macro, so it lives as long as the program and nothing
    // frees it. It has to start with a capital letter, as Ruby requires of a constant.
    const char* name;
    // Stays within 0 to 4294967295, because the macro narrows to DWORD before it widens.
    unsigned long long value;
};

// #name turns the argument into text before macro expansion, so KV_C(WM_SIZE) gives "WM_SIZE" and
// 5; wrapping KV_C in another macro would expand the name first and lose it. The inner DWORD cast
// stops sign extension: a value with the top bit set, such as WS_POPUP (0x80000000), becomes
// 2147483648 and not a huge 64-bit number.
#define KV_C(name) \
    { #name, static_cast < unsigned long long>(static_cast <DWORD>(name)) }
// Different names may share a value, as SW_SHOWMAXIMIZED and SW_MAXIMIZE do (both 3), but a
// repeated name would make Ruby warn about an already initialized constant. Negative values don't
// belong here: -21 would come out as 4294967275.
const Constant kConstants[] = {
    // Messages.
    KV_C(WM_NULL),
    KV_C(WM_CREATE),
    KV_C(WM_DESTROY),
    KV_C(WM_MOVE),
    KV_C(WM_SIZE),
    KV_C(WM_ACTIVATE),
    KV_C(WM_SETFOCUS),
    KV_C(WM_KILLFOCUS),
    KV_C(WM_ENABLE),
    KV_C(WM_SETTEXT),
    KV_C(WM_GETTEXT),
    KV_C(WM_GETTEXTLENGTH),
    KV_C(WM_PAINT),
    KV_C(WM_CLOSE),
    KV_C(WM_QUIT),
    KV_C(WM_SHOWWINDOW),
    KV_C(WM_ACTIVATEAPP),
    KV_C(WM_CANCELMODE),
    KV_C(WM_GETMINMAXINFO),
    KV_C(WM_WINDOWPOSCHANGING),
    KV_C(WM_WINDOWPOSCHANGED),
    KV_C(WM_NOTIFY),
    KV_C(WM_STYLECHANGING),
    KV_C(WM_STYLECHANGED),
    KV_C(WM_GETICON),
    KV_C(WM_SETICON),
    KV_C(WM_NCCREATE),
    KV_C(WM_NCDESTROY),
    KV_C(WM_NCCALCSIZE),
    KV_C(WM_NCACTIVATE),
    KV_C(WM_KEYDOWN),
    KV_C(WM_KEYUP),
    KV_C(WM_CHAR),
    KV_C(WM_SYSKEYDOWN),
    KV_C(WM_SYSKEYUP),
    KV_C(WM_COMMAND),
    KV_C(WM_SYSCOMMAND),
    KV_C(WM_TIMER),
    KV_C(WM_MOUSEMOVE),
    KV_C(WM_LBUTTONDOWN),
    KV_C(WM_LBUTTONUP),
    KV_C(WM_LBUTTONDBLCLK),
    KV_C(WM_RBUTTONDOWN),
    KV_C(WM_RBUTTONUP),
    KV_C(WM_MBUTTONDOWN),
    KV_C(WM_MBUTTONUP),
    KV_C(WM_RBUTTONDBLCLK),
    KV_C(WM_MBUTTONDBLCLK),
    KV_C(WM_XBUTTONDOWN),
    KV_C(WM_XBUTTONUP),
    KV_C(WM_XBUTTONDBLCLK),
    KV_C(WM_MOUSELEAVE),
    KV_C(WM_MOUSEWHEEL),
    KV_C(WM_MOUSEHWHEEL),
    KV_C(WM_PARENTNOTIFY),
    KV_C(WM_ENTERMENULOOP),
    KV_C(WM_EXITMENULOOP),
    KV_C(WM_SIZING),
    KV_C(WM_MOVING),
    KV_C(WM_ENTERSIZEMOVE),
    KV_C(WM_EXITSIZEMOVE),
    KV_C(WM_USER),
    KV_C(WM_APP),
    // Styles.
    KV_C(WS_OVERLAPPED),
    KV_C(WS_POPUP),
    KV_C(WS_CHILD),
    KV_C(WS_MINIMIZE),
    KV_C(WS_VISIBLE),
    KV_C(WS_DISABLED),
    KV_C(WS_CLIPSIBLINGS),
    KV_C(WS_CLIPCHILDREN),
    KV_C(WS_MAXIMIZE),
    KV_C(WS_CAPTION),
    KV_C(WS_BORDER),
    KV_C(WS_DLGFRAME),
    KV_C(WS_VSCROLL),
    KV_C(WS_HSCROLL),
    KV_C(WS_SYSMENU),
    KV_C(WS_THICKFRAME),
    KV_C(WS_MINIMIZEBOX),
    KV_C(WS_MAXIMIZEBOX),
    KV_C(WS_OVERLAPPEDWINDOW),
    KV_C(WS_POPUPWINDOW),
    KV_C(WS_EX_DLGMODALFRAME),
    KV_C(WS_EX_NOPARENTNOTIFY),
    KV_C(WS_EX_TOPMOST),
    KV_C(WS_EX_TOOLWINDOW),
    KV_C(WS_EX_WINDOWEDGE),
    KV_C(WS_EX_CLIENTEDGE),
    KV_C(WS_EX_STATICEDGE),
    KV_C(WS_EX_APPWINDOW),
    KV_C(WS_EX_LAYERED),
    KV_C(WS_EX_NOACTIVATE),
    KV_C(WS_EX_CONTROLPARENT),
    // ShowWindow, SetWindowPos, WM_SIZE, WM_ACTIVATE, WM_SYSCOMMAND.
    KV_C(SW_HIDE),
    KV_C(SW_SHOWNORMAL),
    KV_C(SW_SHOWMINIMIZED),
    KV_C(SW_SHOWMAXIMIZED),
    KV_C(SW_MAXIMIZE),
    KV_C(SW_SHOWNOACTIVATE),
    KV_C(SW_SHOW),
    KV_C(SW_MINIMIZE),
    KV_C(SW_SHOWMINNOACTIVE),
    KV_C(SW_SHOWNA),
    KV_C(SW_RESTORE),
    KV_C(SWP_NOSIZE),
    KV_C(SWP_NOMOVE),
    KV_C(SWP_NOZORDER),
    KV_C(SWP_NOACTIVATE),
    KV_C(SWP_FRAMECHANGED),
    KV_C(SWP_SHOWWINDOW),
    KV_C(SWP_HIDEWINDOW),
    KV_C(SIZE_RESTORED),
    KV_C(SIZE_MINIMIZED),
    KV_C(SIZE_MAXIMIZED),
    KV_C(WA_INACTIVE),
    KV_C(WA_ACTIVE),
    KV_C(WA_CLICKACTIVE),
    KV_C(SC_MINIMIZE),
    KV_C(SC_MAXIMIZE),
    KV_C(SC_RESTORE),
    KV_C(SC_CLOSE),
    // WM_SIZING edges.
    KV_C(WMSZ_LEFT),
    KV_C(WMSZ_RIGHT),
    KV_C(WMSZ_TOP),
    KV_C(WMSZ_TOPLEFT),
    KV_C(WMSZ_TOPRIGHT),
    KV_C(WMSZ_BOTTOM),
    KV_C(WMSZ_BOTTOMLEFT),
    KV_C(WMSZ_BOTTOMRIGHT),
    // Tab control messages.
    KV_C(TCM_GETITEMCOUNT),
    KV_C(TCM_GETITEMRECT),
    KV_C(TCM_GETCURSEL),
    KV_C(TCM_SETCURSEL),
    KV_C(TCM_HITTEST),
    KV_C(TCM_INSERTITEMW),
    KV_C(TCM_DELETEITEM),
    KV_C(TCM_DELETEALLITEMS),
    // Menu flags.
    KV_C(MF_STRING),
    KV_C(MF_GRAYED),
    KV_C(MF_DISABLED),
    KV_C(MF_CHECKED),
    KV_C(MF_POPUP),
    KV_C(MF_SEPARATOR),
    KV_C(MF_BYPOSITION),
    // Process access rights.
    KV_C(PROCESS_VM_READ),
    KV_C(PROCESS_QUERY_INFORMATION),
};
#undef KV_C

// Negative window data indexes, as the Integers Win32 code passes.
const std::pair<const char*, int> kIndexes[] = {
    {"GWLP_WNDPROC", GWLP_WNDPROC},
    {"GWLP_HINSTANCE", GWLP_HINSTANCE},
    {"GWLP_HWNDPARENT", GWLP_HWNDPARENT},
    {"GWLP_ID", GWLP_ID},
    {"GWL_STYLE", GWL_STYLE},
    {"GWL_EXSTYLE", GWL_EXSTYLE},
    {"GWLP_USERDATA", GWLP_USERDATA},
};

}  // namespace

void define_constants(VALUE module) {
    // ULL2NUM keeps values above the signed 32-bit range positive in Ruby.
    for (const Constant& c : kConstants) rb_define_const(module, c.name, ULL2NUM(c.value));
    // INT2NUM keeps the sign, so GWLP_USERDATA reaches Ruby as -21.
    for (const auto& c : kIndexes) rb_define_const(module, c.first, INT2NUM(c.second));
}

}  // namespace kv::sim
