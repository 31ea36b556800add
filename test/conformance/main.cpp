// Runs the substitute's native tests against real Win32. The host process
// has the common controls loaded (its bars are status bars, tab controls and
// toolbars), so their window classes are registered first, as there.
#include <gtest/gtest.h>

#include "platform/win32.hpp"

#include <commctrl.h>

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_BAR_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&icc);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
