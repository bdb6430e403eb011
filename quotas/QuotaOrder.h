#pragma once
// The order the quota list shows its rows in: one column, rising or falling,
// by the natural compare of what the column shows (the calculation unit by
// its name). Rows equal in that column follow their numbers, then their row
// keys, so the order is the same on every refill; falling is the exact
// reverse of rising.
#include <cstddef>

#include "../data/QuotaRows.h"

// A row held outside the list (a match of the find), by the texts the list
// shows for it: the calculation unit by its name.
struct ShownQuota {
    long long key = 0;
    const char* texts[QuotaRow::FieldCount] = {"", "", "", ""};  // not owned
};

class CQuotaOrder {
public:
    int Column() const { return m_column; }
    bool Falling() const { return m_falling; }
    // A header click: another column rises, the same one turns around.
    void Choose(int column);

    // Negative when row a comes before row b.
    int Compare(const CQuotaRows& rows, size_t a, size_t b) const;
    // The same order for rows held as shown texts.
    int Compare(const ShownQuota& a, const ShownQuota& b) const;
    void Sort(CQuotaRows& rows) const;
    // The place row `row` belongs at among the others, counted without it.
    size_t PlaceOf(const CQuotaRows& rows, size_t row) const;

private:
    template <class CompareIn>
    int Ordered(const CompareIn& column, long long keyA, long long keyB) const;

    int m_column = QuotaRow::Number;
    bool m_falling = false;
};
