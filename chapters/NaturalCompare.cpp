/*
 * Walks both texts byte by byte until a difference decides the order or one of them ends; where
 * both stand at a digit, whole runs are read and compared as numbers.
 */
#include "NaturalCompare.h"

namespace {
bool IsSeparator(unsigned char ch) { return ch == '-' || ch == '.' || ch == '_'; }
bool IsDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }

// Reads a run of digits as a 32-bit number (overflow wraps) and moves past it.
int ReadNumber(const unsigned char*& p) {
    unsigned int value = 0;
    while (IsDigit(*p)) value = value * 10u + static_cast<unsigned int>(*p++ - '0');
    return static_cast<int>(value);
}
}  // namespace

int NaturalCompare(const char* left, const char* right) {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(left);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(right);
    for (;;) {
        // A text that is the start of the other comes first, even when a separator follows: "1"
        // before "1-2".
        if (*a == 0 || *b == 0) return static_cast<int>(*a) - static_cast<int>(*b);
        if (IsDigit(*a) && IsDigit(*b)) {
            int first = ReadNumber(a);
            int second = ReadNumber(b);
            if (first != second) return first < second ? -1 : 1;
            // Equal values go on behind both runs, so "01" and "1" compare as equal.
            continue;
        }
        bool separatorA = IsSeparator(*a), separatorB = IsSeparator(*b);
        if (separatorA && separatorB) {
            if (*a != *b) return static_cast<int>(*a) - static_cast<int>(*b);
        } else if (separatorA) {
            return 1;
        } else if (separatorB) {
            return -1;
        } else if (*a != *b) {
            return static_cast<int>(*a) - static_cast<int>(*b);
        }
        ++a;
        ++b;
    }
}
