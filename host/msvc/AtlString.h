/*
 * Strings that share one counted buffer until one of them needs to write. The manager named in a
 * buffer's header allocates it, and frees it once Release takes the last reference. Copies add a
 * reference, while Preallocate and LockBuffer first move the string to a buffer of its own.
 */
#pragma once
// The host framework library's strings, as far as the host needs them: the
// buffer header, the string manager interface, and CString, which is one
// pointer to its characters with the header in front of them.
// Compiled only by clang for i686-pc-windows-msvc (no headers of any library).

void* HostCopyBytes(void* to, const void* from, int count);

struct CStringData;

// The order of these functions fixes their vtable slots, so modules that call through the
// interface depend on it.
struct IAtlStringMgr {
    virtual CStringData* Allocate(int nAllocLength, int nCharSize) = 0;
    virtual void Free(CStringData* pData) = 0;
    virtual CStringData* Reallocate(CStringData* pData, int nAllocLength, int nCharSize) = 0;
    virtual CStringData* GetNilString() = 0;
    virtual IAtlStringMgr* Clone() = 0;
};

struct CStringData {
    IAtlStringMgr* pStringMgr;
    int nDataLength;
    int nAllocLength;
    // 1 is a sole owner, more than 1 is shared, and a negative count is locked for writing.
    long nRefs;

    // The header takes 16 bytes on i686, so the characters begin 16 bytes after it.
    char* data() { return reinterpret_cast<char*>(this + 1); }
    bool IsLocked() const { return nRefs < 0; }
    bool IsShared() const { return nRefs > 1; }
    void AddRef() { __atomic_add_fetch(&nRefs, 1, __ATOMIC_SEQ_CST); }
    void Release() {
        // The test is <= 0 because a locked buffer goes from -1 to -2 and must be freed too.
        if (__atomic_sub_fetch(&nRefs, 1, __ATOMIC_SEQ_CST) <= 0) pStringMgr->Free(this);
    }
};

namespace ATL {
template <typename BaseType = char>
class ChTraitsCRT {};

template <typename BaseType, class StringTraits>
class CStringT {
public:
    explicit CStringT(IAtlStringMgr* manager) { Attach(manager->GetNilString()); }
    CStringT(const char* text, int length, IAtlStringMgr* manager) {
        if (length == 0) {
            Attach(manager->GetNilString());
            return;
        }
        CStringData* data = manager->Allocate(length, 1);
        HostCopyBytes(data->data(), text, length);
        data->data()[length] = '\0';
        data->nDataLength = length;
        Attach(data);
    }
    CStringT(const CStringT& other) {
        CStringData* data = other.GetData();
        if (data->IsLocked()) {
            // A locked buffer may change under its writer, so its text is copied instead of
            // shared. The extra AddRef outlives the Release of the temporary: 1, 2, then 1 again.
            CStringT copy(other.m_pszData, data->nDataLength, data->pStringMgr);
            Attach(copy.GetData());
            copy.GetData()->AddRef();
        } else {
            data->AddRef();
            Attach(data);
        }
    }
    CStringT& operator=(const CStringT&) = delete;
    ~CStringT() { GetData()->Release(); }

    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pszData) - 1; }
    const char* GetString() const { return m_pszData; }
    int GetLength() const { return GetData()->nDataLength; }

    // An unshared buffer with room for at least `room` characters.
    void Preallocate(int room) {
        CStringData* old = GetData();
        if (!old->IsShared() && !old->IsLocked() && old->nAllocLength >= room) return;
        int length = old->nDataLength;
        // A room below the length is raised to it, so the text is never cut: length 5 and room 3
        // allocate 5. The old buffer is released only after its text and NUL are copied.
        CStringData* fresh = old->pStringMgr->Allocate(room > length ? room : length, 1);
        HostCopyBytes(fresh->data(), m_pszData, length + 1);
        fresh->nDataLength = length;
        old->Release();
        Attach(fresh);
    }
    char* LockBuffer() {
        // Shared buffers, the empty string's included, are replaced here, so the -1 never lands on
        // a count others rely on.
        Preallocate(GetLength());
        GetData()->nRefs = -1;
        return m_pszData;
    }

private:
    void Attach(CStringData* data) { m_pszData = data->data(); }

    char* m_pszData;
};
}  // namespace ATL

template <typename BaseType, class StringIterator = ATL::ChTraitsCRT<BaseType>>
class StrTraitMFC_DLL {};

typedef ATL::CStringT<char, StrTraitMFC_DLL<char>> CString;
