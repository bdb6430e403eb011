#pragma once
// The program's main window (定额库维护): the recent libraries, the buttons
// to open, create and remove, and a status line that says where the last
// backup went. While a library's window is open this window is its disabled
// owner, as for any modal window.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "../framework/Dialog.h"
#include "../framework/MessageRoute.h"
#include "../framework/WindowIcon.h"
#include "LastFolder.h"
#include "LibraryOpener.h"
#include "ModuleCall.h"
#include "RecentLibraries.h"
#include "RecentListView.h"

class CLauncherDialog : public CDialog {
public:
    CLauncherDialog(const CModuleCall& module, CRecentLibraries& recent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnOpenLibrary();
    void OnNewLibrary();
    void OnRemoveRecent();
    void OnExportSheet();
    void OnImportSheet();
    void OnOpenSelected();  // Enter
    void OnExit();
    void OnRecentDoubleClick(NMHDR* header, LRESULT* result);
    void OnRecentCustomDraw(NMHDR* header, LRESULT* result);
    void OnRecentInfoTip(NMHDR* header, LRESULT* result);

    void OpenPath(const std::wstring& path);
    void ShowOutcome(const CLibraryOpener::Outcome& outcome);
    void ShowRecent();
    void SetStatus(const std::wstring& text);
    // The recent list's selected library, or empty after telling the user to choose one.
    std::wstring ChosenLibrary();

    static const MessageRoute<CLauncherDialog> s_routes[];

    const CModuleCall& m_module;
    CRecentLibraries& m_recent;
    CLastFolder m_lastFolder;
    CRecentListView m_list;
    CWindowIcon m_icon;
};
