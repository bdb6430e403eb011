/*
 * Keeps a string as a pointer, a length and a capacity over one process-heap block. The capacity
 * leaves out the byte for the terminator, and a null pointer means an empty string with nothing
 * allocated. Text is copied in through Assign and Append, which get their room from Reserve, while
 * Format builds a fresh block and swaps it in. GetBuffer hands the block to an outside writer, and
 * ReleaseBuffer must follow to set the length again; conversion from UTF-16 uses that pair. Both
 * conversions go through the ANSI code page.
 */
#include "CString.h"

#include <cstdarg>
#include <cstdio>
#include <climits>
#include <cstring>
#include <new>

namespace {
// Null when the heap has no room (or the size cannot be held).
char* TryHeapBuffer(long long capacity) {
    // The capacity stays below INT_MAX so that capacity plus terminator still fits an int.
    if (capacity < 0 || capacity >= INT_MAX) return nullptr;
    return static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(capacity) + 1));
}
// Out of memory is thrown, not written through a null pointer: the window
// procedure turns it into a refusal of the one action.
char* HeapBuffer(long long capacity) {
    char* data = TryHeapBuffer(capacity);
    if (!data) throw std::bad_alloc();
    return data;
}
void FreeBuffer(char* data) {
    if (data) HeapFree(GetProcessHeap(), 0, data);
}
}  // namespace

CString::CString() : m_pData(nullptr), m_nLength(0), m_nCapacity(0) {}

// A null text allocates nothing, but an empty one still gets a one-byte block from Reserve(0).
CString::CString(const char* text) : CString() {
    if (text) Assign(text, static_cast<int>(strlen(text)));
}

CString::CString(const char* text, int length) : CString() {
    if (text && length > 0) Assign(text, length);
}

CString::CString(const CString& other) : CString() { Assign(other.GetString(), other.m_nLength); }

CString::CString(CString&& other) noexcept
    : m_pData(other.m_pData), m_nLength(other.m_nLength), m_nCapacity(other.m_nCapacity) {
    // The source gives up its block, or both destructors would free it; it stays usable as an
    // empty string.
    other.m_pData = nullptr;
    other.m_nLength = other.m_nCapacity = 0;
}

CString::~CString() { FreeBuffer(m_pData); }

CString& CString::operator=(const CString& other) {
    if (this != &other) Assign(other.GetString(), other.m_nLength);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        FreeBuffer(m_pData);
        m_pData = other.m_pData;
        m_nLength = other.m_nLength;
        m_nCapacity = other.m_nCapacity;
        other.m_pData = nullptr;
        other.m_nLength = other.m_nCapacity = 0;
    }
    return *this;
}

CString& CString::operator=(const char* text) {
    if (!text) {
        Empty();
    } else if (m_pData && text >= m_pData && text <= m_pData + m_nLength) {
        *this = CString(text);  // assigning from our own buffer
    } else {
        Assign(text, static_cast<int>(strlen(text)));
    }
    return *this;
}

bool CString::IsBlank() const {
    // strchr also matches the terminator of its list, so a NUL byte needs its own test and counts
    // as text. An empty string is blank.
    for (int i = 0; i < m_nLength; ++i)
        if (!strchr(" \t\r\n\v\f", m_pData[i]) || m_pData[i] == '\0') return false;
    return true;
}

void CString::Empty() {
    // The block and its capacity stay for reuse.
    m_nLength = 0;
    if (m_pData) m_pData[0] = '\0';
}

void CString::Reserve(int capacity) {
    if (capacity <= m_nCapacity && m_pData) return;
    // Doubling keeps repeated appends cheap: with capacity 10, a request for 11 gives 20, while a
    // request for 50 gives exactly 50. It is computed in long long because twice an int may
    // overflow.
    long long doubled = 2LL * m_nCapacity;
    long long grown = doubled > capacity && doubled < INT_MAX ? doubled : capacity;
    // Allocated before any field changes, so a throw here leaves the string as it was.
    char* data = HeapBuffer(grown);
    if (m_pData) memcpy(data, m_pData, static_cast<size_t>(m_nLength) + 1);
    else data[0] = '\0';
    FreeBuffer(m_pData);
    m_pData = data;
    m_nCapacity = static_cast<int>(grown);
}

void CString::Assign(const char* text, int length) {
    Reserve(length);
    memmove(m_pData, text, static_cast<size_t>(length));
    m_nLength = length;
    m_pData[length] = '\0';
}

void CString::Append(const char* text, int length) {
    if (length <= 0) return;
    // Reserve may free the block that text points into, so s += s copies first. The copy lies in
    // another block, and the second call takes the plain path.
    if (m_pData && text >= m_pData && text <= m_pData + m_nLength) {
        CString copy(text, length);  // appending part of ourselves
        Append(copy.GetString(), length);
        return;
    }
    // Written as a subtraction, since adding the two lengths first could overflow.
    if (length >= INT_MAX - m_nLength) throw std::bad_alloc();
    Reserve(m_nLength + length);
    memcpy(m_pData + m_nLength, text, static_cast<size_t>(length));
    m_nLength += length;
    m_pData[m_nLength] = '\0';
}

CString& CString::operator+=(const CString& other) {
    Append(other.GetString(), other.m_nLength);
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text) Append(text, static_cast<int>(strlen(text)));
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

