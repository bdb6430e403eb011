#pragma once
// A value bound to a statement parameter: text or integer, never raw SQL.
// A text is given in the ANSI code page or, when the code page may not hold
// it or it must reach the file exactly as it was read, in UTF-16.
#include <string>
#include <string_view>
#include <vector>

#include "../framework/CString.h"

class CSqlValue {
public:
    enum Kind { Text, WideText, Integer, Null };
    CSqlValue(const CString& text) : m_kind(Text), m_text(text), m_integer(0) {}
    CSqlValue(const char* text) : m_kind(Text), m_text(text), m_integer(0) {}
    CSqlValue(int value) : m_kind(Integer), m_integer(value) {}
    CSqlValue(long long value) : m_kind(Integer), m_integer(value) {}
    // UTF-16 text bound as it is.
    explicit CSqlValue(std::wstring_view wide) : m_kind(WideText), m_integer(0), m_wide(wide) {}

    static CSqlValue NullValue() {
        CSqlValue value(0);
        value.m_kind = Kind::Null;
        return value;
    }

    Kind GetKind() const { return m_kind; }
    const CString& GetText() const { return m_text; }
    long long GetInteger() const { return m_integer; }
    const std::wstring& GetWideText() const { return m_wide; }

private:
    Kind m_kind;
    CString m_text;
    long long m_integer;
    std::wstring m_wide;
};

using SqlParams = std::vector<CSqlValue>;
