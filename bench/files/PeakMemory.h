#pragma once
// The most memory this process has held so far (its peak working set), in
// KiB; under Wine the Linux process's high-water mark of resident memory.
double PeakMemoryKiB();
