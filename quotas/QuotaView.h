#pragma once
// The quota list of one window. The list is virtual: it holds only a count,
// and the rows (with their row keys) live here; the control asks for the
// texts of the rows it shows. The calculation unit shows by its name.
#include <vector>

#include "../data/QuotaRow.h"
#include "DeListCtrl.h"

class CQuotaView {
public:
    explicit CQuotaView(CDeListCtrl& list) : m_list(list) {}

    void InitColumns() { m_list.InitColumns(); }
    // Replaces every row; nothing is selected afterwards.
    void Show(std::vector<QuotaRow> rows);
    void Clear() { Show({}); }

    // The topmost selected row, -1 when none is.
    int SelectedIndex() const { return m_list.GetFirstSelectedItem(); }
    // Null for an index outside the rows.
    const QuotaRow* RowAt(int index) const;
    // The four texts as the list shows them.
    void Texts(const QuotaRow& row, CString texts[QuotaRow::FieldCount]) const;

    // At the end; the selection stays as it is.
    void Append(const QuotaRow& row);
    void Replace(int index, const QuotaRow& row);
    void Remove(int index);

    // LVN_GETDISPINFOA and LVN_GETDISPINFOW: the texts of one cell.
    void OnGetDispInfo(NMHDR* header, LRESULT* result);

private:
    CString CellText(const QuotaRow& row, int column) const;

    CDeListCtrl& m_list;
    std::vector<QuotaRow> m_rows;
};
