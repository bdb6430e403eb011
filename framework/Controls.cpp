/*
 * Fills the message structures of the tree and list controls, sends them and turns the answers
 * into strings or plain values. Text read from a control goes into a buffer that grows until the
 * text clearly fits. The list's cell writes are converted to UTF-16 by WideText and sent as W
 * messages, while the tree's writes use the A messages and leave the conversion to the control.
 */
#include "Controls.h"

#include <cwchar>
#include <string>

const CRuntimeClass CTreeCtrl::classCTreeCtrl = {"CTreeCtrl", &CWnd::classCWnd};
const CRuntimeClass CListCtrl::classCListCtrl = {"CListCtrl", &CWnd::classCWnd};

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) const {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::wstring CTreeCtrl::GetItemWideText(HTREEITEM item) const {
    // Tries 256, 1024, 4096 and so on up to 1048576 characters; at that last size the text is
    // returned even if it was cut.
    for (int size = 256;; size *= 4) {
        std::wstring text(static_cast<size_t>(size), L'\0');
        TVITEMW query = {};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = &text[0];
        query.cchTextMax = size;
        if (!SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return std::wstring();
        // The string was filled with NULs, so it is cut at the first one to get its true length.
        text.resize(wcslen(text.c_str()));
        if (static_cast<int>(text.size()) < size - 2 || size >= (1 << 20)) return text;
    }
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // Tree labels may be long; grow the buffer until the text fits.
    for (int size = 256;; size *= 4) {
        CString text;
        TVITEMA query = {};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = text.GetBuffer(size);
        query.cchTextMax = size;
        if (!SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return CString();
        text.ReleaseBuffer();
        // A 256-byte buffer holds 255 bytes and the NUL, and a cut before a two-byte character can
        // leave 254. So 254 or more counts as possibly cut and is read again.
        if (text.GetLength() < size - 2 || size >= (1 << 20)) return text;
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) const {
    TVITEMA update = {};
    update.mask = TVIF_TEXT;
    update.hItem = item;
    update.pszText = const_cast<char*>(text);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&update)));
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMA query = {};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    // A failed query and stored data of 0 look the same to the caller.
    if (!SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return 0;
    return static_cast<DWORD_PTR>(query.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) const {
    TVITEMA update = {};
    update.mask = TVIF_PARAM;
    update.hItem = item;
    update.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&update)));
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
    TVHITTESTINFO hit = {};
    hit.pt = point;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags) *flags = hit.flags;
    return item;
}

// The message reads the item handle from the start of the rectangle it will fill, so the handle is
// written there before sending, and rect must not be null. When FALSE comes back, as for an item
// under a collapsed parent, rect holds no usable rectangle.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const {
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int subItem) const {
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    col.fmt = format;
    col.cx = width;
    col.pszText = const_cast<char*>(heading);
    col.iSubItem = subItem;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)));
}

namespace {
// Cell text in the list's own UTF-16, converted here once: the list keeps
// its texts as UTF-16 and would otherwise convert (and allocate) per call.
class WideText {
public:
    explicit WideText(const char* text) {
        // The source length of -1 makes the result include the NUL, so up to 255 units fit in
        // m_buffer without a heap allocation.
        int length = MultiByteToWideChar(CP_ACP, 0, text, -1, m_buffer, kInline);
        if (length > 0) {
            m_text = m_buffer;
            return;
        }
        length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        // A failed conversion gives 0; one NUL is kept then, so the cell reads as empty.
        m_long.resize(static_cast<size_t>(length > 0 ? length : 1));
        MultiByteToWideChar(CP_ACP, 0, text, -1, &m_long[0], length);
        m_text = m_long.c_str();
    }
    wchar_t* Get() { return const_cast<wchar_t*>(m_text); }

private:
    static const int kInline = 256;
    wchar_t m_buffer[kInline];
    std::wstring m_long;
    // Can point into this object's own buffers, so a WideText must outlive the message and must
    // not be copied.
    const wchar_t* m_text = L"";
};
}  // namespace

int CListCtrl::InsertItem(int index, const char* text) const {
    WideText wide(text);
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = wide.Get();
    // Callers should use the returned index, not the one passed in: a sorting list may place the
    // row elsewhere, and -1 means failure.
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text) const {
    WideText wide(text);
    LVITEMW item = {};
    item.iSubItem = subItem;
    item.pszText = wide.Get();
    return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
    for (int size = 256;; size *= 4) {
        CString text;
        LVITEMA item = {};
        item.iSubItem = subItem;
        item.pszText = text.GetBuffer(size);
        item.cchTextMax = size;
        // The message returns the number of characters copied, so a row that does not exist reads
        // as empty text.
        int copied = static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
        text.ReleaseBuffer(copied);
        if (copied < size - 2 || size >= (1 << 20)) return text;
    }
}
