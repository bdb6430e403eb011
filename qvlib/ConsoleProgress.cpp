#include "ConsoleProgress.h"

#include <string>

namespace {
// Below this the import ends before a progress line would help.
const long long kLongWork = 2000;
}

bool CConsoleProgress::Advance(long long done, long long total) {
    if (total < kLongWork || done <= 0) return true;
    int tenths = static_cast<int>((done > total ? total : done) * 10 / total);
    if (tenths <= m_shownTenths) return true;
    m_shownTenths = tenths;
    m_console.Err(L"进度：" + std::to_wstring(done) + L"/" + std::to_wstring(total) + L" 行（" + std::to_wstring(tenths * 10) + L"%）\n");
    return true;
}
