/*
 * Reads and replaces the text of a string that belongs to the host, working on its buffer
 * directly. The reference count, lengths and manager lie in a header just before the characters,
 * and a new buffer is taken from that same manager.
 */
#include "HostString.h"

#include <cstring>

namespace {
HostStringData* Header(const HostString& host) { return reinterpret_cast<HostStringData*>(host.pszData) - 1; }

// The host library's release: the last reference frees the buffer through its
// own manager; the manager's empty string is never freed.
void Release(HostStringData* data) {
    if (::InterlockedDecrement(&data->nRefs) > 0) return;
    HostStringManager* manager = data->pStringMgr;
    if (data == manager->vtbl->GetNilString(manager)) return;
    manager->vtbl->Free(manager, data);
}
}  // namespace

CString ReadHostString(const HostString& host) {
    if (!host.pszData) return CString();
    int length = Header(host)->nDataLength;
    return length > 0 ? CString(host.pszData, length) : CString();
}

bool WriteHostString(HostString& host, const CString& text) {
    HostStringData* old = Header(host);
    int length = text.GetLength();
    // Written in place only when no other string shares the buffer, as a change would show in
    // those too, and when the text fits.
    if (old->nRefs == 1 && old->nAllocLength >= length) {
        memcpy(old->Chars(), text.GetString(), length);
        old->Chars()[length] = '\0';
        old->nDataLength = length;
        return true;
    }
    HostStringManager* manager = old->pStringMgr;
    HostStringData* fresh = manager->vtbl->Allocate(manager, length, 1);
    if (!fresh || fresh->nAllocLength < length) {
        // The host's string has not been touched yet and keeps its old text.
        if (fresh) manager->vtbl->Free(manager, fresh);
        return false;
    }
    memcpy(fresh->Chars(), text.GetString(), length);
    fresh->Chars()[length] = '\0';
    fresh->nDataLength = length;
    host.pszData = fresh->Chars();
    Release(old);
    return true;
}
