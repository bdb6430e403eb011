/*
 * Keeps the rows behind a virtual list control and answers its requests for cell texts. The
 * control knows rows only by index, so its selection and focus do not follow when rows are sorted,
 * moved or removed. Methods that reorder rows therefore save those marks by row key first, change
 * m_rows, and put the marks back by looking the keys up again. Whenever the number of rows
 * changes, the control is told the new count before marks are set. Cell texts are cut to the
 * control's buffer between whole characters, on separate paths for wide and ANSI requests.
 */
#include "QuotaView.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "../rules/UnitCatalogue.h"
#include "QuotaListPlace.h"

namespace {
// Bytes of `text` that fit `capacity - 1` without cutting a double-byte
// character in half.
size_t WholeCharacters(const std::string& text, int capacity) {
    // One byte is kept for the terminator, so `capacity` must be at least 1; both callers check
    // that first.
    size_t room = static_cast<size_t>(capacity - 1), used = 0;
    while (used < text.size()) {
        // With a capacity of 4 and two double-byte characters, the first brings `used` to 2 and
        // the second would need 4 of the 3 bytes, so 2 is returned. A lead byte at the very end of
        // the text counts as a single byte.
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
        // A surrogate pair is charged two bytes for each half. With a capacity of 6, the letter A
        // and two Chinese characters cost 1 + 2 + 2 = 5 and just fit; a further character is left
        // out.
        size_t cost = pair ? 4 : text[units] < 0x80 ? 1 : 2;
        if (bytes + cost > room) break;
        units += step;
        bytes += cost;
    }
    return units;
}
}  // namespace

void CQuotaView::InitColumns() {
    m_list.InitColumns();
    m_list.ShowSortArrow(m_order.Column(), m_order.Falling());
}

void CQuotaView::Show(CQuotaRows rows) {
    m_order.Sort(rows);
    m_list.SetRedraw(FALSE);
    Refill(std::move(rows));
    m_list.SetRedraw(TRUE);
}

bool CQuotaView::ShowKeepingPlace(CQuotaRows rows) {
    // Sorting comes first because ShowsAlready compares place by place; the same rows in another
    // order would count as a change.
    m_order.Sort(rows);
    if (ShowsAlready(rows)) {
        // The unused rows become the spare, so their storage can serve the next read.
        m_spare = std::move(rows);
        return false;
    }
    m_list.SetRedraw(FALSE);
    // Must precede Refill, which replaces m_rows and empties the control; Restore then needs the
    // new rows in place.
    CQuotaListPlace place = CQuotaListPlace::Capture(m_list, m_rows);
    Refill(std::move(rows));
    place.Restore(m_list, m_rows);
    m_list.SetRedraw(TRUE);
    return true;
}

CQuotaRows CQuotaView::TakeSpareRows() {
    CQuotaRows spare = std::move(m_spare);
    spare.Clear();
    return spare;
}

void CQuotaView::Refill(CQuotaRows rows) {
    // After the swap the parameter holds the rows shown until now, and these become the spare.
    std::swap(m_rows, rows);
    m_spare = std::move(rows);
    m_list.DeleteAllItems();  // also forgets the selection
    // Setting the count makes the virtual list ask for texts; LVSICF_NOSCROLL keeps it from
    // changing the scroll position.
    m_list.SendMessage(LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL);
}

bool CQuotaView::ShowsAlready(const CQuotaRows& rows) const {
    if (rows.size() != m_rows.size()) return false;
    for (size_t row = 0; row < rows.size(); ++row) {
        // The key is compared as well as the texts, since two different items may carry the same
        // four texts.
        if (rows.Key(row) != m_rows.Key(row)) return false;
        for (int field = 0; field < QuotaRow::FieldCount; ++field)
            if (rows.Field(row, field) != m_rows.Field(row, field)) return false;
    }
    return true;
}

int CQuotaView::IndexOfKey(long long key) const {
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows.Key(row) == key) return static_cast<int>(row);
    return -1;
}

