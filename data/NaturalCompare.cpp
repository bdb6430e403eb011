#include "NaturalCompare.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
bool IsSeparator(unsigned char ch) { return ch == '-' || ch == '.' || ch == '_'; }
bool IsDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }
// A GBK lead byte starts a two-byte character.
bool IsLeadByte(unsigned char ch) { return ch >= 0x81 && ch <= 0xFE; }

// One character as GBK writes it: a byte, or a lead and a trail byte
// (`second` is 0 for a one-byte character, and both are 0 at the end).
struct GbkChar {
    unsigned char first;
    unsigned char second;
};

// The two texts are read through cursors that give GBK characters, so that
// the comparison below is the one rule for both forms of text.
class GbkCursor {
public:
    explicit GbkCursor(const char* text) : m_p(reinterpret_cast<const unsigned char*>(text)) {}
    bool AtEnd() const { return *m_p == 0; }
    // A lead byte just before the end stands alone.
    GbkChar Peek() const {
        if (IsLeadByte(m_p[0]) && m_p[1] != 0) return {m_p[0], m_p[1]};
        return {m_p[0], 0};
    }
    void Next() { m_p += IsLeadByte(m_p[0]) && m_p[1] != 0 ? 2 : 1; }

private:
    const unsigned char* m_p;
};

// The GBK code of every UTF-16 unit, as WideCharToMultiByte gives it one
// character at a time: below 0x100 a one-byte character, else lead << 8 | trail.
const std::vector<uint16_t>& GbkCodes() {
    static const std::vector<uint16_t> codes = [] {
        std::vector<uint16_t> table(0x10000);
        for (unsigned unit = 0; unit < 0x10000; ++unit) {
            if (unit < 0x80) {
                table[unit] = static_cast<uint16_t>(unit);
                continue;
            }
            wchar_t wide = static_cast<wchar_t>(unit);
            unsigned char bytes[4] = {};
            int length = WideCharToMultiByte(CP_ACP, 0, &wide, 1, reinterpret_cast<char*>(bytes), sizeof bytes, nullptr, nullptr);
            if (length == 2) table[unit] = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
            else table[unit] = length == 1 ? bytes[0] : static_cast<uint16_t>('?');
        }
        return table;
    }();
    return codes;
}

GbkChar FromCode(uint16_t code) {
    if (code < 0x100) return {static_cast<unsigned char>(code), 0};
    return {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF)};
}

class Utf16Cursor {
public:
    Utf16Cursor(std::wstring_view text, const uint16_t* codes)
        : m_p(text.data()), m_end(text.data() + text.size()), m_codes(codes) {}
    // A NUL ends the text, as it ends the ANSI string it would become.
    bool AtEnd() const { return m_p == m_end || *m_p == 0; }
    GbkChar Peek() const { return AtEnd() ? GbkChar{0, 0} : FromCode(m_codes[static_cast<uint16_t>(*m_p)]); }
    void Next() { ++m_p; }

private:
    const wchar_t* m_p;
    const wchar_t* m_end;
    const uint16_t* m_codes;
};

struct Numeral {
    const char* text;  // two GBK bytes
    int value;         // a digit, or 10/100/1000 for the units
};
const Numeral kNumerals[] = {
    {"零", 0}, {"〇", 0}, {"一", 1}, {"二", 2}, {"两", 2}, {"三", 3}, {"四", 4}, {"五", 5}, {"六", 6},
    {"七", 7}, {"八", 8}, {"九", 9}, {"十", 10}, {"百", 100}, {"千", 1000},
};

// The value of the character as a Chinese numeral, or -1.
int NumeralValue(GbkChar ch) {
    if (ch.second == 0) return -1;
    for (const Numeral& numeral : kNumerals)
        if (static_cast<unsigned char>(numeral.text[0]) == ch.first && static_cast<unsigned char>(numeral.text[1]) == ch.second)
            return numeral.value;
    return -1;
}

