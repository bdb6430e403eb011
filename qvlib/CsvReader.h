#pragma once
// Reads CSV as Excel writes it: fields split at commas, a field in double
// quotes may hold commas, line breaks and doubled quotes; records end at
// CRLF, LF or CR. Each record keeps the line it starts on (from 1).
#include <string>
#include <vector>

struct CsvRecord {
    int line;
    std::vector<std::wstring> fields;
};

class CCsvReader {
public:
    // False (with the line of the trouble) when a quote is never closed.
    static bool Read(const std::wstring& text, std::vector<CsvRecord>& records, int& badLine);
};
