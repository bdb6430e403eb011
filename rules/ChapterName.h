#pragma once
// Which typed chapter names the name dialogs accept.
#include "../framework/CString.h"

// The text the new-chapter dialog opens with.
extern const char kChapterNamePrompt[];

// Empty, or nothing but blanks, tabs and line breaks. A full-width space counts as text.
bool IsBlankChapterName(const CString& name);
// A new chapter's name: not blank and not the prompt itself.
bool IsUsableNewChapterName(const CString& name);
