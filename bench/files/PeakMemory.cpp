/*
 * Asks Windows for the process's peak working set and converts bytes to KiB; -1 means the query
 * failed.
 */
#include "PeakMemory.h"

#include <windows.h>
#include <psapi.h>

double PeakMemoryKiB() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<double>(counters.PeakWorkingSetSize) / 1024.0;
}