bool IsUnit(int value) { return value >= 10; }
bool IsDigitChar(GbkChar ch) { return ch.second == 0 && IsDigit(ch.first); }

// Reads a run of digits as a 32-bit number (overflow wraps) and moves past it.
template <class Cursor>
unsigned int ReadDigits(Cursor& p) {
    unsigned int value = 0;
    for (GbkChar ch; IsDigitChar(ch = p.Peek()); p.Next()) value = value * 10u + static_cast<unsigned int>(ch.first - '0');
    return value;
}

// Reads a run of Chinese numerals and moves past it. With units it is read
// as written (二十一 = 21, 一百零五 = 105, 十 = 10); without, digit by digit
// (一〇五 = 105). 32-bit arithmetic, as for digits.
template <class Cursor>
unsigned int ReadNumerals(Cursor& p) {
    bool hasUnit = false;
    for (Cursor ahead = p; !ahead.AtEnd(); ahead.Next()) {
        int value = NumeralValue(ahead.Peek());
        if (value < 0) break;
        hasUnit = hasUnit || IsUnit(value);
    }
    unsigned int total = 0, digit = 0;
    for (int value; !p.AtEnd() && (value = NumeralValue(p.Peek())) >= 0; p.Next()) {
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

bool StartsNumber(GbkChar ch) { return IsDigitChar(ch) || NumeralValue(ch) >= 0; }

template <class Cursor>
unsigned int ReadNumber(Cursor& p) {
    return IsDigitChar(p.Peek()) ? ReadDigits(p) : ReadNumerals(p);
}

template <class Cursor>
int Compare(Cursor a, Cursor b) {
    for (;;) {
        if (a.AtEnd() || b.AtEnd()) return static_cast<int>(a.Peek().first) - static_cast<int>(b.Peek().first);
        GbkChar x = a.Peek(), y = b.Peek();
        if (StartsNumber(x) && StartsNumber(y)) {
            int first = static_cast<int>(ReadNumber(a));
            int second = static_cast<int>(ReadNumber(b));
            if (first != second) return first < second ? -1 : 1;
            continue;
        }
        bool separatorA = x.second == 0 && IsSeparator(x.first), separatorB = y.second == 0 && IsSeparator(y.first);
        if (separatorA && separatorB) {
            if (x.first != y.first) return static_cast<int>(x.first) - static_cast<int>(y.first);
        } else if (separatorA) {
            return 1;
        } else if (separatorB) {
            return -1;
        }
        // A whole character at a time, so a trail byte is never taken for a
        // separator or a digit; two-byte codes compare as their bytes do.
        if (x.first != y.first) return static_cast<int>(x.first) - static_cast<int>(y.first);
        if (x.second != y.second) return static_cast<int>(x.second) - static_cast<int>(y.second);
        a.Next();
        b.Next();
    }
}

// Most texts compared in a list share a long start ("1-1" and "1-12"): equal
// characters compare equal and leave both sides at the same place, so the
// comparison may begin after them, but never inside a run of digits or
// numerals, which counts as a whole.
size_t SharedStart(std::wstring_view left, std::wstring_view right, const uint16_t* codes) {
    size_t shared = 0, length = std::min(left.size(), right.size());
    while (shared < length && left[shared] == right[shared] && left[shared] != 0) ++shared;
    while (shared > 0) {
        if (!StartsNumber(FromCode(codes[static_cast<uint16_t>(left[shared - 1])]))) break;
        --shared;
    }
    return shared;
}
}  // namespace

int NaturalCompare(const char* left, const char* right) { return Compare(GbkCursor(left), GbkCursor(right)); }

int NaturalCompare(std::wstring_view left, std::wstring_view right) {
    const uint16_t* codes = GbkCodes().data();
    size_t shared = SharedStart(left, right, codes);
    return Compare(Utf16Cursor(left.substr(shared), codes), Utf16Cursor(right.substr(shared), codes));
}
