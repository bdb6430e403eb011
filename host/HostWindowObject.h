#pragma once
// Owns one window object of the host's framework for code built by our own compiler.
#include <windows.h>

#include "HostAbi.h"

class HostWindowObject {
public:
    explicit HostWindowObject(HWND window) : m_object(QvHostWindowNew(window)) {}
    HostWindowObject(const HostWindowObject&) = delete;
    HostWindowObject& operator=(const HostWindowObject&) = delete;
    ~HostWindowObject() { QvHostWindowDelete(m_object); }
    QvHostWindow* Get() const { return m_object; }

private:
    QvHostWindow* m_object;
};
