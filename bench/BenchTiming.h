#pragma once
// Timing shared by every benchmark.
#include <vector>

// Wall-clock time in milliseconds, from the performance counter.
double NowMs();
// The middle value (the upper one of two); -1 for no values.
double Median(std::vector<double> values);
// How much the time grows each time the size doubles, from two sizes: 2.0 is
// linear; -1 when a time is missing.
double GrowthPerDoubling(double smallSize, double smallMs, double largeSize, double largeMs);
