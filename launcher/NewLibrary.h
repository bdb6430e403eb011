#pragma once
// A new, empty library where the user chose to save it, written by the same
// core as the library tool's create command. A file chosen outside a
// 定额库 folder goes into one made beside it, since only there Creat opens it.
#include <string>

class CNewLibrary {
public:
    enum Outcome { Created, Exists, Failed };
    // `created` is the library's path; `error` says why it failed.
    static Outcome Create(const std::wstring& chosen, std::wstring& created, std::wstring& error);
};
