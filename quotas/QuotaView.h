#pragma once
// The quota list of one window. The list is virtual: it holds only a count,
// and the rows (with their row keys) live here as the store read them; the
// control asks for the texts of the rows it shows, and each cell is taken
// from the rows as it is asked for. The calculation unit shows by its name.
#include <string>

#include "../data/QuotaRows.h"
#include "../data/QuotaStore.h"
#include "DeListCtrl.h"

class CQuotaView {
public:
    explicit CQuotaView(CDeListCtrl& list) : m_list(list) {}

    void InitColumns() { m_list.InitColumns(); }
    // Replaces every row; nothing is selected afterwards.
    void Show(CQuotaRows rows);
    void Clear() { Show(CQuotaRows()); }

    // The row of the key, -1 when the list holds none.
    int IndexOfKey(long long key) const;
    // Selects and focuses this one row, scrolled into view; -1 selects none.
    void SelectOnly(int index) const;
    // The topmost selected row, -1 when none is.
    int SelectedIndex() const { return m_list.GetFirstSelectedItem(); }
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

    // At the end; the selection stays as it is.
    void Append(const QuotaRow& row);
    // The fields given (non-null) take the new texts; the others keep theirs.
    void Replace(int index, const CString* const fields[QuotaRow::FieldCount]);
    void Remove(int index);

    // LVN_GETDISPINFOA and LVN_GETDISPINFOW: the texts of one cell.
    void OnGetDispInfo(NMHDR* header, LRESULT* result);

private:
    bool Holds(int index) const { return index >= 0 && static_cast<size_t>(index) < m_rows.size(); }
    struct Cell {
        std::wstring_view stored;
        const char* unitName = nullptr;  // set for the calculation unit
    };
    Cell CellAt(int index, int column) const;
    void FillWideCell(LVITEMW& item) const;
    void FillAnsiCell(LVITEMA& item);

    CDeListCtrl& m_list;
    CQuotaRows m_rows;
    std::string m_ansiCell;  // the one cell the ANSI notification asked for
};
