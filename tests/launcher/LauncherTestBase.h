#pragma once
// A test of Quarnvale.exe: a folder of its own given to the program as
// %APPDATA%, removed afterwards.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "LauncherProcess.h"
#include "LauncherSteps.h"

namespace launcher {

class LauncherTestBase : public ::testing::Test {
protected:
    LauncherTestBase() : m_appData(fixture::MakeTempFolder("qvapp")) {}
    ~LauncherTestBase() override { fixture::RemoveTree(m_appData); }

    const CString& AppData() const { return m_appData; }
    CString RecentFile() const { return LauncherProcess::RecentFile(m_appData); }
    std::vector<CString> RecentLines() const { return FileLines(RecentFile()); }
    void WriteRecent(const std::vector<CString>& lines) const {
        ::CreateDirectoryA(m_appData + "\\Quarnvale", nullptr);
        WriteLines(RecentFile(), lines);
    }

private:
    CString m_appData;
};

// The folder part of a path.
inline CString FolderOf(const CString& path) {
    int slash = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path.GetAt(i)))) {
            ++i;
            continue;
        }
        if (path.GetAt(i) == '\\') slash = i;
    }
    return slash >= 0 ? path.Left(slash) : CString();
}

}  // namespace launcher
