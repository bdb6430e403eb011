/*
 * Filters chapter names: empty or all-space text is blank, and a new name must also differ from
 * the prompt.
 */
#include "ChapterName.h"

const char kChapterNamePrompt[] = "请输入章节名称";

bool IsBlankChapterName(const CString& name) {
    for (int i = 0; i < name.GetLength(); ++i)
        if (name.GetAt(i) != ' ') return false;
    return true;
}

bool IsUsableNewChapterName(const CString& name) { return name != kChapterNamePrompt && !IsBlankChapterName(name); }
