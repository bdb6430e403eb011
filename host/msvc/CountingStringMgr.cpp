/*
 * Hands out string buffers and keeps a register of the live ones, which Allocate fills and Free
 * empties. Free looks a pointer up before touching it, so an unknown one only raises the bad-free
 * count. The register and counters are plain members without a lock.
 */
#include "CountingStringMgr.h"

#include "../HostAbi.h"

CountingStringMgr::CountingStringMgr() {
    m_nil.header.pStringMgr = this;
    m_nil.header.nDataLength = 0;
    m_nil.header.nAllocLength = 0;
    m_nil.header.nRefs = 2;  // never the last reference, so never freed
    m_nil.nul[0] = '\0';
}

CStringData* CountingStringMgr::Allocate(int nAllocLength, int nCharSize) {
    if (nAllocLength < 0 || m_nLive == kMaxLive) return nullptr;
    // One character more than asked for leaves room for the NUL: length 5 with 1-byte characters
    // takes 16 + 6 = 22 bytes.
    CStringData* data = static_cast<CStringData*>(
        QvHostHeapAlloc(sizeof(CStringData) + static_cast<unsigned long>(nAllocLength + 1) * nCharSize));
    if (!data) return nullptr;
    data->pStringMgr = this;
    data->nDataLength = 0;
    data->nAllocLength = nAllocLength;
    data->nRefs = 1;
    data->data()[0] = '\0';
    m_live[m_nLive++] = data;
    ++m_nAllocations;
    return data;
}

void CountingStringMgr::Free(CStringData* pData) {
    int index = Find(pData);
    if (index < 0) {
        ++m_nBadFrees;
        return;
    }
    // The last entry fills the gap, so the register stays dense but loses its order.
    m_live[index] = m_live[--m_nLive];
    ++m_nFrees;
    QvHostHeapFree(pData);
}

CStringData* CountingStringMgr::Reallocate(CStringData* pData, int nAllocLength, int nCharSize) {
    CStringData* fresh = Allocate(nAllocLength, nCharSize);
    if (!fresh) return nullptr;
    int keep = pData->nDataLength < nAllocLength ? pData->nDataLength : nAllocLength;
    HostCopyBytes(fresh->data(), pData->data(), keep * nCharSize);
    fresh->nDataLength = keep;
    fresh->data()[keep] = '\0';
    // Freed only after the copy, so when Allocate fails the caller still has the old buffer.
    Free(pData);
    return fresh;
}

CStringData* CountingStringMgr::GetNilString() {
    m_nil.header.AddRef();
    return &m_nil.header;
}

int CountingStringMgr::Find(const CStringData* data) const {
    for (int i = 0; i < m_nLive; ++i)
        if (m_live[i] == data) return i;
    return -1;
}

CountingStringMgr& HostStringManager() {
    static CountingStringMgr manager;
    return manager;
}
