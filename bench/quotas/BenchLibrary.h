#pragma once
// Library files for the benchmarks, written straight with SQLite.
#include <windows.h>

#include <string>

#include "../../framework/CString.h"
#include "../BenchTiming.h"

namespace bench {

struct BenchLibrary {
    CString baseDir;  // holds 定额库\<name>.mdb
    CString name;
    CString Path() const { return baseDir + "\\定额库\\" + name + ".mdb"; }
};

// A library with the chapters "大章" (1.0.0) holding `bigChapterItems` items
// and "空章" (2.0.0) holding none, plus `otherItems` items in chapter 3.0.0
// "别章". Item numbers are "B<n>" in the big chapter and "O<n>" elsewhere.
BenchLibrary MakeLibrary(int bigChapterItems, int otherItems, bool indexNumbers);
void RemoveLibrary(const BenchLibrary& library);

}  // namespace bench
