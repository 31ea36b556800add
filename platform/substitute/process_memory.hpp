// The memory of a process: reading another process's memory, and pages
// with chosen protection.
//
// Every simulated process shares this process's address space (they are
// this process acting as others), so reading any of them reads here. A read
// never crashes on a bad address: the kernel copies (process_vm_readv) and
// reports what it could not reach.
#pragma once

#include "types.hpp"

// Error codes beyond the common ones.
#define ERROR_INVALID_ADDRESS 487L

// Allocation types and page protections.
#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_RELEASE 0x00008000
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04

extern "C" {

// Copies n bytes at `address` in the process into `buffer`. The handle
// needs PROCESS_VM_READ (ERROR_ACCESS_DENIED). The whole range must be
// readable: otherwise FALSE with ERROR_PARTIAL_COPY, and *read holds the
// bytes copied before the first unreadable one. A destination that cannot
// be written gives ERROR_NOACCESS. `read` may be NULL.
BOOL ReadProcessMemory(HANDLE hProcess, LPCVOID address, LPVOID buffer, SIZE_T n, SIZE_T* read);

// Whole pages of this process: MEM_COMMIT | MEM_RESERVE at an address of
// the system's choosing (address NULL), with PAGE_NOACCESS, PAGE_READONLY or
// PAGE_READWRITE; NULL with ERROR_INVALID_PARAMETER otherwise.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// Changes the protection of the pages of [address, address + size) within
// one allocation; *oldProtect receives the first page's former protection.
BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD newProtect, DWORD* oldProtect);
// MEM_RELEASE with size 0 of an allocation's base address frees it.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

}  // extern "C"
