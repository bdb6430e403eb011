/*
 * Reads the performance counter and reduces sets of timings to a median and a growth factor.
 */
#include "BenchTiming.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double GrowthPerDoubling(double smallSize, double smallMs, double largeSize, double largeMs) {
    if (smallMs <= 0 || largeMs <= 0 || largeSize <= smallSize) return -1;
    // Four times the size in four times the time gives 4^(ln 2 / ln 4) = 4^0.5 = 2.0; sixteen
    // times the time gives 4.0.
    return std::pow(largeMs / smallMs, std::log(2.0) / std::log(largeSize / smallSize));
}
