// The quota list: columns, rows and the refill on a tree selection change.
#include "../chapters/ItemCodeTable.h"
#include "../data/DeDatabase.h"
#include "../data/LibrarySchema.h"
#include "../entry/DeDialog.h"
#include "DeListCtrl.h"
#include "DeTreeCtl.h"
#include "UnitCatalogue.h"

const CRuntimeClass CDeTreeCtl::classCDeTreeCtl = {"CDeTreeCtl", &CTreeCtrl::classCTreeCtrl};
const CRuntimeClass CDeListCtrl::classCDeListCtrl = {"CDeListCtrl", &CListCtrl::classCListCtrl};

namespace {
const char kNumberHeader[] = "定额编号";
const char kNameHeader[] = "定额名称";
const char kUnitHeader[] = "定额单位";
const char kCalcUnitHeader[] = "计算单位";

const char kChapterQuotas[] = "SELECT * FROM [ysdek] WHERE sura = ?";

// Returns 0 when the measuring call fails, because `size` starts zeroed; the column then gets only
// its fixed margin.
int HeaderWidth(HDC dc, const char* header) {
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, header, static_cast<int>(strlen(header)), &size);
    return size.cx;
}
}  // namespace

// The headers are measured in the device context's own default font, not the
// list's; the name column takes what is left, so the four add up to W - 1.
void CDeListCtrl::InitColumns() {
    HDC dc = ::GetDC(m_hWnd);
    int numberWidth = HeaderWidth(dc, kNumberHeader);
    int unitWidth = HeaderWidth(dc, kUnitHeader);
    int calcUnitWidth = HeaderWidth(dc, kCalcUnitHeader);
    RECT client = {};
    GetClientRect(&client);
    int width = client.right - client.left;

    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    InsertColumn(0, kNumberHeader, LVCFMT_LEFT, numberWidth + 3, 0);
    // The three margins of 3 and the 10 taken off here leave one pixel over. With a client width
    // of 600 and headers of 60 each, the columns are 63, 410, 63 and 63, together 599.
    InsertColumn(1, kNameHeader, LVCFMT_LEFT, width - numberWidth - unitWidth - calcUnitWidth - 10, 1);
    InsertColumn(2, kUnitHeader, LVCFMT_RIGHT, unitWidth + 3, 2);
    InsertColumn(3, kCalcUnitHeader, LVCFMT_RIGHT, calcUnitWidth + 3, 3);
    ::ReleaseDC(m_hWnd, dc);
}

void CDeListCtrl::ShowQuotaRows(const std::vector<QuotaRow>& rows) {
    DeleteAllItems();
    int position = 0;
    for (const QuotaRow& row : rows) {
        // The texts of the other columns go to the index the control returns, so they land on the
        // row just inserted.
        int item = InsertItem(position++, row.number);
        SetItemText(item, 1, row.name);
        SetItemText(item, 2, row.unit);
        SetItemText(item, 3, UnitNameFromCode(row.unitCode));
    }
}

// The leading :: picks the free function; without it the call would find this member again and
// recurse without end.
CString CDeListCtrl::UnitNameFromCode(const CString& code) const { return ::UnitNameFromCode(code); }

// `index` is a position in ItemCodeTable, not a list row. Rows are appended to `rows`, which stays
// as it was when the recordset is missing or the index is out of range.
void CDeDatabase::LoadQuotaRows(unsigned index, std::vector<QuotaRow>& rows) {
    if (!m_pRecordset || index >= ItemCodeTable.Size()) return;
    CRecordset& found = *m_pRecordset;
    bool readable = Query(kChapterQuotas, {ItemCodeTable.CodeAt(index)});
    while (readable && !found.IsEOF()) {
        QuotaRow row;
        bool numberNull = false, nameNull = false, unitNull = false, codeNull = false;
        // A failed read ends the loop but keeps the rows gathered before it; the caller gets no
        // sign of the failure.
        if (!found.GetText(schema::kQuotaNumber, row.number, numberNull) ||
            !found.GetText(schema::kQuotaName, row.name, nameNull) ||
            !found.GetText(schema::kQuotaUnit, row.unit, unitNull) ||
            !found.GetText(schema::kUnitCode, row.unitCode, codeNull))
            break;
        // A row with a NULL in one of the four columns is skipped, and reading goes on with the
        // next.
        if (!numberNull && !nameNull && !unitNull && !codeNull) rows.push_back(row);
        readable = found.MoveNext();
    }
    // Reached after a failed query or read as well, so the shared recordset is closed before its
    // next use.
    found.Close();
}

// Only leaves fill the list: an item with sub-items shows nothing, even when
// rows stand under its own code.
void CDeDialog::OnTvnSelchangedTree(NMHDR*, LRESULT* result) {
    // Drawing is off while the list is emptied and refilled, and must be turned on again on the
    // way out, whichever branch ran.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item && !m_tree.ItemHasChildren(item) && g_pDeDatabase) {
        std::vector<QuotaRow> rows;
        // The tree item's data is the item's index in ItemCodeTable, which leads to the chapter
        // code.
        g_pDeDatabase->LoadQuotaRows(static_cast<unsigned>(m_tree.GetItemData(item)), rows);
        m_list.ShowQuotaRows(rows);
    }
    m_list.SetRedraw(TRUE);
    *result = 0;
}
