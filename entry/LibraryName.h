#pragma once
#include "../framework/CString.h"

// True when the name can only name a file inside its folder: not "." or "..",
// and no path separator, drive colon, wildcard or other character that a
// Windows file name cannot hold (checked character by character, so the
// trail bytes of Chinese characters are not taken for separators).
bool IsPlainLibraryName(const CString& name);
