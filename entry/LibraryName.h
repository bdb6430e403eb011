#pragma once
#include "../framework/CString.h"

// True when the name can only name a file inside its folder: not "." or "..",
// and no path separator, drive colon, wildcard or other character that a
// Windows file name cannot hold (checked character by character, so the
// trail bytes of Chinese characters are not taken for separators), and not
// a device's name (COM1, NUL.mdb, ...).
bool IsPlainLibraryName(const CString& name);

// The library file of `name` under the host's `dir`: dir\定额库\name.mdb.
CString LibraryPathOf(const CString& dir, const CString& name);

// What keeps the window from working with the library file at `path` and
// its backup under `dir` (a device's name among the folders, or a path too
// long for the system's calls), told to the user; empty when nothing does.
CString LibraryPathRefusal(const CString& path, const CString& dir, const CString& name);
