/*
 * Runs one find step from the field to the screen. The field's text is searched in the library,
 * the matches are placed along a depth-first walk of the tree, and StepFrom picks one relative to
 * the match remembered from the step before. That match is then shown in the tree and list, and
 * its position goes into the status label. The search runs anew at each step; only the text and
 * the last match are kept between steps.
 */
#include "FindBar.h"

#include "../data/LibrarySearch.h"

namespace {
const char kNothingFound[] = "未找到";
const char kWrappedToStart[] = "已从头开始";
const char kWrappedToEnd[] = "已从末尾开始";
const char kUnderParent[] = "%s 在“%s”下，该章节有子章节，列表中不显示";
const char kWithoutChapter[] = "%s 所属章节“%s”不存在，列表中不显示";
const char kGap[] = "  ";
}  // namespace

void CFindBar::Focus() const {
    m_field.SetFocus();
    m_field.SetSel(0, -1);
}

std::wstring CFindBar::FieldText() const {
    HWND field = m_field.GetSafeHwnd();
    // One character more than the reported length, since GetWindowTextW also writes a terminator;
    // the resize below cuts the string to what was copied.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(field)) + 1, L'\0');
    int length = ::GetWindowTextW(field, &text[0], static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// A new text starts at its first match (its last going back); the same text
// goes on from the match shown last, wrapping at either end.
void CFindBar::Step(int direction) {
    std::wstring text = FieldText();
    if (text.empty()) {
        m_hasCurrent = false;
        m_status.SetWindowText("");
        return;
    }
    LibraryMatches matches;
    bool everyText = m_quotas.Order().Column() != QuotaRow::Number;
    if (!CLibrarySearch(m_database).Find(text, matches, everyText)) {
        // The remembered text and match stay as they were, so the next step with the same text
        // still goes on from there.
        m_messages.ShowDatabaseFailure(m_database.LastError(), m_database.LastErrorCode());
        return;
    }
    const std::vector<ChapterStop> stops = m_chapters.DepthFirst();
    const std::vector<FindHit> hits = PlaceFindHits(stops, std::move(matches));
    if (hits.empty()) {
        m_hasCurrent = false;
        m_status.SetWindowText(kNothingFound);
        return;
    }
    const bool goesOn = m_hasCurrent && text == m_text;
    FindStep step = StepFrom(hits, goesOn ? &m_current : nullptr, direction, m_quotas.Order());
    m_text = text;
    m_current = hits[static_cast<size_t>(step.index)];
    m_hasCurrent = true;
    // A match whose chapter is not in the tree has stop -1 and so no item: the tree's selection is
    // then left alone.
    HTREEITEM chapter = m_current.stop >= 0 ? m_chapters.ItemFor(*stops[static_cast<size_t>(m_current.stop)].entry) : nullptr;
    Show(m_current, chapter);

    CString status;
    status.Format("%d / %d", step.position, static_cast<int>(hits.size()));
    // Stepping forward from the last of 3 matches shows "1 / 3" followed by kWrappedToStart.
    if (step.wrapped) status += CString(kGap) + (direction > 0 ? kWrappedToStart : kWrappedToEnd);
    CString told = Told(m_current, chapter);
    if (!told.IsEmpty()) status += kGap + told;
    m_status.SetWindowText(status);
}

// Selecting the chapter fills the list with its rows, then the row is selected.
void CFindBar::Show(const FindHit& hit, HTREEITEM chapter) const {
    if (chapter) m_chapters.Reveal(chapter);
    m_quotas.SelectOnly(hit.kind == FindHit::kListedQuota ? m_quotas.IndexOfKey(hit.key) : -1);
}

// Empty for a chapter or a listed item. The label is read only for kQuotaUnderParent, a kind that
// PlaceFindHits gives only together with a stop.
CString CFindBar::Told(const FindHit& hit, HTREEITEM chapter) const {
    CString told;
    if (hit.kind == FindHit::kQuotaUnderParent) {
        told.Format(kUnderParent, hit.number.GetString(), m_chapters.Label(chapter).GetString());
    } else if (hit.kind == FindHit::kQuotaWithoutChapter) {
        told.Format(kWithoutChapter, hit.number.GetString(), hit.chapterCode.GetString());
    }
    return told;
}
