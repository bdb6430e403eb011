#pragma once
// Brings an Access library over with the library tool's import, showing its
// progress. The import writes a temporary file in the target's folder, which
// takes the target's name only when it has been verified and the module's
// opening check accepts it. When the target is the Access file's own path,
// the original is first renamed NAME.access.mdb, and is put back should the
// new file not take its place. A failure is told in one sentence: what
// failed, the file, and that the original is kept.
#include <windows.h>

#include <string>

#include "../qvlib/JetImport.h"

class CAccessConversion {
public:
    enum Outcome { Converted, Cancelled, Failed };
    // `failure` is the whole message for the user when the conversion failed.
    static Outcome Run(HWND owner, const std::wstring& source, const std::wstring& target, std::wstring& failure);
    // The sentence for an import that failed.
    static std::wstring FailureSentence(const JetImportResult& result, const std::wstring& source, const std::wstring& target);
    // Where the original goes when the new library takes its name.
    static std::wstring KeptOriginalPath(const std::wstring& source);
};
