#pragma once
// The host's strings as its framework library lays them out on 32-bit
// Windows: a string object is one pointer to its characters; in front of the
// characters lies a header, and the characters end with a NUL. Buffers belong
// to the host's string manager, an interface whose virtual functions are
// called with `this` in ECX.
#include "../framework/CString.h"

#define QV_HOST_THISCALL __attribute__((thiscall))

struct HostStringManager;

struct HostStringData {
    HostStringManager* pStringMgr;
    int nDataLength;   // characters in use, without the NUL
    int nAllocLength;  // characters the buffer holds, without the NUL
    long nRefs;        // host strings sharing the buffer; negative while locked

    char* Chars() { return reinterpret_cast<char*>(this + 1); }
};

// The manager's virtual functions, in the order of its vtable.
struct HostStringManagerVtbl {
    HostStringData*(QV_HOST_THISCALL* Allocate)(HostStringManager* self, int nChars, int nCharSize);
    void(QV_HOST_THISCALL* Free)(HostStringManager* self, HostStringData* data);
    HostStringData*(QV_HOST_THISCALL* Reallocate)(HostStringManager* self, HostStringData* data, int nChars, int nCharSize);
    HostStringData*(QV_HOST_THISCALL* GetNilString)(HostStringManager* self);
    HostStringManager*(QV_HOST_THISCALL* Clone)(HostStringManager* self);
};

struct HostStringManager {
    const HostStringManagerVtbl* vtbl;
};

struct HostString {
    char* pszData;
};

static_assert(sizeof(HostStringData) == 16, "the header is four 32-bit fields");
static_assert(sizeof(HostString) == sizeof(void*), "a host string is one pointer");

// A copy of the host string's text.
CString ReadHostString(const HostString& host);
// Gives the host string `text`. A buffer that is shared, locked or too small
// is replaced by one from the host's manager and released as the host's
// library releases it; otherwise the text is written in place. False, with
// the string unchanged, when the manager has no buffer to give.
bool WriteHostString(HostString& host, const CString& text);
