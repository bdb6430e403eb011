/*
 * Ties the life of one host string to a C++ object: the string is made or taken over at
 * construction and deleted in the destructor. Ownership can move to a new object but cannot be
 * copied or assigned.
 */
#pragma once
// Owns one host string object for code built by our own compiler.
#include <utility>

#include "HostAbi.h"

class HostStringObject {
public:
    explicit HostStringObject(const char* text, int length = -1) : m_string(QvHostStringNew(text, length)) {}
    // A second string sharing the buffer of `other`.
    static HostStringObject Sharing(const HostStringObject& other) { return HostStringObject(QvHostStringShare(other.m_string)); }
    // Leaves `other` holding null, so the string is deleted once; its accessors would then pass
    // null on.
    HostStringObject(HostStringObject&& other) noexcept : m_string(std::exchange(other.m_string, nullptr)) {}
    HostStringObject(const HostStringObject&) = delete;
    HostStringObject& operator=(const HostStringObject&) = delete;
    HostStringObject& operator=(HostStringObject&&) = delete;
    ~HostStringObject() {
        if (m_string) QvHostStringDelete(m_string);
    }

    // Ownership stays here: the pointer must not be deleted by the caller or used after this
    // object ends.
    QvHostString* Get() const { return m_string; }
    const char* Text() const { return QvHostStringText(m_string); }
    int Length() const { return QvHostStringLength(m_string); }
    const void* Buffer() const { return QvHostStringBuffer(m_string); }
    const char* Problem() const { return QvHostStringProblem(m_string); }

private:
    // Takes over an existing string; private, so only Sharing can wrap a raw pointer.
    explicit HostStringObject(QvHostString* string) : m_string(string) {}
    QvHostString* m_string;
};
