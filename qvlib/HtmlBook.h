#pragma once
// The library as a printable book, one HTML page: a table of contents, the
// chapters, sections and sub-sections as headings in the tree's order
// (CBookOutline), each chapter on a new printed page, and under each heading
// a table of its items: number, name, unit and calculation unit by name.
// Every text is escaped; Chinese fonts are named for Windows and Linux.
#include <string>

#include "../rules/LibraryFile.h"

class CHtmlBook {
public:
    static std::string Write(const LibraryContents& contents, const std::wstring& title);  // UTF-8
};
