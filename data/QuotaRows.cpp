/*
 * Keeps rows as small records of key and spans, with the characters in one shared buffer. Texts
 * enter through Store, which only appends, and leave through Field, which turns a span back into a
 * view. Removing, moving and reordering therefore shift records only and leave the buffer as it
 * is.
 */
#include "QuotaRows.h"

#include <algorithm>

void CQuotaRows::Clear() {
    m_rows.clear();
    m_text.clear();
}

std::wstring_view CQuotaRows::Field(size_t row, int field) const {
    const Span& span = m_rows[row].fields[field];
    return std::wstring_view(m_text.data() + span.offset, span.length);
}

CString CQuotaRows::AnsiField(size_t row, int field, bool& lossy) const {
    std::wstring_view text = Field(row, field);
    return CString::FromUtf16(text.data(), static_cast<int>(text.size()), lossy);
}

QuotaRow CQuotaRows::AnsiRow(size_t row) const {
    QuotaRow ansi;
    ansi.key = Key(row);
    CString* texts[kFieldCount] = {&ansi.number, &ansi.name, &ansi.unit, &ansi.unitCode};
    for (int field = 0; field < kFieldCount; ++field) *texts[field] = AnsiField(row, field, ansi.lossy[field]);
    return ansi;
}

CQuotaRows::Span CQuotaRows::Store(std::wstring_view text) {
    // An offset stays right when the buffer grows and moves, where a pointer would not. With 10
    // characters held, a text of 3 gets {10, 3}.
    Span span{static_cast<uint32_t>(m_text.size()), static_cast<uint32_t>(text.size())};
    m_text.append(text.data(), text.size());
    return span;
}

void CQuotaRows::Append(long long key, const std::wstring_view (&fields)[kFieldCount]) {
    Row row{key, {}};
    for (int field = 0; field < kFieldCount; ++field) row.fields[field] = Store(fields[field]);
    m_rows.push_back(row);
}

void CQuotaRows::Append(const QuotaRow& row) {
    const std::wstring wide[kFieldCount] = {row.number.ToUtf16(), row.name.ToUtf16(), row.unit.ToUtf16(),
                                            row.unitCode.ToUtf16()};
    const std::wstring_view fields[kFieldCount] = {wide[0], wide[1], wide[2], wide[3]};
    Append(row.key, fields);
}

void CQuotaRows::SetField(size_t row, int field, std::wstring_view text) {
    m_rows[row].fields[field] = Store(text);
}

void CQuotaRows::SetField(size_t row, int field, const CString& text) { SetField(row, field, std::wstring_view(text.ToUtf16())); }

void CQuotaRows::Remove(size_t row) { m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row)); }

void CQuotaRows::Remove(const std::vector<size_t>& rows) {
    // One cursor walks the list beside the rows while survivors slide down: removing {1, 3} from
    // five rows keeps 0, 2 and 4.
    size_t kept = 0, next = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        while (next < rows.size() && rows[next] < row) ++next;
        if (next < rows.size() && rows[next] == row) continue;
        m_rows[kept++] = m_rows[row];
    }
    m_rows.resize(kept);
}

void CQuotaRows::Move(size_t from, size_t to) {
    auto at = m_rows.begin();
    // With A B C D E, moving 1 to 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
    if (from < to) std::rotate(at + static_cast<std::ptrdiff_t>(from), at + static_cast<std::ptrdiff_t>(from) + 1, at + static_cast<std::ptrdiff_t>(to) + 1);
    else if (to < from) std::rotate(at + static_cast<std::ptrdiff_t>(to), at + static_cast<std::ptrdiff_t>(from), at + static_cast<std::ptrdiff_t>(from) + 1);
}

void CQuotaRows::Reorder(const std::vector<uint32_t>& order) {
    std::vector<Row> reordered;
    reordered.reserve(order.size());
    // Order {2, 0, 1} turns A B C into C A B. A place left out of the order drops its row, and
    // each place must be below size().
    for (uint32_t row : order) reordered.push_back(m_rows[row]);
    m_rows.swap(reordered);
}
