#include "LibraryRefresh.h"

#include <memory>

#include "../data/ChapterStore.h"
#include "../data/LibraryChangeMarker.h"
#include "../data/ReadTransaction.h"
#include "../data/ShortBusyWait.h"

void CLibraryRefresh::Start() {
    m_started = true;
    m_markerKnown = CLibraryChangeMarker(m_database).Read(m_shownMarker);
}

void CLibraryRefresh::OnActivate(UINT state) {
    HWND window = m_window.GetSafeHwnd();
    if (state == WA_INACTIVE) ::KillTimer(window, kTimerId);
    else ::SetTimer(window, kTimerId, kSoonMs, nullptr);
}

void CLibraryRefresh::OnTimer(UINT_PTR id) {
    if (id != kTimerId) return;
    ::SetTimer(m_window.GetSafeHwnd(), kTimerId, kIntervalMs, nullptr);
    if (MayReloadNow()) Check();
}

// Timers reach the window from every message loop of its thread; a dialog
// or message box of the window disables it, and a menu puts the thread in
// menu mode. The command that opened them still holds items and rows of
// the views.
bool CLibraryRefresh::MayReloadNow() const {
    HWND window = m_window.GetSafeHwnd();
    if (!m_started || m_reloading || !window || !::IsWindowEnabled(window) || ::GetActiveWindow() != window) return false;
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) &&
        (thread.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)))
        return false;
    return true;
}

void CLibraryRefresh::Check() {
    if (!m_database.IsOpen()) return;
    CShortBusyWait quickly(m_database);
    long long marker = 0;
    if (!CLibraryChangeMarker(m_database).Read(marker)) return;
    if (m_markerKnown && marker == m_shownMarker) return;
    Reload();
}

// One read transaction for the marker, the tree's rows and the list's, so
// that the window shows one state of the file and knows which.
bool CLibraryRefresh::Reload() {
    std::unique_ptr<CReadTransaction> reading(new CReadTransaction(m_database));
    if (!reading->IsActive()) return false;
    long long marker = 0;
    ChapterRows rows;
    if (!CLibraryChangeMarker(m_database).Read(marker) || !CChapterStore(m_database).LoadRows(rows)) return false;
    const ChapterEntry* shown = m_chapters.EntryOf(m_chapters.Selected());
    bool hadChapter = shown != nullptr;
    CString shownCode = hadChapter ? shown->code : CString();

    m_reloading = true;
    m_chapters.Reload(std::move(rows));
    m_reloading = false;

    const ChapterEntry* selected = m_chapters.EntryOf(m_chapters.Selected());
    ChapterRef chapter;
    if (selected) chapter = m_chapters.RefOf(*selected);
    bool hasSubChapters = selected && m_chapters.HasChildren(selected->item);
    CQuotaRows quotaRows = m_quotas.TakeSpareRows();
    bool read = m_quotaCommands.ReadChapter(selected ? &chapter : nullptr, hasSubChapters, quotaRows);
    reading.reset();  // a read only: nothing to keep

    bool sameChapter = selected ? hadChapter && chapter.code == shownCode : !hadChapter;
    if (sameChapter) {
        if (!read) return false;  // the rows shown stay until a read succeeds
        m_quotas.ShowKeepingPlace(std::move(quotaRows));
    } else {
        // The selection moved off a chapter that has gone: as if the user had chosen it.
        m_quotas.Show(std::move(quotaRows));
        if (!read) return false;
    }
    m_shownMarker = marker;
    m_markerKnown = true;
    return true;
}
