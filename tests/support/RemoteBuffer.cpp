/*
 * Commits a read-write block in another process and copies bytes to and from it; the block is
 * freed with the object, while the process handle stays the caller's and has to remain open until
 * then.
 */
#include "RemoteBuffer.h"

namespace robot {

RemoteBuffer::RemoteBuffer(HANDLE process, size_t size)
    : m_process(process),
      m_address(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)),
      m_size(size) {}

RemoteBuffer::~RemoteBuffer() {
    if (m_address) ::VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
}

bool RemoteBuffer::Write(size_t offset, const void* data, size_t size) const {
    SIZE_T written = 0;
    // A partial copy counts as failure.
    return m_address && offset + size <= m_size &&
           ::WriteProcessMemory(m_process, At(offset), data, size, &written) && written == size;
}

bool RemoteBuffer::Read(size_t offset, void* data, size_t size) const {
    SIZE_T got = 0;
    return m_address && offset + size <= m_size && ::ReadProcessMemory(m_process, At(offset), data, size, &got) &&
           got == size;
}

}  // namespace robot
