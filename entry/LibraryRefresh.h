#pragma once
// Shows the changes other programs (or other windows) make to the library
// while the window is open. When the window becomes active, and every second
// while it is, the library's change marker is compared with the one of what
// the window shows; when it has moved, the tree and the shown chapter's rows
// are read again, in one read of the file, and shown in place: expanded
// chapters, the selection and the scroll positions stay where their chapters
// and rows are still there, and the list follows the tree's selection.
//
// Nothing is reloaded while a dialog, message box or menu of the window is
// open, nor in the middle of a command: the check after it closes does it.
// A read that fails (another program holding the file, a table that cannot
// be read) changes nothing shown and tells nothing; the next check tries
// again.
#include "../chapters/ChapterView.h"
#include "../data/DeDatabase.h"
#include "../framework/Wnd.h"
#include "../quotas/QuotaCommands.h"
#include "../quotas/QuotaView.h"

class CLibraryRefresh {
public:
    static constexpr UINT_PTR kTimerId = 0x5152;
    static constexpr UINT kIntervalMs = 1000;

    CLibraryRefresh(CWnd& window, CDeDatabase& database, CChapterView& chapters, CQuotaView& quotas,
                    CQuotaCommands& quotaCommands)
        : m_window(window), m_database(database), m_chapters(chapters), m_quotas(quotas), m_quotaCommands(quotaCommands) {}

    // The library is open and about to be read for the first time: what
    // other programs store from now on is seen at the first check.
    void Start();
    // WM_ACTIVATE: a check soon after the window becomes active, then one
    // every second until it is no longer active.
    void OnActivate(UINT state);
    void OnTimer(UINT_PTR id);
    // True while the views are being filled again: their notifications
    // (the tree's selection changing) are the reload's own.
    bool Reloading() const { return m_reloading; }

private:
    static constexpr UINT kSoonMs = 10;
    bool MayReloadNow() const;
    void Check();
    bool Reload();

    CWnd& m_window;
    CDeDatabase& m_database;
    CChapterView& m_chapters;
    CQuotaView& m_quotas;
    CQuotaCommands& m_quotaCommands;
    long long m_shownMarker = 0;
    bool m_markerKnown = false;
    bool m_started = false;
    bool m_reloading = false;
};
