#pragma once
// The find field above the tree and the list, and the label beside it: the
// text looked for, where the find stands among its matches, and showing a
// match (its chapter selected in the tree, its row in the list). Every step
// looks the text up in the library again, so a match always stands for rows
// as they are now; the step goes on from the row shown last.
#include <string>

#include "../chapters/ChapterView.h"
#include "../data/DeDatabase.h"
#include "../framework/Controls.h"
#include "../framework/UserMessages.h"
#include "../quotas/QuotaView.h"
#include "FindOrder.h"

class CFindBar {
public:
    CFindBar(CChapterView& chapters, CQuotaView& quotas, CDeDatabase& database, IUserMessages& messages)
        : m_chapters(chapters), m_quotas(quotas), m_database(database), m_messages(messages) {}

    CEdit& Field() { return m_field; }
    CWnd& Status() { return m_status; }

    // Ctrl+F: the focus into the field, its text selected.
    void Focus() const;
    bool HasFocus() const { return m_field.GetSafeHwnd() && ::GetFocus() == m_field.GetSafeHwnd(); }
    void Next() { Step(+1); }
    void Previous() { Step(-1); }

private:
    void Step(int direction);
    std::wstring FieldText() const;
    // `chapter`: the tree item of the hit's chapter, null when it has none.
    void Show(const FindHit& hit, HTREEITEM chapter) const;
    CString Told(const FindHit& hit, HTREEITEM chapter) const;

    CChapterView& m_chapters;
    CQuotaView& m_quotas;
    CDeDatabase& m_database;
    IUserMessages& m_messages;
    CEdit m_field;
    CWnd m_status;
    std::wstring m_text;  // the text of the match shown last
    FindHit m_current;
    bool m_hasCurrent = false;
};
