#include "host/layout.hpp"

#include "host/catalogue.hpp"

namespace kv::sketchup {

bool refresh_layout() {
    // Without a host main window there is nothing to lay out.
    return refresh_layout(catalogue.main_window);
}

bool refresh_layout(HWND main) {
    // A redraw of no window would redraw the whole desktop, every program's
    // windows with it.
    if (!main) return false;
    const BOOL enabled = IsWindowEnabled(main);
    EnableWindow(main, FALSE);
    const LRESULT answer = SendMessageW(main, WM_SIZE, SIZE_RESTORED, 0);
    EnableWindow(main, enabled);
    RedrawWindow(main, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    return answer == 0;
}

}  // namespace kv::sketchup
