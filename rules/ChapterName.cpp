/*
 * Judges typed chapter names; the prompt is refused only when left unchanged.
 */
#include "ChapterName.h"

const char kChapterNamePrompt[] = "请输入章节名称";

bool IsBlankChapterName(const CString& name) { return name.IsBlank(); }

bool IsUsableNewChapterName(const CString& name) { return name != kChapterNamePrompt && !IsBlankChapterName(name); }
