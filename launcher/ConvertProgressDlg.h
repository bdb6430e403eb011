#pragma once
// The progress of bringing an Access library over: a progress bar moved by
// the import's own counts of rows copied and verified, and a Cancel button.
// The import runs on a worker thread while this dialog keeps the window
// alive; the dialog ends only once the import has returned, so whatever a
// cancelled import wrote has been removed by then.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "../framework/Dialog.h"
#include "../framework/MessageRoute.h"
#include "../qvlib/CollectedConsole.h"
#include "../qvlib/ImportProgress.h"

class CConvertProgressDlg : public CDialog, private IImportProgress {
public:
    CConvertProgressDlg(const std::wstring& source, const std::wstring& target, CWnd* parent);
    ~CConvertProgressDlg() override;

    // The import's exit code (0: written and verified), once DoModal returned.
    int ExitCode() const { return m_nExitCode; }
    bool CancelRequested() const { return m_bCancel; }
    // What the import said about a failure.
    std::wstring Messages() const { return m_console.Text(ConsoleMessage::Err); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnCancelConversion();
    void OnIgnoreEnter();
    void OnProgress(WPARAM permille);
    void OnFinished(WPARAM exitCode);
    // Runs on the worker thread.
    void Work();
    bool Advance(long long done, long long total) override;

    static const MessageRoute<CConvertProgressDlg> s_routes[];

    std::wstring m_source;
    std::wstring m_target;
    HWND m_hNotify = nullptr;  // this window, for the worker's posts
    std::thread m_worker;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nShownPermille{-1};
    int m_nExitCode = 2;
    CCollectedConsole m_console;  // written by the worker, read once it has ended
};
