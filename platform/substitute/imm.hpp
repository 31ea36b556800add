// imm32: input-method contexts. Every thread has a default context, which
// each of its windows is associated with until ImmAssociateContext gives it
// another one (or none). A context keeps its conversion and sentence modes.
#pragma once

#include "types.hpp"

struct HIMC__ {
    int unused;
};
typedef struct HIMC__* HIMC;

// Conversion modes.
#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_KATAKANA 0x0002
#define IME_CMODE_FULLSHAPE 0x0008
#define IME_CMODE_ROMAN 0x0010

extern "C" {

// The context associated with the window (NULL when it has none, or for an
// invalid window). Each context got this way is released with
// ImmReleaseContext.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC himc);
// FALSE for a NULL or unknown context.
BOOL ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence);
BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence);
// Associates the context (NULL: none) with the window and answers the one
// it had; NULL for an invalid window.
HIMC ImmAssociateContext(HWND hwnd, HIMC himc);

}  // extern "C"
