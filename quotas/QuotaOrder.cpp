#include "QuotaOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "../data/NaturalCompare.h"
#include "../rules/UnitCatalogue.h"

namespace {
const char* ShownUnit(const CQuotaRows& rows, size_t row) {
    const char* name = UnitNameOfStoredCode(rows.Field(row, QuotaRow::UnitCode));
    return name ? name : "";
}

int CompareColumn(const CQuotaRows& rows, size_t a, size_t b, int column) {
    if (column == QuotaRow::UnitCode) return NaturalCompare(ShownUnit(rows, a), ShownUnit(rows, b));
    return NaturalCompare(rows.Field(a, column), rows.Field(b, column));
}
}  // namespace

void CQuotaOrder::Choose(int column) {
    if (column < 0 || column >= QuotaRow::FieldCount) return;
    m_falling = column == m_column && !m_falling;
    m_column = column;
}

// The one rule, whatever holds the rows: the chosen column, then the number,
// then the key; falling is its exact reverse.
template <class CompareIn>
int CQuotaOrder::Ordered(const CompareIn& column, long long keyA, long long keyB) const {
    int order = column(m_column);
    if (order == 0 && m_column != QuotaRow::Number) order = column(QuotaRow::Number);
    if (order == 0) order = keyA < keyB ? -1 : keyA > keyB ? 1 : 0;
    return m_falling ? -order : order;
}

int CQuotaOrder::Compare(const CQuotaRows& rows, size_t a, size_t b) const {
    return Ordered([&](int column) { return CompareColumn(rows, a, b, column); }, rows.Key(a), rows.Key(b));
}

int CQuotaOrder::Compare(const ShownQuota& a, const ShownQuota& b) const {
    return Ordered([&](int column) { return NaturalCompare(a.texts[column], b.texts[column]); }, a.key, b.key);
}

// Stable, and safe with any compare: a merge sort never reads past its range.
void CQuotaOrder::Sort(CQuotaRows& rows) const {
    // Rows often come stored in the order they were entered, already in order.
    bool inOrder = true;
    for (size_t row = 1; inOrder && row < rows.size(); ++row) inOrder = Compare(rows, row - 1, row) < 0;
    if (inOrder) return;
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return Compare(rows, a, b) < 0; });
    rows.Reorder(order);
}

size_t CQuotaOrder::PlaceOf(const CQuotaRows& rows, size_t row) const {
    // Binary search over the other rows, which are in order.
    size_t low = 0, high = rows.size() - 1;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        size_t other = middle < row ? middle : middle + 1;
        if (Compare(rows, other, row) < 0) low = middle + 1;
        else high = middle;
    }
    return low;
}
