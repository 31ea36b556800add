// The one include for Win32 in kavrolib.
//
// On Windows it brings the system headers. Everywhere else it declares our
// in-process substitute, which models the part of Win32 the extension uses.
// Shared code uses only what both give: the Win32 names and types, WCHAR for
// UTF-16 code units (16 bits on both) and KV_TEXT for UTF-16 literals.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlwapi.h>
#include <psapi.h>
#include <commctrl.h>
// winmm: MIDI output.
#include <mmsystem.h>
// imm32: input-method contexts; iphlpapi: network adapters.
#include <imm.h>
#include <iphlpapi.h>
#define KV_TEXT(s) L##s
#else
#include "substitute/win32_substitute.hpp"
#define KV_TEXT(s) u##s
#endif

static_assert(sizeof(WCHAR) == 2, "WCHAR must be a 16-bit code unit");
static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(UINT) == 4 && sizeof(BOOL) == 4,
              "LONG, DWORD, UINT and BOOL are 32-bit, as on 64-bit Windows");
static_assert(sizeof(WPARAM) == 8 && sizeof(LPARAM) == 8 && sizeof(LRESULT) == 8 && sizeof(HWND) == 8,
              "WPARAM, LPARAM, LRESULT and handles are 64-bit");
