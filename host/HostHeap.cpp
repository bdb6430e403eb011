// Memory for the host side's strings and objects: the process heap.
#include <windows.h>

#include "HostAbi.h"

extern "C" void* QvHostHeapAlloc(unsigned long size) { return ::HeapAlloc(::GetProcessHeap(), 0, size); }

extern "C" void QvHostHeapFree(void* block) {
    if (block) ::HeapFree(::GetProcessHeap(), 0, block);
}
