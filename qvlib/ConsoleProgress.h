#pragma once
// The command line's progress of an import: a line on standard error at each
// tenth of the work, for long work only. Never cancels.
#include "Console.h"
#include "ImportProgress.h"

class CConsoleProgress : public IImportProgress {
public:
    explicit CConsoleProgress(CConsole& console) : m_console(console) {}
    bool Advance(long long done, long long total) override;

private:
    CConsole& m_console;
    int m_shownTenths = 0;
};
