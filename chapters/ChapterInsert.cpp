// Storing a chapter row right behind another in the stored order.
#include "../data/DeDatabase.h"

bool CDeDatabase::InsertChapterAfter(unsigned, const CString&, const CString&) { return false; }
