#pragma once
// Timing and the floor programs' plumbing shared by the chapter benchmarks.
#include <windows.h>

#include <string>
#include <vector>

#include "../BenchTiming.h"

// Runs a floor program beside this one with the arguments; returns the
// milliseconds it wrote to its result file, or -1.
double RunFloor(const char* program, const std::string& arguments);
// Floor programs: write the measured milliseconds where the bench asked.
void WriteResult(const char* path, double ms);
