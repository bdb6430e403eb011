#include "QuotaView.h"

#include <cstring>

#include "UnitCatalogue.h"

namespace {
// The catalogue's name of a stored unit code, compared exactly as
// UnitNameFromCode compares; null for a text that is not a code. The codes
// and names are ASCII, so a code with any other character names no unit.
const char* UnitName(std::wstring_view code) {
    for (const UnitEntry& entry : kUnitCatalogue) {
        std::string_view known(entry.code);
        if (known.size() != code.size()) continue;
        size_t i = 0;
        while (i < known.size() && code[i] == static_cast<unsigned char>(known[i])) ++i;
        if (i == known.size()) return entry.name;
    }
    return nullptr;
}

// Bytes of `text` that fit `capacity - 1` without cutting a double-byte
// character in half.
size_t WholeCharacters(const std::string& text, int capacity) {
    size_t room = static_cast<size_t>(capacity - 1), used = 0;
    while (used < text.size()) {
        size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[used])) && used + 1 < text.size() ? 2 : 1;
        if (used + step > room) break;
        used += step;
    }
    return used;
}

// The UTF-16 units of `text` whose code page form fits `capacity - 1` bytes
// (a unit takes at most two bytes in a double-byte code page), never half a
// surrogate pair. The list converts this text itself for a caller of its ANSI
// messages, into that caller's buffer of `capacity` bytes: so the cut falls
// between whole characters and the text ends inside the buffer.
size_t CodePageFit(std::wstring_view text, int capacity) {
    size_t room = static_cast<size_t>(capacity - 1), units = 0, bytes = 0;
    while (units < text.size()) {
        bool pair = IS_HIGH_SURROGATE(text[units]) && units + 1 < text.size() && IS_LOW_SURROGATE(text[units + 1]);
        size_t step = pair ? 2 : 1;
        size_t cost = pair ? 4 : text[units] < 0x80 ? 1 : 2;
        if (bytes + cost > room) break;
        units += step;
        bytes += cost;
    }
    return units;
}
}  // namespace

void CQuotaView::Show(CQuotaRows rows) {
    m_rows = std::move(rows);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();  // also forgets the selection
    m_list.SendMessage(LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL);
    m_list.SetRedraw(TRUE);
}

bool CQuotaView::RowAt(int index, QuotaRow& row) const {
    if (!Holds(index)) return false;
    row = m_rows.AnsiRow(static_cast<size_t>(index));
    return true;
}

void CQuotaView::Texts(const QuotaRow& row, CString texts[QuotaRow::FieldCount]) const {
    texts[QuotaRow::Number] = row.number;
    texts[QuotaRow::Name] = row.name;
    texts[QuotaRow::Unit] = row.unit;
    texts[QuotaRow::UnitCode] = UnitNameFromCode(row.unitCode);
}

void CQuotaView::Append(const QuotaRow& row) {
    m_rows.Append(row);
    m_list.SendMessage(LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    m_list.SendMessage(LVM_REDRAWITEMS, m_rows.size() - 1, m_rows.size() - 1);
}

void CQuotaView::Replace(int index, const CString* const fields[QuotaRow::FieldCount]) {
    if (!Holds(index)) return;
    for (int field = 0; field < QuotaRow::FieldCount; ++field)
        if (fields[field]) m_rows.SetField(static_cast<size_t>(index), field, *fields[field]);
    m_list.SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(index), static_cast<LPARAM>(index));
}

void CQuotaView::Remove(int index) {
    if (!Holds(index)) return;
    m_rows.Remove(static_cast<size_t>(index));
    m_list.DeleteItem(index);  // moves the later rows' selection with them
}

// A stored text, or for the calculation unit the catalogue's name.
CQuotaView::Cell CQuotaView::CellAt(int index, int column) const {
    Cell cell;
    if (!Holds(index) || column < 0 || column >= QuotaRow::FieldCount) return cell;
    cell.stored = m_rows.Field(static_cast<size_t>(index), column);
    if (column != QuotaRow::UnitCode) return cell;
    const char* name = UnitName(cell.stored);
    cell.stored = std::wstring_view();
    cell.unitName = name ? name : "";
    return cell;
}

void CQuotaView::FillWideCell(LVITEMW& item) const {
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    const size_t room = static_cast<size_t>(item.cchTextMax - 1);
    Cell cell = CellAt(item.iItem, item.iSubItem);
    size_t units = 0;
    if (cell.unitName) {
        for (; units < room && cell.unitName[units]; ++units) item.pszText[units] = static_cast<unsigned char>(cell.unitName[units]);
    } else {
        units = CodePageFit(cell.stored, item.cchTextMax);
        std::wstring_view::traits_type::copy(item.pszText, cell.stored.data(), units);
    }
    item.pszText[units] = L'\0';
}

// Converted as the store's texts always were (WideCharToMultiByte with the
// code page's default character), then copied as far as the buffer holds.
void CQuotaView::FillAnsiCell(LVITEMA& item) {
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    Cell cell = CellAt(item.iItem, item.iSubItem);
    if (cell.unitName) {
        m_ansiCell.assign(cell.unitName);
    } else if (cell.stored.empty()) {
        m_ansiCell.clear();
    } else {
        // A UTF-16 unit never takes more than two bytes in a double-byte code page.
        m_ansiCell.resize(cell.stored.size() * 2);
        int bytes = WideCharToMultiByte(CP_ACP, 0, cell.stored.data(), static_cast<int>(cell.stored.size()),
                                        &m_ansiCell[0], static_cast<int>(m_ansiCell.size()), nullptr, nullptr);
        m_ansiCell.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
    }
    size_t bytes = WholeCharacters(m_ansiCell, item.cchTextMax);
    memcpy(item.pszText, m_ansiCell.data(), bytes);
    item.pszText[bytes] = '\0';
}

void CQuotaView::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (header->code == LVN_GETDISPINFOW) FillWideCell(reinterpret_cast<NMLVDISPINFOW*>(header)->item);
    else FillAnsiCell(reinterpret_cast<NMLVDISPINFOA*>(header)->item);
}
