/*
 * Turns the chapter and quota tables of a library into one flat list of entries in reading order,
 * each with its depth, its parent and its quota rows. Chapter rows are first placed in an outline,
 * grouped by parent and sorted among their siblings. A depth-first walk then writes the entries,
 * and quotas are assigned last because they refer to positions in the finished list.
 */
#include "BookOutline.h"

#include <map>

#include "../rules/CellText.h"
#include "../rules/ChapterOutline.h"
#include "ContentsColumns.h"

namespace {
ChapterRows RowsAsTheTreeReadsThem(const TableData& chapters, const ContentsColumns& columns) {
    ChapterRows rows;
    rows.rows.reserve(chapters.rows.size());
    for (const std::vector<CellValue>& stored : chapters.rows) {
        const CellValue& code = stored[columns.chapterCode];
        const CellValue& name = stored[columns.chapterName];
        ChapterRow row;
        row.codeNull = code.IsNull();
        row.nameNull = name.IsNull();
        std::wstring codeText = CellText(code);
        row.code = CString::FromUtf16(codeText.c_str(), static_cast<int>(codeText.size()));
        rows.Add(std::move(row), name.IsNull() ? std::wstring() : CellText(name));
    }
    return rows;
}
}  // namespace

CBookOutline::CBookOutline(const LibraryContents& contents) {
    const ContentsColumns columns = ContentsColumns::Of(contents);
    ChapterRows rows = RowsAsTheTreeReadsThem(contents.chapters, columns);
    std::vector<OutlineEntry> placed = PlaceChapterRows(rows.rows);
    // Each parent's children in the order the tree shows them.
    OutlineChildren grouped = GroupChildren(placed);
    // One slot for each placed entry, and a last one for the entries at the top level, which have
    // no parent.
    std::vector<std::vector<int>> children(placed.size() + 1);
    for (size_t slot = 0; slot < children.size(); ++slot) {
        const int at = static_cast<int>(slot);
        // Sorts the group in place, so it must come before the copy on the next line.
        SortSiblings(grouped.Begin(at), grouped.End(at), placed, rows);
        children[slot].assign(grouped.Begin(at), grouped.End(at));
    }
    struct Pending { int entry; int parent; int depth; };
    std::vector<Pending> stack;
    // Children are pushed in reverse so that the first is popped first. For tops A and B, with C
    // under A, the stack gives A, C, B at depths 0, 1, 0.
    for (auto it = children.back().rbegin(); it != children.back().rend(); ++it) stack.push_back({*it, -1, 0});
    while (!stack.empty()) {
        Pending next = stack.back();
        stack.pop_back();
        const std::vector<int>& below = children[static_cast<size_t>(next.entry)];
        m_entries.push_back(BookEntry{static_cast<size_t>(placed[static_cast<size_t>(next.entry)].row), next.depth, next.parent,
                                      !below.empty(), {}});
        // The entry's index in m_entries, which its children store as their parent; a parent thus
        // always stands before its children.
        int self = static_cast<int>(m_entries.size()) - 1;
        for (auto it = below.rbegin(); it != below.rend(); ++it) stack.push_back({*it, self, next.depth + 1});
    }

    // The list shows a chapter's items by its code: the first entry of the book with that code takes them.
    std::map<std::wstring, size_t> entryOfCode;
    for (size_t e = 0; e < m_entries.size(); ++e)
        entryOfCode.emplace(CellText(contents.chapters.rows[m_entries[e].row][columns.chapterCode]), e);
    for (size_t q = 0; q < contents.quotas.rows.size(); ++q) {
        const CellValue& code = contents.quotas.rows[q][columns.quotaChapter];
        // A NULL chapter code is never looked up; such rows, and those whose code no entry has, go
        // to m_unplaced by row index.
        auto found = code.IsNull() ? entryOfCode.end() : entryOfCode.find(CellText(code));
        if (found == entryOfCode.end()) m_unplaced.push_back(q);
        else m_entries[found->second].items.push_back(q);
    }
}
