// The quota list's columns.
#include "DeListCtrl.h"

const CRuntimeClass CDeListCtrl::classCDeListCtrl = {"CDeListCtrl", &CListCtrl::classCListCtrl};

namespace {
const char kNumberHeader[] = "定额编号";
const char kNameHeader[] = "定额名称";
const char kUnitHeader[] = "定额单位";
const char kCalcUnitHeader[] = "计算单位";

// Gives the header's width in pixels; the length passed is in bytes, as the ANSI call expects.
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
    // The other three columns add 3 pixels each, 9 in all, and 10 are taken off here. With a
    // client width of 600 and headers of 64 each, the columns are 67, 398, 67 and 67, together
    // 599.
    InsertColumn(1, kNameHeader, LVCFMT_LEFT, width - numberWidth - unitWidth - calcUnitWidth - 10, 1);
    InsertColumn(2, kUnitHeader, LVCFMT_RIGHT, unitWidth + 3, 2);
    InsertColumn(3, kCalcUnitHeader, LVCFMT_RIGHT, calcUnitWidth + 3, 3);
    ::ReleaseDC(m_hWnd, dc);
}

// Goes through every header item, so the arrow of the column sorted before is cleared in the same
// pass; a column number that matches no item, such as -1, leaves no arrow at all.
void CDeListCtrl::ShowSortArrow(int column, bool falling) const {
    HWND header = GetHeader();
    int count = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        HDITEMA item = {};
        // Reads the format first and writes it back changed, so that the other format bits, such
        // as the alignment, survive.
        item.mask = HDI_FORMAT;
        ::SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // Both bits are cleared before one is set, or a change of direction would leave the two
        // together.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column) item.fmt |= falling ? HDF_SORTDOWN : HDF_SORTUP;
        ::SendMessageA(header, HDM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}
