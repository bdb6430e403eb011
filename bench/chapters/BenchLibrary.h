#pragma once
// The large library of the chapter benchmarks: chapters of 7 sections of 6
// sub-sections each (50 rows a chapter; 400 chapters make 20,000 rows of
// [index]) in the order this module stores them. Names are numbered out of
// order so the sort has work to do; sections are numbered in Chinese
// numerals (第五节), chapters and sub-sections in digits.
#include <string>

constexpr int kBenchChapters = 400, kBenchSections = 7, kBenchSubSections = 6;
constexpr int kBenchRowsPerChapter = 1 + kBenchSections * (1 + kBenchSubSections);
constexpr int kBenchRows = kBenchChapters * kBenchRowsPerChapter;

// Creates dir\定额库\<name>.mdb (dir is ANSI) with `chapters` chapters;
// false on failure.
bool WriteBenchLibrary(const std::string& dir, const std::string& name, int chapters = kBenchChapters);
std::string MakeBenchFolder();
