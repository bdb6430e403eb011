// Loading and sorting the chapter tree.
#include "../data/DeDatabase.h"

bool CDeDatabase::LoadChapterTree(CTreeCtrl&) { return m_pRecordset && m_pRecordset2; }
void CDeDatabase::SortChapterTree(CTreeCtrl&) {}
bool CDeDatabase::InsertChapterAfter(unsigned, const CString&, const CString&) { return false; }
