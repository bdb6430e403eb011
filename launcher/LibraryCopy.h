#pragma once
// A copy of a library file under the name Creat can open, beside it in a
// 定额库 folder. The original is only read. The bytes go to a temporary name
// first and take the library's name only when complete, so a failed copy
// (the disk full, say) leaves no file that looks like a library.
#include <string>

class CLibraryCopy {
public:
    enum Outcome { Copied, TargetExists, Failed };
    static Outcome Run(const std::wstring& source, const std::wstring& target, std::wstring& error);
};
