#pragma once
// Quarnvale.dll's Creat, found by its decorated name and called as the host's
// compiler calls it. The module stays loaded for the rest of the process, as
// its database session outlives each call.
#include <windows.h>

#include "HostAbi.h"

class CreatExport {
public:
    explicit CreatExport(const char* modulePath = "Quarnvale.dll");
    HMODULE Module() const { return m_module; }
    bool Found() const { return m_creat != nullptr; }
    bool Call(QvHostString* name, QvHostString* reserved, QvHostString* dir, QvHostWindow* parent) const;

private:
    HMODULE m_module;
    void* m_creat;
};
