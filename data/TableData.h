#pragma once
// A whole table as plain values: column names with their declared types, and
// every row in stored order. Text is UTF-16 so nothing is lost on the way.
#include <string>
#include <vector>

struct CellValue {
    enum Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    long long integer = 0;
    double real = 0;
    std::wstring text;
    std::string blob;

    static CellValue MakeInteger(long long value) { CellValue v; v.kind = Integer; v.integer = value; return v; }
    static CellValue MakeReal(double value) { CellValue v; v.kind = Real; v.real = value; return v; }
    static CellValue MakeText(const std::wstring& value) { CellValue v; v.kind = Text; v.text = value; return v; }
    static CellValue MakeBlob(const std::string& value) { CellValue v; v.kind = Blob; v.blob = value; return v; }
    bool IsNull() const { return kind == Null; }
    bool operator==(const CellValue& other) const {
        if (kind != other.kind) return false;
        switch (kind) {
        case Integer: return integer == other.integer;
        case Real: return real == other.real;
        case Text: return text == other.text;
        case Blob: return blob == other.blob;
        default: return true;
        }
    }
    bool operator!=(const CellValue& other) const { return !(*this == other); }
};

struct ColumnDef {
    std::wstring name;
    std::wstring type;  // INTEGER, REAL, TEXT or BLOB
};

using TableRow = std::vector<CellValue>;

struct TableData {
    std::vector<ColumnDef> columns;
    std::vector<TableRow> rows;
    // Position of a column by name, without regard to ASCII case; -1 when absent.
    int ColumnIndex(const wchar_t* name) const {
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::wstring& c = columns[i].name;
            size_t j = 0;
            for (; j < c.size() && name[j]; ++j)
                if (towlower(c[j]) != towlower(name[j])) break;
            if (j == c.size() && !name[j]) return static_cast<int>(i);
        }
        return -1;
    }
};
