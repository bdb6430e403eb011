/*
 * Wraps edit, combo box, tree and list controls in classes that add no fields of their own to
 * CWnd, so a wrapper is useful only while it has a window. The controls' answers are cast and
 * passed on unchecked, which leaves failure values such as -1 or null to the caller. CMenu stands
 * apart: it holds a menu handle and destroys it.
 */
#pragma once
// Thin wrappers over the common controls: each call sends one message.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "Wnd.h"

class CEdit : public CWnd {
public:
    // 0 to -1 selects the whole text, and a start of -1 drops the selection. The view does not
    // scroll by itself; ScrollCaret does that afterwards.
    void SetSel(int start, int end) const { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end)); }
    void ScrollCaret() const { SendMessage(EM_SCROLLCARET); }
};

class CComboBox : public CWnd {
public:
    int AddString(const char* text) const { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // An index of -1 clears the selection. CB_ERR comes back in that case too, so it does not
    // prove a failure.
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // Selects the first item, from the top, that begins with the text (case ignored).
    int SelectString(const char* text) const {
        // A start of -1 begins the search at the top. With no match CB_ERR comes back and the
        // selection stays.
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    }
};

class CTreeCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classCTreeCtrl; }
    static const CRuntimeClass classCTreeCtrl;

    HTREEITEM InsertItem(const char* text, HTREEITEM parent, HTREEITEM after = TVI_LAST) const;
    BOOL DeleteItem(HTREEITEM item) const { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // TVI_ROOT in place of an item removes the whole content.
    BOOL DeleteAllItems() const { return DeleteItem(TVI_ROOT); }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    // Asks for a real child, so an item that merely shows an expand button has none.
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    // The parent window is notified of the change before this returns; null clears the selection.
    BOOL SelectItem(HTREEITEM item) const { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(HTREEITEM item) const;
    std::wstring GetItemWideText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char* text) const;
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data) const;
    HTREEITEM HitTest(POINT point, UINT* flags) const;
    // Sorts the direct children of sort->hParent, not the deeper levels.
    BOOL SortChildrenCB(TVSORTCB* sort) const { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort))); }
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
};

class CListCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classCListCtrl; }
    static const CRuntimeClass classCListCtrl;

    int InsertColumn(int column, const char* heading, int format, int width, int subItem) const;
    int InsertItem(int index, const char* text) const;
    BOOL SetItemText(int item, int subItem, const char* text) const;
    CString GetItemText(int item, int subItem) const;
    // Later rows move up: once row 2 is gone, the old row 3 is row 2, so several rows are best
    // deleted from the bottom.
    BOOL DeleteItem(int item) const { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item))); }
    BOOL DeleteAllItems() const { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // The search begins after start, so -1 includes row 0; a result of -1 means no further row
    // matches.
    int GetNextItem(int start, UINT flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0))); }
    int GetFirstSelectedItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    // Index -1 sets the state of every item.
    BOOL SetItemState(int item, UINT state, UINT mask) const {
        // Only the bits in mask change: state 0 with mask LVIS_SELECTED on item -1 deselects the
        // whole list.
        LVITEMA change = {};
        change.state = state;
        change.stateMask = mask;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change)));
    }
    BOOL EnsureVisible(int item) const { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE)); }
    HWND GetHeader() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
    // The mask of 0 replaces the full set, so styles left out are switched off; the old set is
    // returned.
    DWORD SetExtendedStyle(DWORD styles) const { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles)); }
    int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
};

// Sole owner of a menu handle; copying is deleted because two objects would destroy the same menu.
class CMenu {
public:
    CMenu() : m_hMenu(nullptr) {}
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL LoadMenu(HINSTANCE instance, UINT id) {
        DestroyMenu();
        m_hMenu = ::LoadMenuA(instance, MAKEINTRESOURCEA(id));
        return m_hMenu != nullptr;
    }
    // The submenu belongs to this menu and dies with it, so the caller must not destroy it.
    HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_hMenu, position); }
    void DestroyMenu() {
        if (m_hMenu) ::DestroyMenu(m_hMenu);
        // Cleared so that a later call or the destructor does not destroy the handle twice.
        m_hMenu = nullptr;
    }
    HMENU GetSafeHmenu() const { return m_hMenu; }

private:
    HMENU m_hMenu;
};
