#include "host/layout.hpp"

#include "host/catalogue.hpp"

namespace kv::sketchup {

bool refresh_layout() {
    HWND main = catalogue.main_window;
    const BOOL enabled = IsWindowEnabled(main);
    EnableWindow(main, FALSE);
    const LRESULT answer = SendMessageW(main, WM_SIZE, SIZE_RESTORED, 0);
    EnableWindow(main, enabled);
    RedrawWindow(main, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    return answer == 0;
}

}  // namespace kv::sketchup
