// The plain-C functions of HostAbi.h over the host library's classes.
#include "../HostAbi.h"

#include "CountingStringMgr.h"
#include "CreatTool.h"

// Replaces the global operator new, so the string and window objects made below come from the
// host's heap as well. The manager counts only character buffers, not these objects.
void* operator new(unsigned int size) { return QvHostHeapAlloc(size); }
void operator delete(void* block) noexcept { QvHostHeapFree(block); }
// The sized form, which compilers may call from C++14 on; it must free from the same heap as the
// unsized one.
void operator delete(void* block, unsigned int) noexcept { QvHostHeapFree(block); }

void* HostCopyBytes(void* to, const void* from, int count) {
    char* target = static_cast<char*>(to);
    const char* source = static_cast<const char*>(from);
    for (int i = 0; i < count; ++i) target[i] = source[i];
    return to;
}

namespace {
// A handle is the object's own address under another type, so the casts convert nothing.
CString* Object(QvHostString* string) { return reinterpret_cast<CString*>(string); }
const CString* Object(const QvHostString* string) { return reinterpret_cast<const CString*>(string); }
QvHostString* Handle(CString* string) { return reinterpret_cast<QvHostString*>(string); }

int Length(const char* text) {
    int length = 0;
    while (text[length]) ++length;
    return length;
}

// The signature of the export, as the host's compiler calls it.
typedef bool(__cdecl* CreatFunction)(CString& name, CString& reserved, CString& dir, CWnd* parent);
// __thiscall passes self in ECX, as member functions expect on 32-bit Windows.
typedef void*(__thiscall* ConstructorFunction)(void* self);
typedef void(__thiscall* DestructorFunction)(void* self);
}  // namespace

extern "C" {

QvHostString* QvHostStringNew(const char* text, int length) {
    // A negative length means the text ends at its NUL and is measured here; otherwise exactly
    // that many characters are taken.
    return Handle(new CString(text, length < 0 ? Length(text) : length, &HostStringManager()));
}

// Both strings then point to one buffer with a higher count, unless the other is locked or empty.
QvHostString* QvHostStringShare(const QvHostString* other) { return Handle(new CString(*Object(other))); }

void QvHostStringPreallocate(QvHostString* string, int room) { Object(string)->Preallocate(room); }

char* QvHostStringLockBuffer(QvHostString* string) { return Object(string)->LockBuffer(); }

const char* QvHostStringText(const QvHostString* string) { return Object(string)->GetString(); }

int QvHostStringLength(const QvHostString* string) { return Object(string)->GetLength(); }

// Equal addresses from two strings mean that they share a buffer.
const void* QvHostStringBuffer(const QvHostString* string) { return Object(string)->GetData(); }

// Returns the first fault found, or null for a sound string. The order matters: each test relies
// on those before it.
const char* QvHostStringProblem(const QvHostString* string) {
    const CString* object = Object(string);
    if (!object->GetString()) return "the string points nowhere";
    const CountingStringMgr& manager = HostStringManager();
    CStringData* data = object->GetData();
    // Compares addresses only. The header is read after this, since a freed or foreign buffer may
    // not be readable.
    if (!manager.IsNil(data) && !manager.IsLive(data)) return "its buffer is not a live buffer of the host's manager";
    if (data->pStringMgr != &manager) return "its header names another manager";
    // Only zero is refused; a negative count is a locked buffer.
    if (data->nRefs == 0) return "its buffer has no reference";
    if (data->nDataLength < 0 || data->nDataLength > data->nAllocLength) return "its length does not fit its buffer";
    // In bounds, because the length was just checked against the allocation, which has one
    // character more.
    if (data->data()[data->nDataLength] != '\0') return "its text has no NUL after it";
    // Catches a NUL inside the text: "ab", NUL, "cd" has length 5 but measures 2.
    if (Length(data->data()) != data->nDataLength) return "its length is not the length of its text";
    return nullptr;
}

// Drops this string's reference; the buffer itself goes only with the last one.
void QvHostStringDelete(QvHostString* string) { delete Object(string); }

QvHostStringCounts QvHostStringCountsNow(void) {
    const CountingStringMgr& manager = HostStringManager();
    QvHostStringCounts counts = {manager.m_nAllocations, manager.m_nFrees, manager.m_nBadFrees, manager.m_nLive};
    return counts;
}

QvHostWindow* QvHostWindowNew(void* window) {
    return reinterpret_cast<QvHostWindow*>(new CWnd(static_cast<HWND__*>(window)));
}

// Frees the object alone; the window behind its handle stays open and must be destroyed by its
// owner.
void QvHostWindowDelete(QvHostWindow* window) { delete reinterpret_cast<CWnd*>(window); }

int QvHostCallCreat(void* creatExport, QvHostString* name, QvHostString* reserved, QvHostString* dir,
                    QvHostWindow* parent) {
    CreatFunction creat = reinterpret_cast<CreatFunction>(creatExport);
    // The strings go by reference, so the callee works on the host's own objects and can change
    // them. A null parent is passed on as null.
    return creat(*Object(name), *Object(reserved), *Object(dir), reinterpret_cast<CWnd*>(parent)) ? 1 : 0;
}

// Constructs in memory the caller supplies, and the destructor call below does not free that
// memory.
void* QvHostCallConstructor(void* constructorExport, void* object) {
    return reinterpret_cast<ConstructorFunction>(constructorExport)(object);
}

void QvHostCallDestructor(void* destructorExport, void* object) {
    reinterpret_cast<DestructorFunction>(destructorExport)(object);
}
}
