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
#include "../qvlib/ImportProgress.h"
#include "../qvlib/JetImport.h"

class CConvertProgressDlg : public CDialog, private IImportProgress {
public:
    CConvertProgressDlg(const std::wstring& source, const std::wstring& target, CWnd* parent);
    ~CConvertProgressDlg() override;

    // What the import did, once DoModal returned.
    const JetImportResult& Result() const { return m_result; }
    bool CancelRequested() const { return m_bCancel; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnCancelConversion();
    void OnIgnoreEnter();
    void OnProgress(WPARAM permille);
    void OnFinished();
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
    JetImportResult m_result;  // written by the worker, read once it has ended
};
