#pragma once
// Timing shared by every benchmark.
#include <vector>

// Wall-clock time in milliseconds, from the performance counter.
double NowMs();
// The middle value (the upper one of two); -1 for no values.
double Median(std::vector<double> values);
