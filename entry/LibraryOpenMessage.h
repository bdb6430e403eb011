#pragma once
// What the user is told when a library file cannot be worked with: one
// message box that says why, with the file's path.
#include <windows.h>

#include "../data/LibraryCheck.h"
#include "../framework/CString.h"

CString OpeningRefusalText(const CString& path, const LibraryVerdict& verdict);
// An Access file its driver could not read as a library.
CString AccessRefusalText(const CString& path, const CString& reason);
void ShowAccessRefusal(HWND owner, const CString& path, const CString& reason);
void ShowOpeningRefusal(HWND owner, const CString& path, const LibraryVerdict& verdict);

// Where the conversion of an Access library at `path` is proposed to go: a
// new file beside it, "<stem>-转换.mdb".
CString ConvertedLibraryPath(const CString& path);
