#pragma once
// The quota items of one chapter, held as the database gave their texts:
// every row's key and the places of its four UTF-16 texts in one growing
// buffer. Reading a chapter of many rows then costs no allocation a field
// and no conversion; a text is turned into the ANSI code page only when a
// caller asks for it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../framework/CString.h"
#include "QuotaRow.h"

class CQuotaRows {
public:
    static constexpr int kFieldCount = QuotaRow::FieldCount;

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    // Forgets every row; the buffers keep their room for the next chapter.
    void Clear();

    long long Key(size_t row) const { return m_rows[row].key; }
    // The text as stored; valid until the rows next change.
    std::wstring_view Field(size_t row, int field) const;
    // The text in the ANSI code page; `lossy` tells that the code page lacks
    // a character of it (it then holds '?' in its place).
    CString AnsiField(size_t row, int field, bool& lossy) const;
    // The row with its texts in the ANSI code page and their lossy marks.
    QuotaRow AnsiRow(size_t row) const;

    void Append(long long key, const std::wstring_view (&fields)[kFieldCount]);
    // Texts of the ANSI code page, as typed or as stored by a command.
    void Append(const QuotaRow& row);
    void SetField(size_t row, int field, std::wstring_view text);
    void SetField(size_t row, int field, const CString& text);
    void Remove(size_t row);
    // Removes the rows at these places, given in rising order, in one pass.
    void Remove(const std::vector<size_t>& rows);
    // Row `from` goes to place `to`; the rows between close up behind it.
    void Move(size_t from, size_t to);
    // The rows in a new order: place i takes the row that was at order[i].
    void Reorder(const std::vector<uint32_t>& order);

private:
    struct Span {
        uint32_t offset;
        uint32_t length;
    };
    struct Row {
        long long key;
        Span fields[kFieldCount];
    };

    Span Store(std::wstring_view text);

    std::vector<Row> m_rows;
    // A field replaced later leaves its old text here unused until Clear.
    std::wstring m_text;
};
