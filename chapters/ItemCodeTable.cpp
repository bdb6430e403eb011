/*
 * Appends to the module-wide table, returning 0 for the first entry.
 */
#include "ItemCodeTable.h"

CItemCodeTable ItemCodeTable;

unsigned CItemCodeTable::Append(const CString& code, HTREEITEM item) {
    m_entries.push_back(ItemCodeEntry{code, item});
    return static_cast<unsigned>(m_entries.size() - 1);
}
