// The GDI+ flat API, for the code that writes images.
//
// On Windows the system's <gdiplus.h>, whose flat functions and types live in
// namespaces; elsewhere the substitute's declarations. Code that uses GDI+
// says `using namespace kv::gdip;` and then names the flat functions and
// types plainly on both.
#pragma once

#include "platform/win32.hpp"

#ifdef _WIN32
#include <gdiplus.h>
namespace kv::gdip {
using namespace Gdiplus;
using namespace Gdiplus::DllExports;
}  // namespace kv::gdip
#else
#include "substitute/gdiplus.hpp"
namespace kv::gdip {}
#endif
