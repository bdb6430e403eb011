#pragma once
// The host's string manager: buffers from the host's heap, counted, with a
// register of the live ones so that a buffer freed twice, a foreign one or the
// empty string is noticed instead of freed.
// Compiled only by clang for i686-pc-windows-msvc.
#include "AtlString.h"

class CountingStringMgr : public IAtlStringMgr {
public:
    CountingStringMgr();
    CStringData* Allocate(int nAllocLength, int nCharSize) override;
    void Free(CStringData* pData) override;
    CStringData* Reallocate(CStringData* pData, int nAllocLength, int nCharSize) override;
    CStringData* GetNilString() override;
    IAtlStringMgr* Clone() override { return this; }

    bool IsLive(const CStringData* data) const { return Find(data) >= 0; }
    bool IsNil(const CStringData* data) const { return data == &m_nil.header; }

    long m_nAllocations = 0;
    long m_nFrees = 0;
    long m_nBadFrees = 0;
    int m_nLive = 0;

private:
    int Find(const CStringData* data) const;

    static const int kMaxLive = 1024;
    CStringData* m_live[kMaxLive];
    struct {
        CStringData header;
        char nul[4];
    } m_nil;
};

CountingStringMgr& HostStringManager();
