#include "LibraryName.h"

#include <windows.h>

#include <cstring>

bool IsPlainLibraryName(const CString& name) {
    if (name.IsEmpty() || name == "." || name == "..") return false;
    const char* text = name.GetString();
    for (int i = 0; i < name.GetLength(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (IsDBCSLeadByte(ch) && i + 1 < name.GetLength()) {
            ++i;
            continue;
        }
        if (ch < 32 || strchr("\\/:*?\"<>|", ch)) return false;
    }
    return true;
}
