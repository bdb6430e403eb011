#pragma once
// 8-bit text in the ANSI code page (GBK on the target systems).
// The buffer lives on the process heap so that a string filled by the host
// can be grown and freed by the module and the other way round.
#include <windows.h>
#include <string>

class CString {
public:
    CString();
    CString(const char* text);
    CString(const char* text, int length);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    // Empty, or nothing but ASCII white space (blanks, tabs, line breaks):
    // text a user typed that says nothing. A full-width space is text.
    bool IsBlank() const;
    void Empty();
    const char* GetString() const { return m_pData ? m_pData : ""; }
    operator const char*() const { return GetString(); }
    char GetAt(int index) const { return GetString()[index]; }

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    int Compare(const char* text) const;
    int Find(const char* sub, int start = 0) const;
    int Find(char ch, int start = 0) const;
    CString Left(int count) const;
    CString Mid(int first, int count = -1) const;
    CString Right(int count) const;
    void Format(const char* format, ...);

    // Direct access for API calls that fill a buffer.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    // Length in characters: UTF-16 units after conversion from the ANSI code page.
    int CharCount() const;
    std::wstring ToUtf16() const;
    static CString FromUtf16(const wchar_t* text, int length = -1);
    // The same, telling whether the code page lacked a character (it then
    // stands as '?'): such a text does not convert back to what it was.
    static CString FromUtf16(const wchar_t* text, int length, bool& lossy);
    // Whether the UTF-16 text converts to the ANSI code page and back unchanged.
    static bool FitsAnsi(const wchar_t* text, int length = -1);

private:
    void Assign(const char* text, int length);
    void Append(const char* text, int length);
    void Reserve(int capacity);

    char* m_pData;
    int m_nLength;
    int m_nCapacity;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
