#pragma once
// A value bound to a statement parameter: text or integer, never raw SQL.
#include <vector>

#include "../framework/CString.h"

class CSqlValue {
public:
    enum Kind { Text, Integer };
    CSqlValue(const CString& text) : m_kind(Text), m_text(text), m_integer(0) {}
    CSqlValue(const char* text) : m_kind(Text), m_text(text), m_integer(0) {}
    CSqlValue(int value) : m_kind(Integer), m_integer(value) {}
    CSqlValue(long long value) : m_kind(Integer), m_integer(value) {}

    Kind GetKind() const { return m_kind; }
    const CString& GetText() const { return m_text; }
    long long GetInteger() const { return m_integer; }

private:
    Kind m_kind;
    CString m_text;
    long long m_integer;
};

using SqlParams = std::vector<CSqlValue>;
