#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "../framework/CString.h"

// One row of [index] as the chapter store reads it. Its name is kept in the
// UTF-16 buffer of the rows read with it (ChapterRows).
struct ChapterRow {
    long long key = 0;
    CString code;
    size_t nameAt = 0;  // where its name starts in ChapterRows::names
    int nameLength = 0;
    bool codeNull = false;
    bool nameNull = false;
};

// The rows read together, with every name side by side in one buffer, each
// ended by a zero: 100,000 names cost no allocation of their own, and the
// tree takes them as they are.
struct ChapterRows {
    std::vector<ChapterRow> rows;
    std::wstring names;

    // Appends the row, its name (empty for NULL) taken into the buffer.
    void Add(ChapterRow row, std::wstring_view name) {
        row.nameAt = names.size();
        row.nameLength = static_cast<int>(name.size());
        names.append(name);
        names.push_back(L'\0');
        rows.push_back(std::move(row));
    }
    // A NULL name reads as the empty name.
    std::wstring_view Name(const ChapterRow& row) const { return {names.data() + row.nameAt, static_cast<size_t>(row.nameLength)}; }
    const wchar_t* NameText(const ChapterRow& row) const { return names.c_str() + row.nameAt; }
    void Clear() {
        rows.clear();
        names.clear();
    }
};

// A chapter as the commands name it: its row and the code it carries.
struct ChapterRef {
    long long key = 0;
    CString code;
};
