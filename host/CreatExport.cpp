/*
 * Looks the export up once, at construction; a missing module or export leaves m_creat null, and
 * Call then returns false without calling anything.
 */
#include "CreatExport.h"

CreatExport::CreatExport(const char* modulePath)
    : m_module(::LoadLibraryA(modulePath)),
      m_creat(m_module ? reinterpret_cast<void*>(::GetProcAddress(m_module, QV_CREAT_EXPORT)) : nullptr) {}

bool CreatExport::Call(QvHostString* name, QvHostString* reserved, QvHostString* dir, QvHostWindow* parent) const {
    return m_creat && QvHostCallCreat(m_creat, name, reserved, dir, parent) != 0;
}
