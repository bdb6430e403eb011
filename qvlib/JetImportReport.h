#pragma once
// The console's account of an import: the counts on standard error as the
// work went, then the outcome, the tables left behind and the texts the
// driver may not have read whole on standard output, or the reason on
// standard error.
#include <string>

#include "Console.h"
#include "JetImport.h"

class CJetImportReport {
public:
    static void Show(const JetImportResult& result, const std::wstring& target, CConsole& console);
    // One line per text holding '?' that a driver gave: table, row key, column, text.
    static std::wstring Questionable(const JetImportResult& result);
};
