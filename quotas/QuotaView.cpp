#include "QuotaView.h"

#include "UnitCatalogue.h"

void CQuotaView::Show(std::vector<QuotaRow> rows) {
    m_rows = std::move(rows);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();  // also forgets the selection
    m_list.SendMessage(LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL);
    m_list.SetRedraw(TRUE);
}

const QuotaRow* CQuotaView::RowAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) return nullptr;
    return &m_rows[static_cast<size_t>(index)];
}

CString CQuotaView::CellText(const QuotaRow& row, int column) const {
    switch (column) {
    case QuotaRow::Number: return row.number;
    case QuotaRow::Name: return row.name;
    case QuotaRow::Unit: return row.unit;
    case QuotaRow::UnitCode: return UnitNameFromCode(row.unitCode);
    default: return CString();
    }
}

void CQuotaView::Texts(const QuotaRow& row, CString texts[QuotaRow::FieldCount]) const {
    for (int column = 0; column < QuotaRow::FieldCount; ++column) texts[column] = CellText(row, column);
}

void CQuotaView::Append(const QuotaRow& row) {
    m_rows.push_back(row);
    m_list.SendMessage(LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    m_list.SendMessage(LVM_REDRAWITEMS, m_rows.size() - 1, m_rows.size() - 1);
}

void CQuotaView::Replace(int index, const QuotaRow& row) {
    if (!RowAt(index)) return;
    m_rows[static_cast<size_t>(index)] = row;
    m_list.SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(index), static_cast<LPARAM>(index));
}

void CQuotaView::Remove(int index) {
    if (!RowAt(index)) return;
    m_rows.erase(m_rows.begin() + index);
    m_list.DeleteItem(index);  // moves the later rows' selection with them
}

void CQuotaView::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (header->code == LVN_GETDISPINFOW) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
        const QuotaRow* row = RowAt(item.iItem);
        if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
        std::wstring text = row ? CellText(*row, item.iSubItem).ToUtf16() : std::wstring();
        lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
        return;
    }
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
    const QuotaRow* row = RowAt(item.iItem);
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    lstrcpynA(item.pszText, row ? CellText(*row, item.iSubItem).GetString() : "", item.cchTextMax);
}
