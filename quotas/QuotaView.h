#pragma once
// The quota list of one window. The list is virtual: it holds only a count,
// and the rows (with their row keys) live here as the store read them; the
// control asks for the texts of the rows it shows, and each cell is taken
// from the rows as it is asked for. The calculation unit shows by its name.
#include <string>

#include "../data/QuotaRows.h"
#include "DeListCtrl.h"

class CQuotaView {
public:
    explicit CQuotaView(CDeListCtrl& list) : m_list(list) {}

    void InitColumns() { m_list.InitColumns(); }
    // Replaces every row; nothing is selected afterwards.
    void Show(CQuotaRows rows);
    // The same for the chapter shown, read again: the selected and focused
    // rows and the row at the top stay where they are still there
    // (CQuotaListPlace); false, with the list untouched, when the rows are
    // those it shows already.
    bool ShowKeepingPlace(CQuotaRows rows);
    void Clear() { Show(CQuotaRows()); }

    // The topmost selected row, -1 when none is.
    int SelectedIndex() const { return m_list.GetFirstSelectedItem(); }
    // The row's key and texts in the ANSI code page with their lossy marks;
    // false for an index outside the rows.
    bool RowAt(int index, QuotaRow& row) const;
    // The four texts as the list shows them.
    void Texts(const QuotaRow& row, CString texts[QuotaRow::FieldCount]) const;

    // At the end; the selection stays as it is.
    void Append(const QuotaRow& row);
    // The fields given (non-null) take the new texts; the others keep theirs.
    void Replace(int index, const CString* const fields[QuotaRow::FieldCount]);
    void Remove(int index);

    // LVN_GETDISPINFOA and LVN_GETDISPINFOW: the texts of one cell.
    void OnGetDispInfo(NMHDR* header, LRESULT* result);

private:
    void Refill(CQuotaRows rows);
    bool ShowsAlready(const CQuotaRows& rows) const;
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
