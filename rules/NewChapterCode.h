#pragma once
// Codes for new chapters. The last number of a new code is one more than the
// highest that the library already uses in codes of the same form, so a new
// code is never one that is stored already, whatever order the tree shows.
#include <vector>

#include "../framework/CString.h"
#include "ChapterCode.h"


// x.0.0
CString NewChapterCode(const std::vector<CString>& codesInUse);
// chapter.x.0
CString NewSectionCode(long long chapter, const std::vector<CString>& codesInUse);
// chapter.section.x
CString NewSubSectionCode(long long chapter, long long section, const std::vector<CString>& codesInUse);

// The numbers of an existing code as the add commands read them: the one
// before the first full stop, and the one between the first and the second.
long long ChapterNumberOf(const CString& code);
long long SectionNumberOf(const CString& code);