void CQuotaView::SelectOnly(int index) const {
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Index -1 addresses every item, and `state` is still zero here, so this clears all selection
    // and focus before one row is marked.
    m_list.SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (!Holds(index)) return;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    m_list.SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
    // The selection mark is the anchor for a Shift selection; without this, the next one would
    // start from an older row.
    m_list.SendMessage(LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(index));
    m_list.SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

void CQuotaView::SortBy(int column) {
    m_order.Choose(column);
    m_list.ShowSortArrow(m_order.Column(), m_order.Falling());
    // Taken before the sort, while the control's indexes still point to the rows the user marked.
    Marks marks = MarksByKey();
    m_order.Sort(m_rows);
    PutBack(marks);
    RedrawAll();
}

std::vector<int> CQuotaView::SelectedIndexes() const {
    std::vector<int> selected;
    // The search starts after the given index, so -1 includes row 0, and the same value signals
    // the end.
    for (int index = -1; (index = m_list.GetNextItem(index, LVNI_SELECTED)) != -1;) selected.push_back(index);
    return selected;
}

void CQuotaView::SelectAll() { SetState(-1, LVIS_SELECTED, LVIS_SELECTED); }

void CQuotaView::ShowFocusedRow() {
    if (m_rows.empty()) return;
    int focused = Focused();
    // Only the focus mark is set; the selection stays as it is.
    if (focused < 0) SetState(focused = 0, LVIS_FOCUSED, LVIS_FOCUSED);
    m_list.EnsureVisible(focused);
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

void CQuotaView::Insert(const QuotaRow& row) {
    // PlaceOf compares a row already held in the container, so the new one is appended first and
    // then moved. With numbers 1, 3, 5 and a new 4, `last` is 3 and `place` is 2, between 3 and 5.
    m_rows.Append(row);
    size_t last = m_rows.size() - 1;
    size_t place = m_order.PlaceOf(m_rows, last);
    m_rows.Move(last, place);
    m_list.SendMessage(LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL);
    // Old marks are dropped rather than kept by key, because the new row is to be the only one
    // selected.
    SetState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetState(static_cast<int>(place), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(static_cast<int>(place));
    RedrawAll();
}

void CQuotaView::Replace(int index, const CString* const fields[QuotaRow::FieldCount]) {
    if (!Holds(index)) return;
    size_t row = static_cast<size_t>(index);
    for (int field = 0; field < QuotaRow::FieldCount; ++field)
        if (fields[field]) m_rows.SetField(row, field, *fields[field]);
    // The texts must be stored before this call, as they decide where the row belongs.
    TakePlace(row);
}

// A row whose texts changed moves to its place in the order, keeping its
// selection, and is focused and scrolled into view.
void CQuotaView::TakePlace(size_t row) {
    // The place is counted without the row itself, so it is equal to `row` when the order has not
    // changed.
    size_t place = m_order.PlaceOf(m_rows, row);
    if (place != row) {
        // Without saving and restoring, the highlight would stay at the old index and fall on
        // whichever row moved there.
        Marks marks = MarksByKey();
        m_rows.Move(row, place);
        PutBack(marks);
        RedrawAll();
    } else {
        m_list.SendMessage(LVM_REDRAWITEMS, row, row);
    }
    SetState(static_cast<int>(place), LVIS_FOCUSED, LVIS_FOCUSED);
    m_list.EnsureVisible(static_cast<int>(place));
}

QuotaShown CQuotaView::Shown(int index) const {
    QuotaShown shown;
    if (!Holds(index)) return shown;
    for (int field = 0; field < QuotaRow::FieldCount; ++field) shown.fields[field] = m_rows.Field(static_cast<size_t>(index), field);
    return shown;
}

void CQuotaView::ShowStored(int index, const CQuotaRows& stored) {
    if (!Holds(index)) return;
    // No stored row means the item is gone from the file, so it leaves the list too.
    if (stored.empty()) return Remove({index});
    for (int field = 0; field < QuotaRow::FieldCount; ++field)
        m_rows.SetField(static_cast<size_t>(index), field, stored.Field(0, field));
    TakePlace(static_cast<size_t>(index));
}

void CQuotaView::Remove(const std::vector<int>& indexes) {
    std::vector<size_t> rows;
    for (int index : indexes)
        if (Holds(index)) rows.push_back(static_cast<size_t>(index));
    if (rows.empty()) return;
    // The keys of the marked rows can be read only before the removal.
    Marks marks = MarksByKey();
    m_rows.Remove(rows);
    m_list.SendMessage(LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL);
    // Focus is set by position below, so PutBack must not return it to its former row.
    marks.hasFocus = false;
    PutBack(marks);
    // `rows.front()` is the topmost removed row, given ascending indexes. Removing rows 3 and 4 of
    // five leaves three, and min(3, 2) focuses row 2, the new last one.
    if (!m_rows.empty()) SetState(static_cast<int>(std::min(rows.front(), m_rows.size() - 1)), LVIS_FOCUSED, LVIS_FOCUSED);
    RedrawAll();
}

CQuotaView::Marks CQuotaView::MarksByKey() const {
    Marks marks;
    for (int index : SelectedIndexes()) marks.selected.push_back(m_rows.Key(static_cast<size_t>(index)));
    int focused = Focused();
    if (Holds(focused)) {
        marks.focused = m_rows.Key(static_cast<size_t>(focused));
        marks.hasFocus = true;
    }
    return marks;
}

// Keys are unique in a chapter's rows; a key no longer there is passed over.
void CQuotaView::PutBack(const Marks& marks) {
    // Clearing comes first, because the control's marks still sit at the old indexes.
    SetState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (marks.selected.empty() && !marks.hasFocus) return;
    std::vector<long long> selected = marks.selected;
    std::sort(selected.begin(), selected.end());
    for (size_t row = 0; row < m_rows.size(); ++row) {
        long long key = m_rows.Key(row);
        UINT state = 0;
        if (std::binary_search(selected.begin(), selected.end(), key)) state |= LVIS_SELECTED;
        if (marks.hasFocus && key == marks.focused) state |= LVIS_FOCUSED;
        if (state) SetState(static_cast<int>(row), state, state);
    }
}

void CQuotaView::SetState(int index, UINT state, UINT mask) const { m_list.SetItemState(index, state, mask); }

void CQuotaView::RedrawAll() const {
    // On an empty list, size() - 1 would wrap round to a huge index.
    if (!m_rows.empty()) m_list.SendMessage(LVM_REDRAWITEMS, 0, m_rows.size() - 1);
}

// A stored text, or for the calculation unit the catalogue's name.
CQuotaView::Cell CQuotaView::CellAt(int index, int column) const {
    // An index or column out of range returns this default cell, which both fill methods show as
    // an empty text.
    Cell cell;
    if (!Holds(index) || column < 0 || column >= QuotaRow::FieldCount) return cell;
    cell.stored = m_rows.Field(static_cast<size_t>(index), column);
    if (column != QuotaRow::UnitCode) return cell;
    const char* name = UnitNameOfStoredCode(cell.stored);
    cell.stored = std::wstring_view();
    // A code the catalogue does not know becomes an empty string, not null: a null unitName tells
    // the callers to use `stored`.
    cell.unitName = name ? name : "";
    return cell;
}

void CQuotaView::FillWideCell(LVITEMW& item) const {
    // Nothing is written unless text is asked for and there is room for the terminator; a
    // cchTextMax of 0 would make `room` wrap below.
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    const size_t room = static_cast<size_t>(item.cchTextMax - 1);
    Cell cell = CellAt(item.iItem, item.iSubItem);
    size_t units = 0;
    if (cell.unitName) {
        // The cast stops sign extension: a byte 0xB2 becomes 0x00B2, not 0xFFB2.
        for (; units < room && cell.unitName[units]; ++units) item.pszText[units] = static_cast<unsigned char>(cell.unitName[units]);
    } else {
        // The limit counts bytes, and each unit costs at least one, so `units` is at most
        // cchTextMax - 1 and the terminator fits.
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
        // Handled apart because WideCharToMultiByte treats a source length of 0 as an error.
        m_ansiCell.clear();
    } else {
        // A UTF-16 unit never takes more than two bytes in a double-byte code page.
        m_ansiCell.resize(cell.stored.size() * 2);
        // The source length is explicit, so no terminator is counted in `bytes`; a failure gives 0
        // and the cell shows empty.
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
    // Every code other than the wide one is read as an ANSI request, so only these two
    // notifications may be routed here.
    if (header->code == LVN_GETDISPINFOW) FillWideCell(reinterpret_cast<NMLVDISPINFOW*>(header)->item);
    else FillAnsiCell(reinterpret_cast<NMLVDISPINFOA*>(header)->item);
}
