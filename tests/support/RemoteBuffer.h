#pragma once
// Memory inside another process, for the control messages whose argument is
// a pointer (TVM_GETITEM, LVM_GETITEMTEXT, TVM_GETITEMRECT): Windows carries
// no pointer across processes, so the structure is written into the other
// process, the message is sent with its address there, and the answer is read
// back from there.
#include <windows.h>

#include <cstddef>

namespace robot {

class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Ready() const { return m_address != nullptr; }
    // The address in the other process.
    void* Address() const { return m_address; }
    char* At(size_t offset) const { return static_cast<char*>(m_address) + offset; }
    bool Write(size_t offset, const void* data, size_t size) const;
    bool Read(size_t offset, void* data, size_t size) const;

private:
    HANDLE m_process;
    void* m_address;
    size_t m_size;
};

}  // namespace robot
