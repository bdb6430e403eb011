#pragma once
// Brings an Access quota library over into a new library of ours: both
// tables, every column and row with its row key, in stored order, NULLs and
// text exactly as stored; then reads both sides again and compares them.
#include <string>

#include "Console.h"
#include "ImportProgress.h"

class CJetImport {
public:
    // The exit code: 0 when the new library is written and verified, 2 when
    // nothing is written (the reason is shown). `progress`, when given, hears
    // every few hundred rows how far the import has come and may cancel it;
    // a cancelled import removes what it wrote and returns 2.
    static int Run(const std::wstring& source, const std::wstring& target, const std::wstring& driver, CConsole& console,
                   IImportProgress* progress = nullptr);
};
