#pragma once
// The large library of the chapter benchmarks: 400 chapters, each with 7
// sections of 6 sub-sections, 20,000 rows of [index] in the order this module
// stores them; names are numbered out of order so the sort has work to do.
#include <string>

constexpr int kBenchChapters = 400, kBenchSections = 7, kBenchSubSections = 6;
constexpr int kBenchRows = kBenchChapters * (1 + kBenchSections * (1 + kBenchSubSections));

// Creates dir\定额库\<name>.mdb (dir is ANSI); false on failure.
bool WriteBenchLibrary(const std::string& dir, const std::string& name);
std::string MakeBenchFolder();
