/*
 * Walks the text once, character by character, with a flag telling whether the position is inside
 * quotes, where commas and line breaks are data. Lines are counted inside quoted fields too, so
 * that a later record still reports its true line in the sheet.
 */
#include "CsvReader.h"

bool CCsvReader::Read(const std::wstring& text, std::vector<CsvRecord>& records, int& badLine) {
    records.clear();
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        CsvRecord record{line, {}};
        std::wstring field;
        bool quoted = false, endOfRecord = false;
        while (!endOfRecord) {
            // The end of the text closes the last record without a line break; text that ends in
            // one yields no extra empty record.
            if (i >= n) {
                record.fields.push_back(field);
                break;
            }
            wchar_t ch = text[i];
            if (quoted) {
                if (ch == L'"') {
                    if (i + 1 < n && text[i + 1] == L'"') {
                        field += L'"';
                        i += 2;
                    } else {
                        quoted = false;
                        ++i;
                    }
                    continue;
                }
                if (ch == L'\r' && i + 1 < n && text[i + 1] == L'\n') {
                    field += L"\r\n";
                    i += 2;
                    ++line;
                    continue;
                }
                if (ch == L'\n' || ch == L'\r') ++line;
                field += ch;
                ++i;
                continue;
            }
            // A quote opens a quoted field only while the field is empty: 5"x keeps its quote as
            // text. The line is noted now because an unclosed quote runs on to the end of the
            // text.
            if (ch == L'"' && field.empty()) {
                quoted = true;
                badLine = line;
                ++i;
            } else if (ch == L',') {
                record.fields.push_back(field);
                field.clear();
                ++i;
            } else if (ch == L'\r' || ch == L'\n') {
                record.fields.push_back(field);
                i += (ch == L'\r' && i + 1 < n && text[i + 1] == L'\n') ? 2 : 1;
                ++line;
                endOfRecord = true;
            } else {
                field += ch;
                ++i;
            }
        }
        if (quoted) return false;
        records.push_back(record);
    }
    return true;
}
