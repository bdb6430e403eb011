// The chapter commands of the quota library window.
#include "../entry/DeDialog.h"

void CDeDialog::OnNMRclickTree(NMHDR*, LRESULT* result) { *result = 0; }
void CDeDialog::OnAddChapter() {}
void CDeDialog::OnAddSubChapter() {}
void CDeDialog::OnRenameChapter() {}
void CDeDialog::OnDeleteChapter() {}
