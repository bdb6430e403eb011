#include "NaturalCompare.h"

#include <cstring>

namespace {
bool IsSeparator(unsigned char ch) { return ch == '-' || ch == '.' || ch == '_'; }
bool IsDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }
// A GBK lead byte starts a two-byte character.
bool IsLeadByte(unsigned char ch) { return ch >= 0x81 && ch <= 0xFE; }

struct Numeral {
    const char* text;  // two GBK bytes
    int value;         // a digit, or 10/100/1000 for the units
};
const Numeral kNumerals[] = {
    {"零", 0}, {"〇", 0}, {"一", 1}, {"二", 2}, {"两", 2}, {"三", 3}, {"四", 4}, {"五", 5}, {"六", 6},
    {"七", 7}, {"八", 8}, {"九", 9}, {"十", 10}, {"百", 100}, {"千", 1000},
};

// The value of the Chinese numeral at p, or -1.
int NumeralAt(const unsigned char* p) {
    if (!IsLeadByte(p[0]) || p[1] == 0) return -1;
    for (const Numeral& numeral : kNumerals)
        if (memcmp(p, numeral.text, 2) == 0) return numeral.value;
    return -1;
}

bool IsUnit(int value) { return value >= 10; }

// Reads a run of digits as a 32-bit number (overflow wraps) and moves past it.
unsigned int ReadDigits(const unsigned char*& p) {
    unsigned int value = 0;
    while (IsDigit(*p)) value = value * 10u + static_cast<unsigned int>(*p++ - '0');
    return value;
}

// Reads a run of Chinese numerals and moves past it. With units it is read
// as written (二十一 = 21, 一百零五 = 105, 十 = 10); without, digit by digit
// (一〇五 = 105). 32-bit arithmetic, as for digits.
unsigned int ReadNumerals(const unsigned char*& p) {
    bool hasUnit = false;
    const unsigned char* end = p;
    for (int value; (value = NumeralAt(end)) >= 0; end += 2) hasUnit = hasUnit || IsUnit(value);
    unsigned int total = 0, digit = 0;
    for (; p < end; p += 2) {
        int value = NumeralAt(p);
        if (!hasUnit) {
            total = total * 10u + static_cast<unsigned int>(value);
        } else if (IsUnit(value)) {
            total += (digit == 0 ? 1u : digit) * static_cast<unsigned int>(value);
            digit = 0;
        } else {
            digit = static_cast<unsigned int>(value);
        }
    }
    return total + digit;
}

bool StartsNumber(const unsigned char* p) { return IsDigit(*p) || NumeralAt(p) >= 0; }

unsigned int ReadNumber(const unsigned char*& p) { return IsDigit(*p) ? ReadDigits(p) : ReadNumerals(p); }

// The character at p: one byte, or two for a GBK character.
int CharLength(const unsigned char* p) { return IsLeadByte(p[0]) && p[1] != 0 ? 2 : 1; }
}  // namespace

int NaturalCompare(const char* left, const char* right) {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(left);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(right);
    for (;;) {
        if (*a == 0 || *b == 0) return static_cast<int>(*a) - static_cast<int>(*b);
        if (StartsNumber(a) && StartsNumber(b)) {
            int first = static_cast<int>(ReadNumber(a));
            int second = static_cast<int>(ReadNumber(b));
            if (first != second) return first < second ? -1 : 1;
            continue;
        }
        bool separatorA = IsSeparator(*a), separatorB = IsSeparator(*b);
        if (separatorA && separatorB) {
            if (*a != *b) return static_cast<int>(*a) - static_cast<int>(*b);
        } else if (separatorA) {
            return 1;
        } else if (separatorB) {
            return -1;
        }
        // A whole character at a time, so a trail byte is never taken for a
        // separator or a digit; two-byte codes compare as their bytes do.
        int lengthA = CharLength(a), lengthB = CharLength(b);
        int shared = lengthA < lengthB ? lengthA : lengthB;
        for (int i = 0; i < shared; ++i)
            if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
        if (lengthA != lengthB) return static_cast<int>(a[shared]) - static_cast<int>(b[shared]);
        a += lengthA;
        b += lengthB;
    }
}
