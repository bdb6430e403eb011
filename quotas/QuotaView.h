#pragma once
// The quota list of one window. The list is virtual: it holds only a count,
// and the rows (with their row keys) live here as the store read them; the
// control asks for the texts of the rows it shows, and each cell is taken
// from the rows as it is asked for. The calculation unit shows by its name.
// The rows stand in the order the header chose (CQuotaOrder), kept for every
// chapter shown; a row that is added or changed takes its place in it.
#include <string>
#include <vector>

#include "../data/QuotaRows.h"
#include "../data/QuotaStore.h"
#include "DeListCtrl.h"
#include "QuotaOrder.h"

class CQuotaView {
public:
    explicit CQuotaView(CDeListCtrl& list) : m_list(list) {}

    void InitColumns();
    // Replaces every row, in the chosen order; nothing is selected afterwards.
    void Show(CQuotaRows rows);
    // The same for the chapter shown, read again: the selected and focused
    // rows and the row at the top stay where they are still there
    // (CQuotaListPlace); false, with the list untouched, when the rows are
    // those it shows already.
    bool ShowKeepingPlace(CQuotaRows rows);
    void Clear() { Show(CQuotaRows()); }
    // Empty rows holding the room of those shown before: a chapter read
    // into them and shown costs no allocation once the list has shown one
    // of its size.
    CQuotaRows TakeSpareRows();

    // The row of the key, -1 when the list holds none.
    int IndexOfKey(long long key) const;
    // Selects and focuses this one row, scrolled into view; -1 selects none.
    void SelectOnly(int index) const;
    // LVN_COLUMNCLICK: the rows follow that column, or turn around when they
    // already do; the selection and the focus stay with their rows.
    void SortBy(int column);
    const CQuotaOrder& Order() const { return m_order; }

    // The topmost selected row, -1 when none is.
    int SelectedIndex() const { return m_list.GetFirstSelectedItem(); }
    // Every selected row, top to bottom.
    std::vector<int> SelectedIndexes() const;
    void SelectAll();
    // The list took the focus: its focused row, or else the first, shows the
    // focus mark and is scrolled into view.
    void ShowFocusedRow();
    // The row's key and texts in the ANSI code page with their lossy marks;
    // false for an index outside the rows.
    bool RowAt(int index, QuotaRow& row) const;
    // The four texts as the list shows them.
    void Texts(const QuotaRow& row, CString texts[QuotaRow::FieldCount]) const;

    // The row's texts exactly as they were read; valid until the rows change.
    QuotaShown Shown(int index) const;
    // The row takes the texts of `stored` (its one row as the file holds it
    // now), or leaves the list when `stored` is empty.
    void ShowStored(int index, const CQuotaRows& stored);

    // In its place; it alone is selected, focused and scrolled into view.
    void Insert(const QuotaRow& row);
    // The fields given (non-null) take the new texts; the others keep theirs.
    // The row moves to its new place, keeping its selection, and is focused
    // and scrolled into view.
    void Replace(int index, const CString* const fields[QuotaRow::FieldCount]);
    // The rows at these places, top to bottom. The other rows keep their
    // selection; the focus stays where the first of them stood.
    void Remove(const std::vector<int>& indexes);

    // LVN_GETDISPINFOA and LVN_GETDISPINFOW: the texts of one cell.
    void OnGetDispInfo(NMHDR* header, LRESULT* result);

private:
    void TakePlace(size_t row);
    void Refill(CQuotaRows rows);
    bool ShowsAlready(const CQuotaRows& rows) const;
    bool Holds(int index) const { return index >= 0 && static_cast<size_t>(index) < m_rows.size(); }
    struct Marks {
        std::vector<long long> selected;
        long long focused = 0;
        bool hasFocus = false;
    };
    // The selection and focus by row key, to be put back after rows moved.
    Marks MarksByKey() const;
    void PutBack(const Marks& marks);
    void SetState(int index, UINT state, UINT mask) const;
    int Focused() const { return m_list.GetNextItem(-1, LVNI_FOCUSED); }
    void RedrawAll() const;
    struct Cell {
        std::wstring_view stored;
        const char* unitName = nullptr;  // set for the calculation unit
    };
    Cell CellAt(int index, int column) const;
    void FillWideCell(LVITEMW& item) const;
    void FillAnsiCell(LVITEMA& item);

    CDeListCtrl& m_list;
    CQuotaRows m_rows;
    CQuotaRows m_spare;  // the rows shown before the last refill
    CQuotaOrder m_order;
    std::string m_ansiCell;  // the one cell the ANSI notification asked for
};