int CString::Compare(const char* text) const { return strcmp(GetString(), text ? text : ""); }

int CString::Find(const char* sub, int start) const {
    // A start equal to the length is allowed: it points at the terminator, where only an empty sub
    // is found.
    if (start < 0 || start > m_nLength || !sub) return -1;
    const char* found = strstr(GetString() + start, sub);
    return found ? static_cast<int>(found - GetString()) : -1;
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= m_nLength) return -1;
    // Searches by length, so a character behind an embedded NUL is found, which strstr would not
    // reach.
    const char* found = static_cast<const char*>(memchr(GetString() + start, ch, static_cast<size_t>(m_nLength - start)));
    return found ? static_cast<int>(found - GetString()) : -1;
}

CString CString::Left(int count) const {
    if (count < 0) count = 0;
    if (count > m_nLength) count = m_nLength;
    return CString(GetString(), count);
}

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (first > m_nLength) first = m_nLength;
    // A negative count means the rest: for "abcdef", Mid(4, 10) and Mid(4) both give "ef".
    if (count < 0 || first + count > m_nLength) count = m_nLength - first;
    return CString(GetString() + first, count);
}

CString CString::Right(int count) const {
    if (count < 0) count = 0;
    if (count > m_nLength) count = m_nLength;
    return CString(GetString() + m_nLength - count, count);
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the writing pass needs one of its own.
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) length = 0;
    // Into a new buffer: an argument may point into this string's own one.
    char* data = TryHeapBuffer(length);
    if (data) vsnprintf(data, static_cast<size_t>(length) + 1, format, args);
    va_end(args);
    if (!data) throw std::bad_alloc();
    FreeBuffer(m_pData);
    m_pData = data;
    m_nLength = length;
    m_nCapacity = length;
}

char* CString::GetBuffer(int minLength) {
    // The present text is kept. The pointer holds only until a later call replaces the block.
    Reserve(minLength > m_nLength ? minLength : m_nLength);
    return m_pData;
}

void CString::ReleaseBuffer(int newLength) {
    if (!m_pData) return;
    // Without a given length the text ends at the first NUL, or at the capacity if there is none;
    // the terminator then goes into the extra byte.
    if (newLength < 0) newLength = static_cast<int>(strnlen(m_pData, static_cast<size_t>(m_nCapacity)));
    if (newLength > m_nCapacity) newLength = m_nCapacity;
    m_nLength = newLength;
    m_pData[newLength] = '\0';
}

int CString::CharCount() const {
    // The API rejects a zero length, so the empty string is answered here.
    if (m_nLength == 0) return 0;
    return MultiByteToWideChar(CP_ACP, 0, GetString(), m_nLength, nullptr, 0);
}

std::wstring CString::ToUtf16() const {
    std::wstring wide;
    int units = CharCount();
    if (units > 0) {
        wide.resize(static_cast<size_t>(units));
        MultiByteToWideChar(CP_ACP, 0, GetString(), m_nLength, &wide[0], units);
    }
    return wide;
}

CString CString::FromUtf16(const wchar_t* text, int length) {
    CString result;
    if (!text) return result;
    if (length < 0) length = static_cast<int>(wcslen(text));
    if (length == 0) return result;
    // A UTF-16 unit never takes more than two bytes in a double-byte code
    // page, so one pass into a buffer of that size is enough.
    int capacity = length * 2;
    char* buffer = result.GetBuffer(capacity);
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, buffer, capacity, nullptr, nullptr);
    // Reached when the code page needs more than two bytes for a unit, as UTF-8 can: ten Chinese
    // characters take 30 bytes, not 20. The size is then asked for, and the pointer is fetched
    // anew because GetBuffer may replace the block.
    if (bytes <= 0) {
        bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
        buffer = result.GetBuffer(bytes > 0 ? bytes : 0);
        bytes = bytes > 0 ? WideCharToMultiByte(CP_ACP, 0, text, length, buffer, bytes, nullptr, nullptr) : 0;
    }
    result.ReleaseBuffer(bytes > 0 ? bytes : 0);
    return result;
}

CString CString::FromUtf16(const wchar_t* text, int length, bool& lossy) {
    if (text && length < 0) length = static_cast<int>(wcslen(text));
    CString result = FromUtf16(text, length);
    // The round trip also catches a look-alike put in place of a character. Null text counts as
    // not lossy.
    lossy = text && result.ToUtf16() != std::wstring(text, static_cast<size_t>(length));
    return result;
}

bool CString::FitsAnsi(const wchar_t* text, int length) {
    bool lossy = false;
    FromUtf16(text, length, lossy);
    return !lossy;
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
bool operator==(const CString& a, const CString& b) {
    return a.GetLength() == b.GetLength() && memcmp(a.GetString(), b.GetString(), static_cast<size_t>(a.GetLength())) == 0;
}
// Length-aware, so a string that holds a NUL never equals its prefix.
bool operator==(const CString& a, const char* b) {
    size_t length = b ? strlen(b) : 0;
    return static_cast<size_t>(a.GetLength()) == length && memcmp(a.GetString(), b ? b : "", length) == 0;
}
bool operator==(const char* a, const CString& b) { return b == a; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
// Orders by byte value up to the first NUL, not by language rules.
bool operator<(const CString& a, const CString& b) { return strcmp(a.GetString(), b.GetString()) < 0; }
