#pragma once
// The table behind the chapter tree: a tree item's data value is the index
// of its entry, and the entry holds the item's chapter code. Entries are only
// appended (deleted items keep theirs), so indices never change until the
// table is emptied at the next tree load.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "../framework/CString.h"

struct ItemCodeEntry {
    CString code;
    HTREEITEM item;
};

class CItemCodeTable {
public:
    void Clear() { m_entries.clear(); }
    unsigned Append(const CString& code, HTREEITEM item);
    // An index at or beyond the end is a programming error: std::out_of_range.
    const CString& CodeAt(unsigned index) const { return m_entries.at(index).code; }
    HTREEITEM ItemAt(unsigned index) const { return m_entries.at(index).item; }
    unsigned Size() const { return static_cast<unsigned>(m_entries.size()); }

private:
    std::vector<ItemCodeEntry> m_entries;
};

// The module-wide table.
extern CItemCodeTable ItemCodeTable;
